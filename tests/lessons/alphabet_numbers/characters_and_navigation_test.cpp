// The letter lesson's pieces under the finger (how much they grow), the idle prompt, the
// explanation clip at the end, and stepping between letters, reloading and leaving.
#include <gtest/gtest.h>

#include "alphabet_fixture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "lessons/common/stop_all.h"

using namespace alphabettest;

namespace {

// Plays the real letter lesson scene through presses, drops, the idle prompt, the closing clip and
// the navigation buttons, and checks the objects and the event trace that result. Each test opens
// a letter first; those that handle pieces then call swept(), because piece(), target() and drop()
// look pieces up by the names it records. Tests move time forward with frame, run and steps, so a
// delay is checked by looking shortly before and shortly after it is due.
struct ScaleCase {
    const char* name;
    CT category;
    bool glyph, done;
    float factor;  // times the rest size; 0: the plain size
};

// The fixture already brings in the gtest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
struct LetterPlayScaleTest : AlphabetLessonTest, ::testing::WithParamInterface<ScaleCase> {};

// The finished state is set straight on completionRun, so no piece has to be placed to reach the
// "done" cases.
TEST_P(LetterPlayScaleTest, APressedPieceGrowsByItsKindAndTheLessonsState) {
    const ScaleCase& c = GetParam();
    open(c.category, c.category == CT::smallabcd ? "g" : "G");
    swept();
    progress().completionRun = c.done;
    auto* anim = piece(c.glyph ? 0 : 1)->getComponent<PieceAnimation>();
    anim->PlayAnim();
    // A positive factor scales the piece's own rest size, so a rest scale of 1 with factor 1.8
    // expects 1.8. Factor 0 expects exactly 1 whatever the rest scale is.
    float expected = c.factor > 0 ? anim->_orginal.x * c.factor : 1;
    EXPECT_FLOAT_EQ(anim->object().localScale().x, expected);
    // A glyph swaps its picture for its animated form; a picture keeps its picture.
    EXPECT_EQ(anim->object().getComponent<engine::Image>()->enabled(), !c.glyph);
    anim->StopAnim();
    EXPECT_TRUE(anim->object().getComponent<engine::Image>()->enabled());
}

// The factor depends on three things: a glyph grows more than a picture (1.8 against 1.2), less
// once the lesson is done (1.5), and a small letter less again (1.35).
INSTANTIATE_TEST_SUITE_P(
    Pieces, LetterPlayScaleTest,
    ::testing::Values(ScaleCase{"capital_glyph_in_lesson", CT::CapitalABCD, true, false, 1.8f},
                      ScaleCase{"picture_in_lesson", CT::CapitalABCD, false, false, 1.2f},
                      ScaleCase{"capital_glyph_done", CT::CapitalABCD, true, true, 1.5f},
                      ScaleCase{"small_glyph_done", CT::smallabcd, true, true, 1.35f},
                      ScaleCase{"picture_done", CT::CapitalABCD, false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LetterTouchTest : AlphabetLessonTest {};

TEST_F(LetterTouchTest, APressedPieceGoesOnTopAndEasesBackWhenLetGo) {
    open(CT::CapitalABCD, "H");
    swept();
    auto* anim = piece(1)->getComponent<PieceAnimation>();
    engine::PointerEvent e;
    anim->onPointerDown(e);
    // The last sibling is drawn over the others. The press reorders the row, yet piece(1) still
    // finds the same object because it goes by name and not by child index.
    EXPECT_EQ(piece(1)->siblingIndex(), row()->childCount() - 1);
    EXPECT_TRUE(anim->_isPlaying);
    EXPECT_EQ(lesson().currentObj.get(), piece(1));
    anim->onPointerUp(e);
    EXPECT_FALSE(anim->_isPlaying);
    EXPECT_EQ(lesson().previousObj.get(), piece(1));
    // The return to rest size is gradual, so the scale is compared after two seconds and with a
    // tolerance.
    run(2);
    EXPECT_NEAR(piece(1)->localScale().x, anim->_orginal.x, 0.01);
}

TEST_F(LetterTouchTest, TheIdlePromptPlaysARandomPieceForTwoSecondsAndSkipsCaughtOnes) {
    open(CT::CapitalABCD, "H");
    swept();
    auto* idle = PieceIdlePrompt::instance.get();
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->object().name(), row()->name());  // it travels with the template
    run(3.5);
    ASSERT_TRUE(idle->isStartChecking);
    EXPECT_EQ(OpenLesson::CastOf(lesson().object()).idle.size(), 3u);
    // A piece dropped on its own target must leave the idle list, which goes from 3 entries to 2;
    // the physics steps let the drop register first.
    drop(0, 0);
    steps(3);
    EXPECT_EQ(OpenLesson::CastOf(lesson().object()).idle.size(), 2u);
    // Shortening the countdown makes the prompt due on the next frame without waiting out the idle
    // time.
    idle->leftTime = 0.01f;
    frame();
    auto* picked =
        dynamic_cast<PieceAnimation*>(OpenLesson::CastOf(lesson().object()).prompted.get());
    ASSERT_TRUE(picked);
    // The pick is random between the two loose pieces, so the test can rule out only the placed
    // one.
    EXPECT_NE(&picked->object(), piece(0));
    EXPECT_TRUE(picked->_isPlaying);
    // 2.1 seconds is just past the two seconds that a prompt plays.
    run(2.1);
    EXPECT_FALSE(picked->_isPlaying);
}

struct FormCase {
    std::string label;
    float y;  // the animated form's anchored y at the celebration
};

struct LetterFormTest : AlphabetLessonTest, ::testing::WithParamInterface<FormCase> {};

TEST_P(LetterFormTest, AtTheCelebrationTheGlyphsFormFitsItAndJHangsLower) {
    open(CT::smallabcd, GetParam().label);
    swept();
    Object* form = piece(0)->child(1);
    // Offset and size start at arbitrary non-zero values, so the zeros checked below prove that
    // the celebration set them.
    form->setAnchoredPosition({5, 5});
    form->setSizeDelta({10, 10});
    // The celebration is started directly on the first target, with no piece placed beforehand.
    lesson().blankimgobjectsArr[0]->getComponent<PieceTarget>()->SpellIsComlt();
    EXPECT_EQ(form->anchoredPosition().x, 0);
    EXPECT_EQ(form->anchoredPosition().y, GetParam().y);
    EXPECT_EQ(form->sizeDelta().x, 0);
    EXPECT_TRUE(form->activeSelf());  // every piece celebrates, the glyph as its form
}

INSTANTIATE_TEST_SUITE_P(Letters, LetterFormTest,
                         ::testing::Values(FormCase{"i", 0}, FormCase{"j", -35}),
                         [](const auto& info) { return info.param.label; });

struct ClipCase {
    CT category;
    std::string label, word;  // the clip's first word as shown
    std::string glyph;
};

struct LetterClipTest : AlphabetLessonTest, ::testing::WithParamInterface<ClipCase> {};

TEST_P(LetterClipTest, TwoSecondsAfterTheCheeringTheClipComesOverTheHiddenTopLayer) {
    const ClipCase& c = GetParam();
    open(c.category, c.label);
    swept();
    for (int i = 0; i < 3; ++i) drop(i, i);
    steps(3);
    ASSERT_TRUE(progress().complete);
    lesson().FadeInAnimation();  // the feedback manager's completion event
    // Nothing may show at 1.9 seconds and the clip must exist at 2.1, which brackets the
    // two-second delay.
    run(1.9);
    EXPECT_FALSE(lesson().spellCompleteObjPrefab);
    run(0.2);
    Object* clip = lesson().spellCompleteObjPrefab.get();
    ASSERT_TRUE(clip);
    EXPECT_FALSE(lesson().allAboveObj->activeSelf());
    EXPECT_EQ(lesson().playScreenCanvas->renderMode, engine::Canvas::CameraSpace);
    EXPECT_EQ(clip->find("Canvas/Word1")->getComponent<engine::Text>()->text, c.word);
    EXPECT_EQ(clip->find("Canvas/Letter/Glyph")->getComponent<engine::Text>()->text, c.glyph);
    // The back key test reaches the running timeline through this shared pointer, so it has to
    // refer to the clip just made.
    EXPECT_EQ(StopAll::obj.get(), clip->getComponent<StopAll>());
}

INSTANTIATE_TEST_SUITE_P(Letters, LetterClipTest,
                         ::testing::Values(ClipCase{CT::CapitalABCD, "A", "Apple", "A"},
                                           ClipCase{CT::smallabcd, "a", "apple", "a"}),
                         [](const auto& info) {
                             // There is one case per category, so the category alone gives the
                             // unique test names that gtest requires.
                             return info.param.category == CT::smallabcd ? "small" : "capital";
                         });

struct LetterNavigationTest : AlphabetLessonTest {
    // Every piece home and the clip shown, as at the end of a lesson.
    void finish() {
        swept();
        for (int i = 0; i < 3; ++i) drop(i, i);
        steps(3);
        // Calling SetTimeLine directly brings the clip up at once, without the wait that follows
        // FadeInAnimation.
        lesson().SetTimeLine();
        ASSERT_TRUE(lesson().spellCompleteObjPrefab);
    }
};

TEST_F(LetterNavigationTest, NextAndPreviousRebuildTheNeighbouringLetterBehindTheCover) {
    open(CT::CapitalABCD, "M");
    finish();
    lesson().OnNextButtonClick();
    EXPECT_EQ(LevelScreenEvent::loadObject, "N");
    // The clip goes at once; the row is rebuilt a second later, behind the cover.
    EXPECT_FALSE(engine::world().find("M(Clone)"));
    // The old row must outlive the click: it is still there at 0.9 seconds and gone by 1.1, when
    // the new one has taken its place.
    EXPECT_TRUE(engine::world().find("LetterRow_M(Clone)"));
    run(0.9);
    EXPECT_TRUE(engine::world().find("LetterRow_M(Clone)"));
    run(0.2);
    EXPECT_FALSE(engine::world().find("LetterRow_M(Clone)"));
    ASSERT_TRUE(row());
    EXPECT_EQ(row()->name(), "LetterRow_N(Clone)");
    EXPECT_EQ(gc->spellDataHolder->spellD.spell, "N");
    EXPECT_EQ(lesson().playScreenCanvas->renderMode, engine::Canvas::Overlay);
    EXPECT_FALSE(progress().complete);
    EXPECT_EQ(progress().placed, 0);
    // The clip hid the top layer; the new letter's sweep lives in it, so it is back and the
    // lesson can be played again.
    EXPECT_TRUE(lesson().allAboveObj->activeSelf());
    // The recorded names still belong to M's pieces, so the sweep of N has to be awaited to
    // replace them.
    swept();
    // A step keeps the gate closed for two seconds. With the 1.1 seconds already run, this one
    // passes that limit, so the Previous press is accepted.
    run(1);
    lesson().OnPreviousButtonClick();
    run(1.1);
    EXPECT_EQ(row()->name(), "LetterRow_M(Clone)");
}

TEST_F(LetterNavigationTest, AStepClosesTheGateForTwoSecondsSoASecondPressDoesNothing) {
    open(CT::CapitalABCD, "M");
    run(0.5);
    lesson().OnNextButtonClick();
    // If this press counted, the label would move on to O and the trace would hold two click
    // events.
    lesson().OnNextButtonClick();
    run(1.2);
    EXPECT_EQ(LevelScreenEvent::loadObject, "N");
    EXPECT_FALSE(gate->isCanInput());
    run(1);
    EXPECT_TRUE(gate->isCanInput());
    EXPECT_EQ(trace.starting("event evnt_next_clicked").size(), 1u);
}

TEST_F(LetterNavigationTest, AtTheEndsOfTheTrainNextAndPreviousStayOnTheLetter) {
    open(CT::smallabcd, "z");
    run(0.5);
    lesson().OnNextButtonClick();
    run(2.1);
    EXPECT_EQ(LevelScreenEvent::loadObject, "z");
    EXPECT_EQ(row()->name(), "LetterRow_z(Clone)");
    open(CT::smallabcd, "a");
    lesson().OnPreviousButtonClick();
    run(2.1);
    EXPECT_EQ(LevelScreenEvent::loadObject, "a");
}

TEST_F(LetterNavigationTest, ReloadRebuildsTheSameLetterFromTheStart) {
    open(CT::CapitalABCD, "M");
    swept();
    drop(0, 0);
    steps(3);
    EXPECT_EQ(progress().placed, 1);
    // The reloaded row carries the same name, so the object itself and the reset progress are what
    // tell a rebuild from an untouched row.
    Object* before = row();
    lesson().OnReloadClick();
    run(1.1);
    ASSERT_TRUE(row());
    EXPECT_NE(row(), before);
    EXPECT_EQ(row()->name(), "LetterRow_M(Clone)");
    EXPECT_EQ(progress().placed, 0);
    EXPECT_FALSE(progress().dragged);
    EXPECT_EQ(trace.starting("event evnt_reload_clicked").size(), 1u);
}

TEST_F(LetterNavigationTest, TheBackKeyDuringTheClipStopsItAndLeaves) {
    open(CT::CapitalABCD, "M");
    finish();
    frame();
    engine::TimelinePlayer* timeline = StopAll::obj->timelinePlayer.get();
    ASSERT_TRUE(timeline);
    engine::eventSystem().keyDown(engine::Key::Escape);
    frame();
    engine::eventSystem().keyUp(engine::Key::Escape);
    EXPECT_NE(timeline->state(), engine::PlayState::Playing);
    // firstTime gives a negative value when the trace has no such entry, so zero or more means
    // that it happened.
    EXPECT_GE(trace.firstTime("sound SettingButtonClick"), 0);
    run(1.1);
    EXPECT_GE(trace.firstTime("scene unload PlayScreenAlphabet"), 0);
}

TEST_F(LetterNavigationTest, TheBackKeyIsIgnoredWhileTheGateIsClosed) {
    open(CT::CapitalABCD, "M");
    gate->isCanInput(false);
    engine::eventSystem().keyDown(engine::Key::Escape);
    frame();
    engine::eventSystem().keyUp(engine::Key::Escape);
    // An accepted back key unloads the scene within 1.1 seconds, so 1.5 seconds without an unload
    // shows that this one was ignored.
    run(1.5);
    EXPECT_LT(trace.firstTime("scene unload PlayScreenAlphabet"), 0);
}

}  // namespace
