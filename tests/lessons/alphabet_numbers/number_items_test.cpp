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
