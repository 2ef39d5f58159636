// Dragging the letter lesson's pieces and the drop targets' placement check: which releases are
// judged, right and wrong drops, the counting toward the feedback characters, the completion, and
// the safe area that keeps a dragged piece on the screen.
#include <gtest/gtest.h>

#include "alphabet_fixture.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "shell/event_log.h"

using namespace alphabettest;

namespace {

bool apart(const engine::Rect& a, const engine::Rect& b) {
    return a.max().x <= b.min().x || b.max().x <= a.min().x || a.max().y <= b.min().y ||
           b.max().y <= a.min().y;
}

struct LetterPlacementCheckTest : AlphabetLessonTest {
    void SetUp() override {
        open(CT::CapitalABCD, "B");
        swept();
    }
    int sent(const std::string& name) const {
        return static_cast<int>(trace.starting("event evnt_" + name + " ").size());
    }
};

TEST_F(LetterPlacementCheckTest, APieceReleasedOnItsTargetGlidesInAndStaysThere) {
    drop(1, 1);
    steps(3);
    EXPECT_TRUE(ctrl(1).isCatched);
    EXPECT_TRUE(checker(1).isCharChecked);
    EXPECT_EQ(progress().placed, 1);
    EXPECT_FALSE(drag(1).isOnOf);
    EXPECT_EQ(target(1)->getComponent<engine::Image>()->alpha(), 0);
    EXPECT_FALSE(piece(1)->getComponent<engine::Image>()->raycastTarget);
    steps(40);
    EXPECT_NEAR(piece(1)->position().x, target(1)->position().x, 1);
    EXPECT_NEAR(piece(1)->position().y, target(1)->position().y, 1);
}

struct WrongCase {
    const char* name;
    int piece, target;
    bool fillTargetFirst;  // the target holds its own piece already
};

struct LetterWrongDropTest : LetterPlacementCheckTest, ::testing::WithParamInterface<WrongCase> {};

// In letter lessons a wrong piece is always pushed up, whichever side it came from.
TEST_P(LetterWrongDropTest, IsPushedUpWithTheErrorSoundAndNotCaught) {
    const WrongCase& c = GetParam();
    if (c.fillTargetFirst) {
        drop(c.target, c.target);
        steps(40);
    }
    int before = progress().placed;
    float y = target(c.target)->position().y;
    drop(c.piece, c.target);
    steps(3);
    EXPECT_GT(drag(c.piece).newPos.y, y);
    steps(30);
    EXPECT_FALSE(ctrl(c.piece).isCatched);
    EXPECT_EQ(progress().placed, before);
    EXPECT_GT(piece(c.piece)->position().y, y + 100);
    EXPECT_FALSE(trace.starting("play \"sfx/boing\"").empty());
    EXPECT_EQ(trace.starting("vibrate").size(), 1u);  // vibration is on by default
}

INSTANTIATE_TEST_SUITE_P(Drops, LetterWrongDropTest,
                         ::testing::Values(WrongCase{"picture_on_the_letter", 1, 0, false},
                                           WrongCase{"letter_on_a_picture", 0, 2, false},
                                           WrongCase{"piece_on_a_filled_target", 2, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A quick drag lets go while the piece still trails the finger: the piece is judged by the target
// it comes to rest on, never by the one it happens to be over on its way there.
struct GlideCase {
    const char* name;
    int piece;
    int restsOn;     // where the finger let go
    int passesOver;  // where the trailing piece is at the release
    bool caught;
};

struct LetterGlideTest : LetterPlacementCheckTest, ::testing::WithParamInterface<GlideCase> {};

TEST_P(LetterGlideTest, IsJudgedWhereItComesToRest) {
    const GlideCase& c = GetParam();
    PieceDrag& d = drag(c.piece);
    engine::PointerEvent e;
    e.position = piece(c.piece)->position().xy();
    e.pressPosition = e.position;
    d.onPointerDown(e);
    d.onBeginDrag(e);
    e.position = target(c.restsOn)->position().xy();
    d.onDrag(e);
    piece(c.piece)->setPosition(target(c.passesOver)->position());
    d.onEndDrag(e);
    steps(60);
    EXPECT_EQ(ctrl(c.piece).isCatched, c.caught);
    EXPECT_EQ(trace.starting("play \"sfx/boing\"").empty(), c.caught);
    EXPECT_EQ(trace.starting("vibrate").empty(), c.caught);
    if (c.caught) {
        EXPECT_NEAR(piece(c.piece)->position().x, target(c.piece)->position().x, 1);
        EXPECT_EQ(fm().wrongCount, 0);
    } else {
        EXPECT_FALSE(checker(c.passesOver).isCharChecked);
        EXPECT_EQ(fm().wrongCount, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Releases, LetterGlideTest,
    ::testing::Values(GlideCase{"right_drop_over_another_outline", 1, 1, 0, true},
                      GlideCase{"right_drop_over_a_picture_outline", 0, 0, 2, true},
                      GlideCase{"wrong_drop_over_its_own_outline", 1, 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The finger's offset from the piece is where it pressed: a drag first noticed well on its way
// still carries the piece with the finger, the same distance off.
TEST_F(LetterPlacementCheckTest, TheFingersOffsetIsTakenWhereItPressed) {
    PieceDrag& d = drag(1);
    const engine::Vec2 start = piece(1)->position().xy();
    engine::PointerEvent e;
    e.pressPosition = start + engine::Vec2{20, -10};
    e.position = e.pressPosition + engine::Vec2{150, 0};  // the drag is noticed here
    d.onPointerDown(e);
    d.onBeginDrag(e);
    e.position = e.pressPosition + engine::Vec2{300, 40};
    d.onDrag(e);
    EXPECT_NEAR(d.newPos.x, start.x + 300, 0.01);
    EXPECT_NEAR(d.newPos.y, start.y + 40, 0.01);
}

// A wrong piece pushed off its outline comes to rest where it covers no other piece and no
// outline: here another piece lies just where the push would leave it.
TEST_F(LetterPlacementCheckTest, APushedPieceComesToRestClearOfTheOtherPieces) {
    const Vec3 above = target(0)->position() + Vec3{0, 330, 0};
    dragTo(2, above);
    steps(60);
    drop(1, 0);
    steps(120);
    ASSERT_FALSE(ctrl(1).isCatched);
    const engine::Rect pushed = engine::ui::screenRect(*piece(1));
    EXPECT_TRUE(apart(pushed, engine::ui::screenRect(*piece(2)))) << "on the other piece";
    EXPECT_TRUE(apart(pushed, engine::ui::screenRect(*piece(0)))) << "on the letter";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(apart(pushed, engine::ui::screenRect(*target(i)))) << "on outline " << i;
    EXPECT_EQ(trace.starting("vibrate").size(), 1u) << "one wrong answer";
}

// Dropped low on a wrong outline, the push alone would leave the piece lying over that outline's
// top, hiding the shape the child is looking for: it goes on until it covers no outline at all.
TEST_F(LetterPlacementCheckTest, APushTooShortToLeaveTheOutlineGoesOnUntilClearOfIt) {
    const engine::Rect outline = engine::ui::screenRect(*target(0));
    dragTo(1, target(0)->position() - Vec3{0, outline.h * 0.4f, 0});
    steps(120);
    ASSERT_FALSE(ctrl(1).isCatched);
    ASSERT_EQ(trace.starting("vibrate").size(), 1u) << "judged wrong on the letter's outline";
    const engine::Rect pushed = engine::ui::screenRect(*piece(1));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(apart(pushed, engine::ui::screenRect(*target(i)))) << "on outline " << i;
    EXPECT_TRUE(apart(pushed, engine::ui::screenRect(*piece(0)))) << "on the letter";
}

TEST_F(LetterPlacementCheckTest, APieceStillHeldOrNeverDraggedIsNotJudged) {
    // Held over its own target: not caught until the finger lets go.
    dragTo(0, target(0)->position(), /*release=*/false);
    steps(10);
    EXPECT_FALSE(ctrl(0).isCatched);
    engine::PointerEvent up;
    drag(0).onEndDrag(up);
    steps(3);
    EXPECT_TRUE(ctrl(0).isCatched);
}

TEST_F(LetterPlacementCheckTest, OneWrongMoveCountsPerDragAndARightOneClearsTheCount) {
    // One drag across two wrong targets counts once.
    drop(1, 0);
    steps(2);
    drag(1).newPos = target(2)->position();
    piece(1)->setPosition(target(2)->position());
    steps(2);
    EXPECT_EQ(fm().wrongCount, 1);
    steps(30);
    drop(2, 0);
    steps(30);
    EXPECT_EQ(fm().wrongCount, 2);
    drop(0, 0);
    steps(3);
    EXPECT_EQ(fm().wrongCount, 0);
}

TEST_F(LetterPlacementCheckTest, TheThirdWrongDragAsksForAWrongAnswerAndStartsTheCountAgain) {
    for (int k = 0; k < 3; ++k) {
        drop(1, 0);
        steps(30);
    }
    // No characters are authored here: the request is logged and the count starts again.
    EXPECT_EQ(fm().wrongCount, 0);
}

TEST_F(LetterPlacementCheckTest, TheLastPieceCompletesTheLessonOnceAndTheCompletionStepFollows) {
    drop(0, 0);
    drop(1, 1);
    steps(3);
    EXPECT_FALSE(progress().complete);
    EXPECT_EQ(sent("dragging_completed"), 0);
    drop(2, 2);
    steps(3);
    EXPECT_TRUE(progress().complete);
    EXPECT_EQ(sent("dragging_started"), 1);
    EXPECT_EQ(sent("dragging_completed"), 1);
    run(4);  // the target's short sound, then the completion step
    EXPECT_TRUE(progress().completionRun);
    EXPECT_EQ(sent("dragging_completed"), 1);
    EXPECT_TRUE(lesson().winPaticlesPrefab->activeSelf());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(target(i)->getComponent<engine::Image>()->enabled());
        EXPECT_TRUE(piece(i)->getComponent<PieceAnimation>()->_isPlaying);
    }
    EXPECT_FALSE(trace.starting("play \"sfx/complete\"").empty());
}

TEST_F(LetterPlacementCheckTest, TheSpaceKeyRunsTheCompletionStepOnce) {
    engine::eventSystem().keyDown(engine::Key::Space);
    frame();
    engine::eventSystem().keyUp(engine::Key::Space);
    frame();
    EXPECT_TRUE(progress().completionRun);
    EXPECT_EQ(trace.starting("play \"sfx/complete\"").size(), 1u);
}

struct SafeCase {
    const char* name;
    engine::Vec2 size;
    int x, y, w, h;
    engine::Vec2 min, max;
};

struct LetterSafeRangeTest : ::testing::TestWithParam<SafeCase> {};

TEST_P(LetterSafeRangeTest, KeepsTheCentreHalfAPieceInsideTheSafeAreaAndAboveTheBottom) {
    const SafeCase& c = GetParam();
    engine::Vec2 min, max;
    PieceDrag::SafeRange(c.size, float(c.x), float(c.y), float(c.w), float(c.h), min, max);
    EXPECT_FLOAT_EQ(min.x, c.min.x);
    EXPECT_FLOAT_EQ(min.y, c.min.y);
    EXPECT_FLOAT_EQ(max.x, c.max.x);
    EXPECT_FLOAT_EQ(max.y, c.max.y);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LetterSafeRangeTest,
    ::testing::Values(
        SafeCase{"full_screen", {200, 100}, 0, 0, 1920, 1080, {100, 50}, {1820, 1030}},
        // A notch on the left and a bar at the bottom: the bottom bound stays the screen's.
        SafeCase{"notched", {200, 100}, 80, 60, 1760, 1000, {180, 50}, {1740, 1010}}),
    [](const auto& info) { return std::string(info.param.name); });

// A piece let go anywhere comes to rest inside the play area, clear of the lesson's controls (it
// never covers the arrows, the way home or restart, whose taps it would take) and inside the
// scene's picture, on a landscape screen, a wide phone and an upright phone alike.
struct PlayAreaCase {
    const char* name;
    int width, height;
};

struct LetterPlayAreaTest : AlphabetLessonTest, ::testing::WithParamInterface<PlayAreaCase> {
    void SetUp() override {
        engine::Screen::set(GetParam().width, GetParam().height, 160);
        open(CT::CapitalABCD, "B");
        swept();
    }
};

bool inside(const engine::Rect& a, const engine::Rect& b) {
    return a.min().x >= b.min().x - 1 && a.min().y >= b.min().y - 1 && a.max().x <= b.max().x + 1 &&
           a.max().y <= b.max().y + 1;
}

TEST_P(LetterPlayAreaTest, ADraggedPieceComesToRestClearOfTheControlsInTheScene) {
    const float w = float(GetParam().width), h = float(GetParam().height);
    const Vec3 targets[] = {{-500, h + 3000, 0},  {w + 3000, h + 3000, 0}, {-500, -3000, 0},
                            {w + 3000, -3000, 0}, {w - 20, h / 2, 0},      {20, h / 2, 0}};
    Object* scenery = engine::world().find("CanvasUi/Background");
    ASSERT_NE(scenery, nullptr);
    const engine::Rect picture = engine::ui::screenRect(*scenery);
    for (const Vec3& at : targets) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        dragTo(1, at);
        steps(80);
        const engine::Rect shown = engine::ui::screenRect(*piece(1));
        EXPECT_TRUE(inside(shown, picture));
        for (const char* control : {"NextButton", "PrevButton", "BackButton", "RestartButton"})
            if (Object* c = engine::world().find(control); c && c->activeInHierarchy())
                EXPECT_TRUE(apart(shown, engine::ui::screenRect(*c))) << control;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LetterPlayAreaTest,
                         ::testing::Values(PlayAreaCase{"landscape", 1920, 1080},
                                           PlayAreaCase{"wide_phone", 2400, 1080},
                                           PlayAreaCase{"upright_phone", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
