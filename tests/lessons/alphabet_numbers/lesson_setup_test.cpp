// The letter lesson's set-up for the selected letter (template, records, sounds, buttons), where
// the template goes on the canvas, and the pop-in, sweep and scatter that follow.
#include <gtest/gtest.h>

#include "alphabet_fixture.h"
#include "engine/ui/graphic.h"

using namespace alphabettest;

namespace {

// What set-up must give for one letter: the name of its records and which of the two step buttons
// stay visible.
struct SetUpCase {
    CT category;
    std::string label, recordName;
    bool next, prev;
};

struct LetterSetUpTest : AlphabetLessonTest, ::testing::WithParamInterface<SetUpCase> {};

TEST_P(LetterSetUpTest, LoadsTheLettersTemplateAndRecordsAndHidesTheButtonsAtTheEnds) {
    const SetUpCase& c = GetParam();
    open(c.category, c.label);
    ASSERT_TRUE(row());
    EXPECT_EQ(row()->name(), "LetterRow_" + c.label + "(Clone)");
    // Small letters take their template by the small label, their records by the capital one.
    ASSERT_TRUE(gc->spellDataHolder);
    EXPECT_EQ(gc->spellDataHolder->spellD.spell, c.recordName);
    ASSERT_TRUE(lesson().soundData);
    EXPECT_EQ(lesson().soundData->name, c.recordName);
    EXPECT_EQ(lesson().nextBtObj->activeSelf(), c.next);
    EXPECT_EQ(lesson().prevBtObj->activeSelf(), c.prev);
    // Targets 0-2, pieces 3-5, the sound record's entries handed to both in order.
    ASSERT_EQ(row()->childCount(), 6);
    EXPECT_EQ(row()->child(3)->name(), c.label);
    ASSERT_EQ(lesson().blankimgobjectsArr.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lesson().blankimgobjectsArr[size_t(i)].get(), row()->child(i));
        const AllSoundData& s = lesson().soundData->allSoundData[size_t(i)];
        auto* t = row()->child(i)->getComponent<PieceTarget>();
        auto* p = row()->child(i + 3)->getComponent<PieceController>();
        ASSERT_TRUE(t && p);
        EXPECT_EQ(t->allSounds.sortSound.path(), s.sortSound.path());
        EXPECT_EQ(p->allSounds.longSound.path(), s.longSound.path());
        EXPECT_EQ(row()->child(i)->name(), "Blank_" + row()->child(i + 3)->name());
    }
}

INSTANTIATE_TEST_SUITE_P(Letters, LetterSetUpTest,
                         ::testing::Values(SetUpCase{CT::CapitalABCD, "A", "A", true, false},
                                           SetUpCase{CT::CapitalABCD, "M", "M", true, true},
                                           SetUpCase{CT::CapitalABCD, "Z", "Z", false, true},
                                           SetUpCase{CT::smallabcd, "a", "A", true, false},
                                           SetUpCase{CT::smallabcd, "b", "B", true, true},
                                           SetUpCase{CT::smallabcd, "z", "Z", false, true}),
                         [](const auto& info) {
                             // The category prefix keeps the names of "a" and "A" apart by more
                             // than their case.
                             return std::string(info.param.category == CT::smallabcd ? "small_"
                                                                                     : "capital_") +
                                    info.param.label;
                         });

struct LetterPlacementTest : AlphabetLessonTest {};

TEST_F(LetterPlacementTest, TheTemplateGoesBelowTheCanvasLastTwoChildrenLowInTheScreen) {
    open(CT::CapitalABCD, "K");
    Object* canvas = &lesson().playScreenCanvas->object();
    ASSERT_EQ(row()->parent(), canvas);
    // The sweep, the feedback characters and the exit slider stay drawn over the pieces.
    EXPECT_EQ(row()->siblingIndex(), canvas->childCount() - 3);
    EXPECT_EQ(canvas->child(canvas->childCount() - 2)->name(), "SweepLayer");
    EXPECT_EQ(canvas->child(canvas->childCount() - 1)->name(), "Overlays");
    EXPECT_EQ(row()->anchoredPosition().y, LetterNumberLesson::kTemplateY);
    EXPECT_EQ(row()->localScale().x, 1);
}

TEST_F(LetterPlacementTest, PiecesTakeNoTouchesAndTargetsStayHiddenUntilTheSweep) {
    open(CT::CapitalABCD, "K");
    frames(30);
    for (int i = 3; i < 6; ++i) {
        EXPECT_FALSE(row()->child(i)->getComponent<engine::Image>()->raycastTarget);
        EXPECT_FALSE(row()->child(i)->getComponent<PieceController>()->isDisposable);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row()->child(i)->getComponent<engine::Image>()->alpha(), 0);
        EXPECT_FALSE(row()->child(i)->getComponent<engine::BoxCollider2D>()->enabled());
    }
}

struct LetterPopInTest : AlphabetLessonTest {};

TEST_F(LetterPopInTest, PopStepsThenTheSweepFreesEveryPieceAndShowsItsTarget) {
    open(CT::CapitalABCD, "S");
    // Half a transition after set-up the pop-in collects the three pieces (their sway clips).
    run(hometest::kT / 2 + 0.05);
    EXPECT_EQ(pop().allchanimsArr.size(), 3u);
    EXPECT_FALSE(pop()._isDispos);
    // Four steps 0.05 s apart, the sweep 1 s after the last.
    run(1.2);
    // Four steps of 0.05 s and the one-second pause add up to 1.2 s, the time just run, so the
    // sweep object must now be active.
    EXPECT_TRUE(pop()._isDispos);
    EXPECT_TRUE(pop().carRunAnimator->object().activeSelf());
    swept();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The sweep undoes the locked state: the piece takes touches again, and its target becomes
        // visible and can be hit.
        EXPECT_TRUE(piece(i)->getComponent<engine::Image>()->raycastTarget);
        EXPECT_EQ(target(i)->getComponent<engine::Image>()->alpha(), 1);
        EXPECT_TRUE(target(i)->getComponent<engine::BoxCollider2D>()->enabled());
    }
}

// The scatter to the slots and its end at the first drag are tested over every kind in
// tests/lessons/common/pop_in_test.cpp.

}  // namespace
