// The number lessons' explanation clips, 1 to 100: each shows its number as digits, as that many
// things in rows of ten and by its name on a card; the things are counted in, not shown at once;
// nothing overlaps on a landscape or an upright phone screen; the clip ends with its end signal and
// stays replayable by touch, and a replay counts the things in again.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/assets/template.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/state_animator.h"
#include "engine/motion/timeline_player.h"
#include "engine/platform/sdl_images.h"
#include "engine/platform/sdl_text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "lessons/common/stop_all.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/shell_fixture.h"
#include "support/real_content.h"

using engine::Object;

namespace {

// How the number is written out in words ("Seven", "Twenty-one", "One hundred").
std::string nameOf(int n) {
    static const std::array<const char*, 20> small = {
        "",         "one",     "two",     "three",     "four",     "five",    "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const std::array<const char*, 10> tens = {
        "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    std::string s =
        n == 100 ? "one hundred"
        : n < 20 ? small[n]
                 : std::string(tens[n / 10]) + (n % 10 ? std::string("-") + small[n % 10] : "");
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::string clipName(int n) {
    return "Clips/Numbers/" + std::to_string(n);
}

// The things to count, in reading order.
std::vector<engine::Image*> thingsOf(Object& clip) {
    Object* things = clip.find("Canvas/Things");
    return things ? things->getComponentsInChildren<engine::Image>(true)
                  : std::vector<engine::Image*>{};
}

// How big a thing is drawn now: its own scale times its row's (the counting pops one or the other).
float shownScale(const engine::Image& thing) {
    const Object& o = *thing.gameObject();
    return o.localScale().x * o.parent()->localScale().x;
}

int shownCount(Object& clip) {
    int shown = 0;
    for (engine::Image* t : thingsOf(clip)) shown += shownScale(*t) > 0.5f;
    return shown;
}

struct NumberClips : ShellTest {
    std::string savedRoot = engine::contentRoot();
    NumberClips() { engine::setContentRoot(realContent()); }
    ~NumberClips() override { engine::setContentRoot(savedRoot); }

    // A live lesson camera and number lesson, as the number lesson shows a clip.
    void lesson() {
        engine::Screen::set(1920, 1080, 160);
        stage();
        Category::categorytype = Category::CategoryType::numbers;
        Object* cam = Object::create("LessonCamera");
        cam->setTag("MainCamera");
        auto* camera = cam->addComponent<engine::Camera>();
        camera->orthographicSize = 5.4f;
    }

    Object* play(int n) {
        engine::Template t = engine::assets::loadTemplate(clipName(n));
        if (!t) return nullptr;
        Object* clip = t.instantiate();
        frame();
        return clip;
    }
};

TEST_F(NumberClips, EveryClipShowsItsNumberAsDigitsThingsAndName) {
    stage();
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(clipName(n));
        int errorsBefore = engine::assets::contentErrorCount();
        engine::Template t = engine::assets::loadTemplate(clipName(n));
        ASSERT_TRUE(t);
        EXPECT_EQ(engine::assets::contentErrorCount(), errorsBefore);
        Object& root = *t.root;

        auto* player = root.getComponent<StopAll>();
        auto* timeline = root.getComponent<engine::TimelinePlayer>();
        ASSERT_TRUE(player && timeline);
        EXPECT_GE(timeline->length(), 4.0f);
        EXPECT_LE(timeline->length(), 6.0f);
        ASSERT_EQ(timeline->onEnd.size(), 1u);
        EXPECT_EQ(timeline->onEnd[0].methodName, "StopEvent");
        EXPECT_EQ(timeline->onEnd[0].target.get(), player);
        EXPECT_FALSE(player->possitions.empty());
        for (auto& p : player->possitions) EXPECT_TRUE(p.transform);

        // The replay control keeps its raycaster only because its canvas is off when the clip
        // starts and the timeline switches it on a moment later.
        Object* replayCanvas = root.find("Canvas/ReplayCanvas");
        ASSERT_TRUE(replayCanvas);
        EXPECT_FALSE(replayCanvas->activeSelf());
        EXPECT_TRUE(replayCanvas->getComponent<engine::GraphicRaycaster>());
        bool switchedOn = false;
        for (auto& track : timeline->tracks)
            switchedOn = switchedOn ||
                         (track.kind == engine::TimelineTrackKind::Activation &&
                          track.target.get() == replayCanvas && track.start > 0 && track.start < 1);
        EXPECT_TRUE(switchedOn);
        Object* replay = root.find("Canvas/ReplayCanvas/ReplayButton");
        ASSERT_TRUE(replay);
        auto* button = replay->getComponent<engine::Button>();
        ASSERT_TRUE(button && button->onClick.size() == 1u);
        EXPECT_EQ(button->onClick[0].methodName, "ReStartAnim");
        EXPECT_EQ(button->onClick[0].target.get(), player);

        // Something besides the root's own animator for the slow-down to slow, and sparkles.
        EXPECT_GE(root.getComponentsInChildren<engine::StateAnimator>(true).size(), 3u);
        EXPECT_EQ(root.getComponentsInChildren<engine::ParticleSystem>(true).size(), 1u);

        Object* digits = root.find("Canvas/Number/Digits");
        ASSERT_TRUE(digits && digits->getComponent<engine::Text>());
        EXPECT_EQ(digits->getComponent<engine::Text>()->text, std::to_string(n));
        Object* name = root.find("Canvas/NameCard/Name");
        ASSERT_TRUE(name && name->getComponent<engine::Text>());
        EXPECT_EQ(name->getComponent<engine::Text>()->text, nameOf(n));

        // n things, all the same picture, in rows of ten (only the last may be shorter).
        auto things = thingsOf(root);
        ASSERT_EQ(things.size(), static_cast<size_t>(n));
        ASSERT_TRUE(things[0]->sprite);
        for (engine::Image* thing : things)
            EXPECT_EQ(thing->sprite.path(), things[0]->sprite.path());
        Object* rows = root.find("Canvas/Things/Breathe");
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->children().size(), static_cast<size_t>((n + 9) / 10));
        for (size_t r = 0; r < rows->children().size(); ++r)
            EXPECT_EQ(rows->children()[r]->children().size(),
                      r + 1 < rows->children().size() ? 10u : static_cast<size_t>(n - 10 * r));
    }
}

TEST_F(NumberClips, ThingsAreCountedInBeforeTheNameComes) {
    lesson();
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(clipName(n));
        Object* clip = play(n);
        ASSERT_TRUE(clip);
        auto* timeline = clip->getComponent<engine::TimelinePlayer>();
        auto* nameCard = clip->find("Canvas/NameCard")->getComponent<engine::Image>();
        auto* name = clip->find("Canvas/NameCard/Name")->getComponent<engine::Text>();
        ASSERT_TRUE(timeline->isPlaying());

        int shown = 0;
        bool partly = false;
        for (double t = 0.1; t < timeline->length(); t += 0.1) {
            timeline->setTime(t);
            int now = shownCount(*clip);
            EXPECT_GE(now, shown) << "at " << t << " s";
            partly = partly || (now > 0 && now < n);
            shown = now;
            if (t < 0.5) {
                EXPECT_EQ(now, 0) << "at " << t << " s";
            }
            if (now < n) {
                EXPECT_EQ(name->color.a, 0.0f)
                    << "the name comes when all are there, " << t << " s";
                EXPECT_EQ(nameCard->color.a, 0.0f);
            }
        }
        EXPECT_EQ(shown, n);
        EXPECT_EQ(partly, n > 1) << "counted in, not shown all at once";
        timeline->setTime(timeline->length() - 0.05);
        for (engine::Image* thing : thingsOf(*clip)) EXPECT_NEAR(shownScale(*thing), 1.0f, 0.01f);
        EXPECT_EQ(name->color.a, 1.0f);
        EXPECT_EQ(nameCard->color.a, 1.0f);
        Object::destroyImmediate(clip);
    }
}

// At the end of the clip, on a landscape screen and on an upright phone: every thing on the card,
// none touching another, the name card or the replay control; the name on one line of its card.
TEST_F(NumberClips, NothingOverlapsOnWideOrTallScreens) {
    lesson();
    engine::installSdlTextMeasurer();
    struct ScreenSize {
        int w, h;
    };
    for (ScreenSize screen : {ScreenSize{1920, 1080}, ScreenSize{1080, 2400}}) {
        engine::Screen::set(screen.w, screen.h, 160);
        for (int n = 1; n <= 100; ++n) {
            SCOPED_TRACE(clipName(n) + " on " + std::to_string(screen.w) + "x" +
                         std::to_string(screen.h));
            Object* clip = play(n);
            ASSERT_TRUE(clip);
            auto* timeline = clip->getComponent<engine::TimelinePlayer>();
            timeline->setTime(timeline->length() - 0.05);
            frame();

            engine::Rect card = engine::ui::screenRect(*clip->find("Canvas/Card"));
            engine::Rect shownArea{0, 0, float(screen.w), float(screen.h)};
            auto inside = [](const engine::Rect& in, const engine::Rect& out) {
                return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w &&
                       in.y + in.h <= out.y + out.h;
            };
            auto apart = [](const engine::Rect& a, const engine::Rect& b) {
                return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            };
            EXPECT_TRUE(inside(card, shownArea)) << "the card is on the screen";
            Object* nameCardObj = clip->find("Canvas/NameCard");
            engine::Rect nameCard = engine::ui::screenRect(*nameCardObj);
            engine::Rect replay =
                engine::ui::screenRect(*clip->find("Canvas/ReplayCanvas/ReplayButton"));
            EXPECT_TRUE(inside(nameCard, card));
            EXPECT_TRUE(apart(nameCard, replay));

            std::vector<engine::Rect> rects;
            for (engine::Image* thing : thingsOf(*clip))
                rects.push_back(engine::ui::screenRect(*thing->gameObject()));
            for (size_t i = 0; i < rects.size(); ++i) {
                EXPECT_TRUE(inside(rects[i], card)) << "thing " << i + 1;
                EXPECT_TRUE(apart(rects[i], nameCard)) << "thing " << i + 1;
                EXPECT_TRUE(apart(rects[i], replay)) << "thing " << i + 1;
                for (size_t j = i + 1; j < rects.size(); ++j)
                    ASSERT_TRUE(apart(rects[i], rects[j]))
                        << "things " << i + 1 << " and " << j + 1;
            }

            auto* name = clip->find("Canvas/NameCard/Name")->getComponent<engine::Text>();
            // Its width on one line, as the font draws it: narrower than its rectangle, so it is
            // not wrapped, and clear of the dots at the card's ends.
            engine::Vec2 text = name->preferredSize();
            EXPECT_LE(text.x, nameCardObj->rect().sizeDelta.x - 100);
            Object::destroyImmediate(clip);
        }
    }
    engine::Text::setMeasurer({});
}

TEST_F(NumberClips, SevenEndsWithItsSignalAndReplaysCountingAgain) {
    TraceCapture trace;
    engine::installSdlPictureDecoder();
    lesson();
    EventLog::Instance()->enableAnalytics = true;
    Object* clip = play(7);
    ASSERT_TRUE(clip);
    auto* player = clip->getComponent<StopAll>();
    auto* timeline = clip->getComponent<engine::TimelinePlayer>();
    run(5 + 68.0 / 60 + 0.5);
    ASSERT_EQ(trace.starting("event evnt_learning_completed").size(), 1u);
    EXPECT_EQ(
        trace.starting("event evnt_learning_completed")[0].line,
        "event evnt_learning_completed type=\"user_learning\" detail=\"learning_completed/7\"");
    EXPECT_EQ(player->speed, 0.0f);
    EXPECT_EQ(shownCount(*clip), 7);

    Object* replay = clip->find("Canvas/ReplayCanvas/ReplayButton");
    ASSERT_TRUE(replay && replay->activeInHierarchy());
    engine::Graphic* hit = engine::ui::raycastGraphic(engine::ui::screenRect(*replay).center());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), replay);
    Object* ball = thingsOf(*clip)[3]->gameObject();
    EXPECT_FALSE(engine::ui::raycastGraphic(engine::ui::screenRect(*ball).center()))
        << "the things take no touches: the lesson's buttons below them do";

    engine::Vec2 at = engine::ui::screenRect(*replay).center();
    engine::eventSystem().pointerDown(0, at);
    frame();
    engine::eventSystem().pointerUp(0, at);
    frame();
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_LT(timeline->time(), 0.2);
    EXPECT_EQ(player->speed, 1.0f);
    EXPECT_EQ(shownCount(*clip), 0) << "the replay counts the things in again";
    run(2);
    int midway = shownCount(*clip);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 7);
    run(4);
    EXPECT_EQ(trace.starting("event evnt_learning_completed").size(), 2u)
        << "the replayed clip ends again";
    EXPECT_EQ(shownCount(*clip), 7);
}

}  // namespace
