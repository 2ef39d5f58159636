// The word lesson's letters as little characters: the finger that plays one (the idle prompt's
// letter stops first), the idle prompt between items, and completion that plays them all. The idle
// prompt itself is tested over every kind in tests/lessons/common/.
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
