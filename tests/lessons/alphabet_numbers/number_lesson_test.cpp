// The number lessons on the real number scene: the addition chosen for a number, the set-up of
// the number phase, the digits' own drop targets, the move up into the top row and the addition,
// the number sentence to the explanation clip, and the rebuild between items.
#include <gtest/gtest.h>

#include "lessons/alphabet_numbers/item_rebuild.h"
#include "number_fixture.h"

using namespace numbertest;

namespace {

struct AdditionCase {
    int n, a, b, pieces;
};

// The first addend is n - 1 up to 10 and for 100, the tens otherwise (a multiple of ten keeps
// 10 back); the pieces are the digits of a, the plus sign and the digits of b.
TEST(NumberAddition, IsChosenByTheNumbersRule) {
    const AdditionCase cases[] = {{2, 1, 1, 3},    {7, 6, 1, 3},    {10, 9, 1, 3},
                                  {11, 10, 1, 4},  {20, 10, 10, 5}, {25, 20, 5, 4},
                                  {40, 30, 10, 5}, {99, 90, 9, 4},  {100, 99, 1, 4}};
    for (const AdditionCase& c : cases) {
        NumberSequence::Addition add = NumberSequence::Decompose(c.n);
        EXPECT_EQ(add.a, c.a) << c.n;
        EXPECT_EQ(add.b, c.b) << c.n;
        EXPECT_EQ(add.a + add.b, c.n);
        EXPECT_EQ(add.pieces, c.pieces) << c.n;
    }
    for (int n : {1, 0, -3}) EXPECT_EQ(NumberSequence::Decompose(n).pieces, 0) << n;
}

struct NumberSetUpCase {
    int n;
    std::vector<std::string> digits;
    bool prev, next;
};

struct NumberSetUpTest : NumberLessonTest, ::testing::WithParamInterface<NumberSetUpCase> {};

TEST_P(NumberSetUpTest, GeneratesTheDigitsAndTheirPlaceholders) {
    const NumberSetUpCase& c = GetParam();
    openNumber(c.n);
    EXPECT_EQ(rowNames(), c.digits);
    const size_t k = c.digits.size();
    EXPECT_EQ(sequence().sizingPlaceholders.size(), k);
    EXPECT_EQ(lesson().changeParentTF->childCount(), static_cast<int>(k));
    EXPECT_EQ(lesson().parentForSizeTF->childCount(), static_cast<int>(k));
    EXPECT_EQ(sequence().one, c.n == 1);
    EXPECT_TRUE(sequence().numberPhase);
    EXPECT_EQ(lesson().prevBtObj->activeSelf(), c.prev);
    EXPECT_EQ(lesson().nextBtObj->activeSelf(), c.next);
    // Each digit shows its own picture; the sound slot 4 holds the whole number.
    Object* first = row()->child(0);
    EXPECT_EQ(first->getComponent<engine::Image>()->sprite.path(),
              "numbers/" + c.digits[0] + "_fill");
    EXPECT_TRUE(NumberSentenceVoice::instance->allclipsArr[4]);
    const float topWidth = lesson().changeParentTF->sizeDelta().x;
    if (c.n == 100)
        EXPECT_EQ(topWidth, lesson()._changeParentSizeForHundred);
    else
        EXPECT_LT(topWidth, lesson()._changeParentSizeForHundred);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NumberSetUpTest,
                         ::testing::Values(NumberSetUpCase{1, {"1"}, false, true},
                                           NumberSetUpCase{11, {"1", "1"}, true, true},
                                           NumberSetUpCase{100, {"1", "0", "0"}, true, false}),
                         [](const auto& info) { return "n" + std::to_string(info.param.n); });

TEST_F(NumberLessonTest, TheSweepMakesEachDigitItsOwnTargetWhereItStood) {
    openNumber(25);
    ASSERT_TRUE(numberSwept());
    ASSERT_NE(rowChild("Blank_2"), nullptr);
    ASSERT_NE(rowChild("Blank_5"), nullptr);
    // The targets stand where the row had the digits, in reading order.
    EXPECT_LT(rowChild("Blank_2")->position().x, rowChild("Blank_5")->position().x);
    ASSERT_EQ(sequence().digitHomes.size(), 2u);
    EXPECT_NEAR(sequence().digitHomes[0].x, rowChild("Blank_2")->position().x, 0.01);
    EXPECT_NEAR(sequence().digitHomes[1].x, rowChild("Blank_5")->position().x, 0.01);
    EXPECT_EQ(rowChild("Blank_2")->getComponent<engine::Image>()->sprite.path(), "numbers/2_blank");
}

// 25: the digits go back, rise into the top row and 20 + 5 is generated, with its sounds.
TEST_F(NumberLessonTest, ThePlacedNumberRisesAndItsAdditionIsGenerated) {
    openNumber(25);
    ASSERT_TRUE(numberSwept());
    placeAll();
    ASSERT_TRUE(runUntil([this] { return rowChild("plus") != nullptr; }, 6));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"2", "0", "plus", "5"}));
    EXPECT_EQ(sequence().additionPieces, 4);
    EXPECT_FALSE(sequence().numberPhase);
    ASSERT_EQ(sequence().digits.size(), 2u);
    EXPECT_EQ(sequence().digits[0]->name(), "2");
    EXPECT_EQ(sequence().digits[1]->name(), "5");
    for (auto& digit : sequence().digits) {
        EXPECT_EQ(digit->parent(), lesson().changeParentTF.get());
        EXPECT_EQ(digit->getComponent<PieceController>(), nullptr);
        EXPECT_EQ(digit->tag(), "Untagged");
    }
    // Only the addition's pieces are left to place; the digits' targets are gone.
    EXPECT_EQ(engine::world().findAllWithTag("Blank").size(), 0u);
    const auto& slots = NumberSentenceVoice::instance->allclipsArr;
    EXPECT_EQ(slots[0].path(), "voices/numbers/20/name");
    EXPECT_EQ(slots[1].path(), "voices/numbers/plus");
    EXPECT_EQ(slots[2].path(), "voices/numbers/5/name");
    EXPECT_EQ(slots[3].path(), "voices/numbers/equal");
    EXPECT_EQ(lesson().dupllicateObjectTF->childCount(), 4);
}

// 7 = 6 + 1 completed: one equal sign however often the completion comes, the 7 back where its
// target stood, and the explanation clip (the one cloned at set-up) on screen.
TEST_F(NumberLessonTest, TheCompletedAdditionBecomesTheSentenceAndTheClip) {
    openNumber(7);
    ASSERT_TRUE(numberSwept());
    const Vec3 home = sequence().digitHomes[0];
    placeAll();
    ASSERT_TRUE(runUntil([this] { return rowChild("plus") != nullptr; }, 6));
    ASSERT_TRUE(numberSwept());
    placeAll();
    ASSERT_TRUE(runUntil([this] { return fm().isNumberDrag; }, 3));
    // The answer feedback's completion event (its cheering character is not under test), twice.
    fm().CompleteEventsNumberAndAlphabets();
    ASSERT_NE(rowChild("equal"), nullptr);
    lesson().SetParentOfRightSideObject();
    frames(10);
    EXPECT_EQ(rowChild("equal", 1), nullptr);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"6", "plus", "1", "equal"}));
    // The sentence is said, the 7 comes down beside the equal sign and then goes home.
    ASSERT_TRUE(runUntil([this] { return rowChild("7") != nullptr; }, 10));
    ASSERT_TRUE(runUntil([this] { return lesson().spellCompleteObjPrefab.get() != nullptr; }, 6));
    EXPECT_NEAR(rowChild("7")->position().x, home.x, 1);
    EXPECT_NEAR(rowChild("7")->position().y, home.y, 1);
    EXPECT_EQ(lesson().spellCompleteObjPrefab.get(), sequence().clip.get());
    ASSERT_TRUE(runUntil([this] { return lesson().spellCompleteObjPrefab->activeSelf(); }, 2));
    EXPECT_FALSE(lesson().allAboveObj->activeSelf());
    EXPECT_EQ(lesson().playScreenCanvas->renderMode, engine::Canvas::CameraSpace);
    EXPECT_EQ(count("play \"voices/numbers/equal\""), 1);
}

// A reload in the middle of the addition leaves nothing of the item that went: no top row, no
// measuring copies, no particles, no silent clip clone, empty sound slots, and 3 starts afresh.
TEST_F(NumberLessonTest, AReloadMidAdditionRebuildsTheNumberFromNothing) {
    openNumber(3);
    ASSERT_TRUE(numberSwept());
    placeAll();
    ASSERT_TRUE(runUntil([this] { return rowChild("plus") != nullptr; }, 6));
    ASSERT_NE(sequence().clip.get(), nullptr);
    engine::Ref<Object> oldClip = sequence().clip;
    engine::Ref<Object> oldParticles = sequence().particles;
    ASSERT_NE(oldParticles.get(), nullptr);
    engine::Ref<engine::Component> oldSequence = lesson().itemSequence;
    AllDateReset(*gc);
    frames(70);  // the reset runs behind the cover at 1 s
    EXPECT_EQ(oldClip.get(), nullptr);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"3"}));
    EXPECT_EQ(lesson().changeParentTF->childCount(), 1);  // the new placeholder only
    EXPECT_EQ(lesson().dupllicateObjectTF->childCount(), 0);
    EXPECT_EQ(oldParticles.get(), nullptr);
    // The item's sequence went with it; the new number has its own, in its number phase.
    EXPECT_EQ(oldSequence.get(), nullptr);
    EXPECT_EQ(sequence().particles.get(), nullptr);
    EXPECT_TRUE(sequence().numberPhase);
    EXPECT_FALSE(NumberSentenceVoice::instance->allclipsArr[0]);
    ASSERT_TRUE(numberSwept());
    placeAll();
    ASSERT_TRUE(runUntil([this] { return rowChild("plus") != nullptr; }, 6));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"2", "plus", "1"}));
}

}  // namespace
