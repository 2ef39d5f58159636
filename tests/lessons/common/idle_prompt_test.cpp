// The idle prompt every lesson kind shares, over the kinds: the word lesson's letters and the
// letter lesson's pieces, each built in code as its template builds it (an image, a sound source,
// the kind's animation component, a trigger child and an animated form), under a parent carrying
// the kind's prompt.
#include "lessons/common/idle_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "lessons/alphabet_numbers/piece_animation.h"
#include "lessons/alphabet_numbers/piece_idle_prompt.h"
#include "lessons/common/lesson_canvas_fixture.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/words/char_animation.h"
#include "lessons/words/word_idle_prompt.h"
#include "shell/category.h"

namespace {

using engine::Object;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60;
constexpr double kTol = 2.5 * kFrame;

using lessontest::rectObject;

// What differs between the kinds, as the tests see it.
struct Kind {
    const char* name;
    // The prompt on `parent`, with its authored count and the delay before its watch begins.
    std::function<LessonIdlePrompt*(Object* parent, float idelTime, float delay)> prompt;
    // One piece under `parent`; its animated form is the child `formChild`.
    std::function<LessonPiece*(Object* parent)> piece;
    int formChild;
    std::function<bool(const LessonPiece*)> playing;
    // The kind's task is done.
    std::function<void(LessonProgress&)> finish;
};

void addVoice(Object* o) {
    auto* voice = o->addComponent<engine::AudioSource>();
    voice->playOnAwake = false;
    voice->clip = engine::AudioClip::fromSamples("voices/" + o->name(), 8000, 1,
                                                 std::vector<std::int16_t>(8000, 0));
}

Object* addForm(Object* piece) {
    Object* form = rectObject("Form", piece, {}, {150, 180});
    form->addComponent<engine::Image>();
    form->setActive(false);
    return form;
}

const Kind kWords{
    "words",
    [](Object* parent, float idel, float delay) {
        auto* p = parent->addComponent<WordIdlePrompt>();
        p->idelTime = idel;
        p->checkAfterSec = delay;
        return p;
    },
    [](Object* piece) {
        // children: 0 trigger, 1 particles, 2 animated form
        piece->setTag("Charactor");
        auto* anim = piece->addComponent<CharAnimation>();
        rectObject("fallCal", piece, {}, {150, 180});
        Object::create("Particles", piece);
        addForm(piece);
        return anim;
    },
    2,
    [](const LessonPiece* p) { return static_cast<const CharAnimation*>(p)->_isPlaying; },
    [](LessonProgress& p) { p.complete = true; },
};

const Kind kLetters{
    "letters",
    [](Object* parent, float idel, float delay) {
        Category::categorytype = Category::CategoryType::CapitalABCD;
        auto* p = parent->addComponent<PieceIdlePrompt>();
        p->idelTime = idel;
        p->checkingAfterSecAlphabet = delay;
        return p;
    },
    [](Object* piece) {
        // children: 0 trigger, 1 animated form
        piece->setTag("Character");
        auto* anim = piece->addComponent<PieceAnimation>();
        anim->isAlphabet = true;
        rectObject("Trigger", piece, {}, {150, 180});
        addForm(piece);
        return anim;
    },
    1,
    [](const LessonPiece* p) { return static_cast<const PieceAnimation*>(p)->_isPlaying; },
    [](LessonProgress& p) { p.complete = p.completionRun = true; },
};

struct IdlePromptTest : lessontest::LessonCanvasTest {
    Object* parent = nullptr;
    LessonIdlePrompt* idle = nullptr;
    std::vector<LessonPiece*> pieces;

    void build(const Kind& kind, float idelTime, float delay, const std::string& names) {
        parent = rectObject("Pieces", canvas, {}, {1200, 300});
        idle = kind.prompt(parent, idelTime, delay);
        for (char c : names) {
            Object* o = rectObject(std::string(1, c), parent,
                                   {-500 + 200 * float(pieces.size()), 0}, {150, 180});
            o->addComponent<engine::Image>();
            addVoice(o);
            pieces.push_back(kind.piece(o));
        }
        frame();
    }

    int indexOf(const LessonPiece* p) const {
        auto it = std::find(pieces.begin(), pieces.end(), p);
        return it == pieces.end() ? -1 : int(it - pieces.begin());
    }
    std::vector<int> alive(const Kind& kind) const {
        std::vector<int> out;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (kind.playing(pieces[i])) out.push_back(int(i));
        return out;
    }

    struct Interval {
        int piece;
        double from, to = -1;
    };
    // Runs for `seconds` and records every play of a piece as an interval; with `forgetPicked`
    // each piece that comes alive leaves the idle list, so the next prompt picks another one.
    std::vector<Interval> recordPlays(const Kind& kind, double seconds, bool forgetPicked) {
        std::vector<Interval> out;
        std::map<int, size_t> open;
        const double end = now() + seconds;
        while (now() < end - 1e-9) {
            frame();
            const std::vector<int> living = alive(kind);
            for (int i : living)
                if (!open.count(i)) {
                    open[i] = out.size();
                    out.push_back({i, now()});
                    if (forgetPicked) cast().Forget(pieces[size_t(i)]);
                }
            for (auto it = open.begin(); it != open.end();) {
                if (std::find(living.begin(), living.end(), it->first) == living.end()) {
                    out[it->second].to = now();
                    it = open.erase(it);
                } else {
                    ++it;
                }
            }
        }
        return out;
    }
};

struct TimingCase {
    const Kind* kind;
    float idelTime;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.kind->name << " idelTime " << c.idelTime;
}

struct IdleTiming : IdlePromptTest, ::testing::WithParamInterface<TimingCase> {};

// No touch for idelTime: one piece plays for 2 s without its sound, and the count restarts at
// once, so with an idelTime below 2 s the next piece comes alive while the first still plays; each
// prompt ends its own piece 2 s after it began.
TEST_P(IdleTiming, OnePieceComesAliveForTwoSecondsAndTheCountRestartsAtOnce) {
    const Kind& kind = *GetParam().kind;
    const float idel = GetParam().idelTime;
    build(kind, idel, 1, "CATS");
    for (size_t i = 0; i < pieces.size(); ++i) ASSERT_FALSE(kind.playing(pieces[i]));

    auto plays = recordPlays(kind, 1 + 3 * idel + 2.5, true);
    ASSERT_GE(plays.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Each wait restarts from idelTime in the frame it ran out, so a wait may take a frame
        // more.
        EXPECT_NEAR(plays[k].from, 1 + double(k + 1) * (idel + 0.5 * kFrame),
                    kTol + double(k) * 0.5 * kFrame);
        EXPECT_NEAR(plays[k].to - plays[k].from, 2.0, kTol) << "each prompt lasts 2 s";
        EXPECT_NE(plays[k].piece, k ? plays[k - 1].piece : -1);
    }
    if (idel < 2) {
        EXPECT_LT(plays[1].from, plays[0].to) << "the second starts while the first plays";
    } else {
        EXPECT_GE(plays[1].from, plays[0].to);
    }
    EXPECT_TRUE(trace.starting("play ").empty()) << "a prompted piece plays without its sound";
}

INSTANTIATE_TEST_SUITE_P(Kinds, IdleTiming,
                         ::testing::Values(TimingCase{&kWords, 5}, TimingCase{&kWords, 1.5f},
                                           TimingCase{&kLetters, 5}, TimingCase{&kLetters, 1.5f}),
                         [](const auto& info) {
                             return std::string(info.param.kind->name) +
                                    (info.param.idelTime < 2 ? "_overlapping" : "_apart");
                         });

void PrintTo(const Kind* kind, std::ostream* os) {
    *os << kind->name;
}

struct IdleKinds : IdlePromptTest, ::testing::WithParamInterface<const Kind*> {};

// A placed piece leaves the idle list and never comes alive by itself; with every piece placed
// nothing plays, nothing is logged, and the count just starts again.
TEST_P(IdleKinds, PlacedPiecesNeverComeAliveByThemselves) {
    const Kind& kind = *GetParam();
    build(kind, 2.5f, 0.5f, "DOG");
    run(0.6);
    ASSERT_EQ(cast().idle.size(), 3u);
    cast().Forget(pieces[0]);
    cast().Forget(pieces[2]);

    auto plays = recordPlays(kind, 12, false);
    EXPECT_GE(plays.size(), 4u);
    for (auto& p : plays) EXPECT_EQ(p.piece, 1);

    cast().Forget(pieces[1]);
    run(2.6);  // the last prompt ends
    engine::clearLogHistory();
    EXPECT_TRUE(recordPlays(kind, 6, false).empty());
    EXPECT_TRUE(engine::logHistory().empty());
    // With nothing to pick the count just starts again.
    LessonIdlePrompt::ForgetEveryPiece(*parent);
    idle->leftTime = 0.01f;
    frame();
    EXPECT_FALSE(cast().prompted);
    EXPECT_GT(idle->leftTime, idle->idelTime - 0.1f);
}

// A finger on a piece first stops the piece the prompt brought alive, so only the touched one
// plays.
TEST_P(IdleKinds, TouchingAPieceStopsThePromptedOneFirst) {
    const Kind& kind = *GetParam();
    build(kind, 2, 0.5f, "SUN");
    run(0.5 + 2 + 0.1);
    ASSERT_EQ(alive(kind).size(), 1u);
    const int living = indexOf(cast().prompted.get());
    ASSERT_GE(living, 0);
    LessonPiece* touched = pieces[living == 0 ? 1 : 0];

    engine::PointerEvent e;
    touched->onPointerDown(e);
    EXPECT_EQ(alive(kind), std::vector<int>{indexOf(touched)});
    EXPECT_FALSE(pieces[size_t(living)]->object().child(kind.formChild)->activeSelf());
    touched->onPointerUp(e);
    EXPECT_TRUE(alive(kind).empty());
}

// Every press or drag starts the count again: a child who keeps touching never sees a prompt.
TEST_P(IdleKinds, TouchesKeepTheCountFromRunningOut) {
    const Kind& kind = *GetParam();
    build(kind, 5, 0.5f, "EGG");
    for (int i = 0; i < 8; ++i) {
        run(4);
        idle->ResetTime();
    }
    EXPECT_TRUE(alive(kind).empty());
    EXPECT_FALSE(cast().prompted);
}

// Once the kind's task is done no piece is prompted any more, and a prompt ending then leaves its
// piece to the celebration.
TEST_P(IdleKinds, ADoneTaskStopsThePromptAndLeavesItsPiecePlaying) {
    const Kind& kind = *GetParam();
    build(kind, 1, 0.5f, "MOON");
    run(1.6);
    ASSERT_EQ(alive(kind).size(), 1u);
    kind.finish(progress());
    cast().PlayAll();
    EXPECT_EQ(alive(kind).size(), 4u);
    const float left = idle->leftTime;
    run(5);
    EXPECT_EQ(alive(kind).size(), 4u) << "the pending end leaves its piece playing";
    EXPECT_EQ(idle->leftTime, left) << "the count stays still";
}

// A piece gone while it is on the idle list is not prompted: the prompt says so in the log and
// goes on with the others.
TEST_P(IdleKinds, APieceGoneFromTheListIsSkippedWithALogLine) {
    const Kind& kind = *GetParam();
    build(kind, 1, 0.5f, "Z");
    run(0.6);
    ASSERT_EQ(cast().idle.size(), 1u);
    Object::destroyImmediate(&pieces[0]->object());
    pieces.clear();
    engine::clearLogHistory();
    run(1.1);
    ASSERT_FALSE(engine::logHistory().empty());
    EXPECT_NE(engine::logHistory().back().find("idle prompt"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IdleKinds, ::testing::Values(&kWords, &kLetters),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
