// The word lesson's letters as little characters: the idle timer that brings one alive, the
// finger that plays one, and completion that plays them all.
#include <gtest/gtest.h>

#include <map>

#include "letters_fixture.h"

using namespace letterstest;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kTol = 2.5 * kFrame;

struct Interval {
    int letter;
    double from, to = -1;
};

// Runs for `seconds` and records every play of a letter as an interval. Each letter that comes
// alive is also taken off the idle list, so the next idle play must pick another one.
std::vector<Interval> recordPlays(LettersTest& t, double seconds, bool removePicked) {
    std::vector<Interval> out;
    std::map<int, size_t> open;
    double end = t.now() + seconds;
    while (t.now() < end - 1e-9) {
        t.frame();
        std::vector<int> now = t.alive();
        for (int i : now)
            if (!open.count(i)) {
                open[i] = out.size();
                out.push_back({i, t.now()});
                if (removePicked) t.removeFromIdleList(t.letters[size_t(i)]);
            }
        for (auto it = open.begin(); it != open.end();) {
            if (std::find(now.begin(), now.end(), it->first) == now.end()) {
                out[it->second].to = t.now();
                it = open.erase(it);
            } else {
                ++it;
            }
        }
    }
    return out;
}

struct IdleCase {
    float idelTime;
};

class IdleTimer : public LettersTest, public ::testing::WithParamInterface<IdleCase> {};

// No touch for idelTime: one letter plays for 2 s, and the timer restarts at once, so with an
// idelTime below 2 s the next letter starts while the first still plays; each stops 2 s after it
// started.
TEST_P(IdleTimer, OneLetterPlaysForTwoSecondsAndTheTimerRestartsAtOnce) {
    const float idel = GetParam().idelTime;
    makeParent(idel, 1);
    for (char c : std::string("CATS")) makeLetter(c);
    frame();
    for (CharAnimation* a : letters) ASSERT_FALSE(formShown(a));

    auto plays = recordPlays(*this, 1 + 3 * idel + 2.5, true);
    ASSERT_GE(plays.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Each wait restarts from idelTime in the frame it ran out, so a wait may take a frame
        // more.
        EXPECT_NEAR(plays[k].from, 1 + double(k + 1) * (idel + 0.5 * kFrame),
                    kTol + double(k) * 0.5 * kFrame);
        EXPECT_NEAR(plays[k].to - plays[k].from, 2.0, kTol) << "each idle play lasts 2 s";
        EXPECT_NE(plays[k].letter, k ? plays[k - 1].letter : -1);
    }
    if (idel < 2) {
        EXPECT_LT(plays[1].from, plays[0].to) << "the second starts while the first plays";
    } else {
        EXPECT_GE(plays[1].from, plays[0].to);
    }
    EXPECT_TRUE(trace.starting("play ").empty()) << "an idle letter plays without its sound";
}

INSTANTIATE_TEST_SUITE_P(LetterIdle, IdleTimer, ::testing::Values(IdleCase{5}, IdleCase{1.5f}));

// A placed letter is taken off the idle list and never comes alive by itself; with every letter
// placed nothing plays and nothing is logged.
TEST_F(LettersTest, PlacedLettersNeverComeAliveByThemselves) {
    makeParent(2.5f, 0.5f);
    for (char c : std::string("DOG")) makeLetter(c);
    run(0.6);
    ASSERT_EQ(cast().idle.size(), 3u);
    removeFromIdleList(letters[0]);
    removeFromIdleList(letters[2]);

    auto plays = recordPlays(*this, 12, false);
    EXPECT_GE(plays.size(), 4u);
    for (auto& p : plays) EXPECT_EQ(p.letter, 1);

    removeFromIdleList(letters[1]);
    run(2.6);  // the last play ends
    engine::clearLogHistory();
    EXPECT_TRUE(recordPlays(*this, 6, false).empty());
    EXPECT_TRUE(engine::logHistory().empty());
}

// The finger plays the letter it touches and its long sound; a letter the idle timer brought alive
// is stopped first, and lifting the finger stops the touched one.
TEST_F(LettersTest, TouchingALetterStopsTheLivingOneFirst) {
    makeParent(2, 0.5f);
    for (char c : std::string("SUN")) makeLetter(c);
    run(0.5 + 2 + 0.1);
    ASSERT_EQ(alive().size(), 1u);
    CharAnimation* living = prompted();
    ASSERT_NE(living, nullptr);
    CharAnimation* touched = living == letters[0] ? letters[1] : letters[0];

    press(&touched->object());
    EXPECT_FALSE(living->_isPlaying);
    EXPECT_FALSE(formShown(living));
    EXPECT_TRUE(touched->_isPlaying);
    EXPECT_TRUE(formShown(touched));
    EXPECT_EQ(touched->object().siblingIndex(), lettersParent->childCount() - 1) << "drawn on top";
    EXPECT_FLOAT_EQ(touched->object().localScale().x, 1.2f);
    EXPECT_NEAR(touched->object().child(0)->localScale().x, 1 / 1.2f, 1e-5);
    EXPECT_EQ(trace.starting("play ").size(), 1u);
    EXPECT_EQ(trace.starting("play ").at(0).line,
              "play \"voices/letters/" + touched->object().name() + "/long\"");

    lift(&touched->object());
    EXPECT_FALSE(touched->_isPlaying);
    EXPECT_FALSE(formShown(touched));
    EXPECT_FALSE(touched->object().getComponent<engine::AudioSource>()->isPlaying());

    // Resting again, it eases back to its size and its trigger with it.
    run(2);
    EXPECT_NEAR(touched->object().localScale().x, 1, 1e-3);
    EXPECT_NEAR(touched->object().child(0)->localScale().x, 1, 1e-3);
}

// A letter that is alive shows its form instead of its picture; a finger on it reaches it all the
// same, through the form.
TEST_F(LettersTest, TheLivingLetterItselfCanBeTouched) {
    makeParent(1, 0.5f);
    makeLetter('O');
    run(1.6);
    CharAnimation* a = letters[0];
    ASSERT_TRUE(formShown(a));
    press(&a->object());
    EXPECT_TRUE(a->_isPlaying);
    EXPECT_EQ(trace.starting("play ").size(), 1u);
    lift(&a->object());
    EXPECT_FALSE(a->_isPlaying);
}

// Without the animated form at its start, a letter looks for it every second and takes it once
// CharController has cloned it; until then playing only grows it.
TEST_F(LettersTest, TheAnimatedFormIsTakenOnceItExists) {
    makeParent(100, 100);
    CharAnimation* a = makeLetter('Q', false);
    frame();
    EXPECT_FALSE(a->animatedObj);
    a->PlayAnim();
    a->StopAnim();
    run(1.5);
    Object* form = LettersTest::addForm(&a->object());
    form->setActive(true);
    run(1);
    EXPECT_EQ(a->animatedObj.get(), form);
    EXPECT_FALSE(form->activeSelf()) << "taken resting";
    a->PlayAnim();
    EXPECT_TRUE(formShown(a));
}

// The first item uses the authored idelTime; the reset sets 15 s for every later one, and the new
// item's letters are the idle list.
TEST_F(LettersTest, LaterItemsWaitFifteenSeconds) {
    makeParent(3, 1);
    for (char c : std::string("HAT")) makeLetter(c);
    auto first = recordPlays(*this, 1 + 3 + 0.2, false);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0].from, 4, kTol);

    // The word-lesson reset: values first, the old letters go, the new ones come, then the restart.
    idle->ResetValue();
    EXPECT_FALSE(prompted());
    EXPECT_TRUE(cast().idle.empty());
    for (CharAnimation* a : letters) Object::destroyImmediate(&a->object());
    letters.clear();
    for (char c : std::string("PIG")) makeLetter(c);
    idle->ResetStrat();
    double restart = now();

    auto later = recordPlays(*this, 1 + 15 + 0.2, false);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NEAR(later[0].from - restart, 1 + 15, kTol);
    EXPECT_EQ(idle->idelTime, 15);
    EXPECT_EQ(cast().idle.size(), 3u);
    EXPECT_TRUE(engine::logHistory().empty());
}

// Every press or drag restarts the timer: a child who keeps touching never sees an idle play.
TEST_F(LettersTest, TouchesKeepTheTimerFromRunningOut) {
    makeParent(5, 0.5f);
    for (char c : std::string("EGG")) makeLetter(c);
    for (int i = 0; i < 8; ++i) {
        run(4);
        idle->ResetTime();
    }
    EXPECT_TRUE(alive().empty());
    EXPECT_FALSE(prompted());
}

// Completion plays every letter; from then on neither the finger nor a pending idle stop ends
// them, and the idle timer stays still.
TEST_F(LettersTest, ACompleteWordKeepsEveryLetterPlaying) {
    makeParent(1, 0.5f);
    for (char c : std::string("MOON")) makeLetter(c);
    run(1.6);
    ASSERT_EQ(alive().size(), 1u);

    progress().complete = true;
    cast().PlayAll();
    EXPECT_EQ(alive().size(), 4u);
    press(&letters[2]->object());
    lift(&letters[2]->object());
    run(5);
    EXPECT_EQ(alive().size(), 4u);
    EXPECT_TRUE(trace.starting("play ").empty());
}

}  // namespace
