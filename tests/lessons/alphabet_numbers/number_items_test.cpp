// Each number lesson item has a sequence of its own: a number completed to its clip and then left
// by next, previous or reload gives the number that follows its whole sequence again (its digits,
// its addition, its sentence with one equal sign, its clip), with nothing of the old item's counts.
#include <gtest/gtest.h>

#include "number_fixture.h"

using namespace numbertest;

namespace {

enum class Step { Next, Previous, Reload };

struct ItemCase {
    const char* name;
    int first;
    Step step;
    int second;
    std::vector<std::string> sentence;  // the second item's sentence row
};

struct NumberItemsTest : NumberLessonTest, ::testing::WithParamInterface<ItemCase> {
    // Places the digits and the addition, says the sentence and waits for the clip.
    void completeToClip(int n) {
        ASSERT_TRUE(numberSwept()) << n;
        placeAll();
        ASSERT_TRUE(runUntil([this] { return rowChild("plus") != nullptr; }, 6)) << n;
        ASSERT_TRUE(numberSwept()) << n;
        placeAll();
        ASSERT_TRUE(runUntil([this] { return fm().isNumberDrag; }, 3)) << n;
        fm().CompleteEventsNumberAndAlphabets();  // the answer feedback's completion event
        ASSERT_TRUE(
            runUntil([this] { return lesson().spellCompleteObjPrefab.get() != nullptr; }, 16))
            << n;
    }
};

TEST_P(NumberItemsTest, TheNextItemPlaysItsWholeSequenceAfresh) {
    const ItemCase& c = GetParam();
    openNumber(c.first);
    completeToClip(c.first);
    engine::Ref<engine::Component> oldSequence = lesson().itemSequence;
    switch (c.step) {
        case Step::Next:
            lesson().OnNextButtonClick();
            break;
        case Step::Previous:
            lesson().OnPreviousButtonClick();
            break;
        case Step::Reload:
            lesson().OnReloadClick();
            break;
    }
    frames(70);  // the rebuild runs behind the cover at 1 s
    EXPECT_EQ(oldSequence.get(), nullptr);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{std::to_string(c.second)}));
    EXPECT_TRUE(sequence().numberPhase);
    EXPECT_EQ(sequence().number, c.second);
    frames(130);  // the gate opens again
    completeToClip(c.second);
    EXPECT_EQ(rowNames(), c.sentence);
    EXPECT_EQ(rowChild("equal", 1), nullptr);
    EXPECT_EQ(lesson().spellCompleteObjPrefab.get(), sequence().clip.get());
    ASSERT_TRUE(runUntil([this] { return lesson().spellCompleteObjPrefab->activeSelf(); }, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberItemsTest,
    ::testing::Values(ItemCase{"next", 2, Step::Next, 3, {"2", "plus", "1", "equal", "3"}},
                      ItemCase{"previous", 5, Step::Previous, 4, {"3", "plus", "1", "equal", "4"}},
                      ItemCase{"reload", 7, Step::Reload, 7, {"6", "plus", "1", "equal", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The sweep's car, trail and smoke leave the screen once a phase's pieces are all placed: the car
// stops at the screen's edge, where the widest phones still show it. The number 1 has only its
// number phase; 7 ends its number phase and then its addition.
struct SweepCase {
    const char* name;
    int n;
    bool addition;  // complete the addition too
};

struct NumberSweepTest : NumberLessonTest, ::testing::WithParamInterface<SweepCase> {
    std::vector<std::string> sweepShown() const {
        std::vector<std::string> out;
        for (auto& o : pop().movesdestroyArr)
            if (o && o->activeInHierarchy()) out.push_back(o->name());
        return out;
    }
};

TEST_P(NumberSweepTest, TheSweepLeavesTheScreenWhenThePhaseIsDone) {
    const SweepCase& c = GetParam();
    openNumber(c.n);
    ASSERT_TRUE(numberSwept());
    // Once its run is over only the dust, no longer thrown, stays of the sweep: the widest phones
    // would see the car parked at their edge.
    const std::vector<std::string> settling{"SweepDust"};
    frames(90);
    EXPECT_EQ(sweepShown(), settling) << "after the number's sweep";
    placeAll();
    // The phase's completion step: the 1's task is done, a longer number goes on to its addition.
    ASSERT_TRUE(
        runUntil([&] { return c.n == 1 ? fm().isNumberDrag : !sequence().numberPhase; }, 3));
    EXPECT_EQ(sweepShown(), std::vector<std::string>{}) << "number phase";
    if (!c.addition) return;
    ASSERT_TRUE(runUntil([this] { return rowChild("plus") != nullptr; }, 6));
    ASSERT_TRUE(numberSwept());
    frames(90);
    EXPECT_EQ(sweepShown(), settling) << "after the addition's sweep";
    placeAll();
    ASSERT_TRUE(runUntil([this] { return fm().isNumberDrag; }, 3));
    EXPECT_EQ(sweepShown(), std::vector<std::string>{}) << "addition";
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberSweepTest,
                         ::testing::Values(SweepCase{"one", 1, false}, SweepCase{"seven", 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
