// The circle transition: end scales, eases, a reverse started mid-way, the loading indicator.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/motion/ease.h"
#include "shell/transition_effect.h"
#include "shell_fixture.h"

using engine::Object;

namespace {

// Drives TransitionEffect with three circles and checks the scales it gives them as simulated time
// passes. A cover grows circle i to i + 3 in x and y over transitionTime, ending with z at 0, and
// a reverse brings it back to zero. The tests start these through the Play methods and then step
// time with run() or frame(), because the scales move with the frames. State carries over between
// the calls inside a test, so what a later call does depends on how far the earlier one got.
struct TransitionTest : ShellTest {
    TransitionEffect* fx = nullptr;
    std::vector<Object*> circles;
    Object* loading = nullptr;

    // The component is added before its fields are filled, so circlesArr, transitionTime and
    // loadingObj have to be set here, ahead of the first Play call.
    TransitionTest() {
        stage();
        Object* root = Object::create("Transition");
        for (int i = 0; i < 3; ++i) {
            Object* c = Object::create("Circle" + std::to_string(i), root);
            c->setLocalScale({0, 0, 0});
            circles.push_back(c);
        }
        loading = Object::create("Loading", root);
        loading->setActive(false);
        fx = root->addComponent<TransitionEffect>();
        for (Object* c : circles) fx->circlesArr.emplace_back(c);
        fx->transitionTime = 0.5f;
        fx->loadingObj = loading;
    }
    float scaleOf(int i) const { return circles[i]->localScale().x; }
};

TEST_F(TransitionTest, ACoverGrowsCircleIToIPlusThreeWithAQuadraticEaseIn) {
    EXPECT_EQ(TransitionEffect::instance.get(), fx);
    fx->PlayEffectsTransition();
    run(0.25);
    for (int i = 0; i < 3; ++i) {
        // Half the time, a quarter of the way: slow start.
        EXPECT_NEAR(scaleOf(i), (i + 3) * engine::ease::evaluate(engine::Ease::InQuad, 0.5f), 0.15f)
            << i;
        // At half time a linear tween would put circle 2 at 2.5, while the quadratic ease in gives
        // 5 * 0.25 = 1.25.
        EXPECT_LT(scaleOf(i), (i + 3) * 0.5f) << i;
    }
    run(0.3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(circles[i]->localScale(), engine::Vec3(i + 3.0f, i + 3.0f, 0)) << i;
    }
    EXPECT_FALSE(loading->activeSelf()) << "a plain cover leaves the indicator alone";
}

TEST_F(TransitionTest, AnUncoverShrinksToNothingWithAQuadraticEaseOut) {
    fx->PlayEffectsTransition();
    run(0.6);
    fx->PlayEffectsTransitionReverse();
    run(0.25);
    // An ease out has done three quarters of the way at half time: circle 2 falls from 5 to about
    // 1.25, below the 2.5 of a linear tween.
    for (int i = 0; i < 3; ++i) EXPECT_LT(scaleOf(i), (i + 3) * 0.5f) << "fast start: " << i;
    run(0.3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(circles[i]->localScale(), engine::Vec3(0, 0, 0)) << i;
}

TEST_F(TransitionTest, AReverseStartedMidWayShrinksFromThePresentScale) {
    fx->PlayEffectsTransition();
    run(0.3);
    std::vector<float> at;
    for (int i = 0; i < 3; ++i) at.push_back(scaleOf(i));
    // At 0.3 of 0.5 s the ease has covered 0.6 * 0.6 = 0.36 of the way, about 1.08 for circle 0
    // and 1.8 for circle 2, so the cover is well under way but not finished.
    ASSERT_GT(at[0], 0.5f);
    ASSERT_LT(at[2], 5.0f);
    fx->PlayEffectsTransitionReverse();
    // The reverse takes the scale the circle has when it first steps (the cover has just moved it
    // once more in that frame) and from then on, started last, sets it every frame: never growing.
    frame();
    std::vector<float> last;
    for (int i = 0; i < 3; ++i) {
        last.push_back(scaleOf(i));
        EXPECT_GE(last[i], at[i]) << i;
        EXPECT_LE(last[i], at[i] * 1.1f)
            << "shrinks from where it was, not from the end scale: " << i;
    }
    for (int f = 0; f < 35; ++f) {
        frame();
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(scaleOf(i), last[i]) << "frame " << f << " circle " << i;
            last[i] = scaleOf(i);
        }
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scaleOf(i), 0.0f) << i;
}

TEST_F(TransitionTest, ACoverOverACoveredScreenSnapsToZeroFirst) {
    fx->PlayEffectsTransition();
    run(0.6);
    fx->PlayEffectsTransition();
    // No frame has run since the call, so the reset to zero has to happen inside
    // PlayEffectsTransition itself.
    EXPECT_EQ(circles[2]->localScale(), engine::Vec3(0, 0, 0));
    run(0.6);
    EXPECT_EQ(circles[2]->localScale(), engine::Vec3(5, 5, 0));
}

TEST_F(TransitionTest, ACoverOverARunningTransitionStartsFromZeroAndTheNewOneWins) {
    for (bool reverseFirst : {false, true}) {
        fx->PlayEffectsTransition();
        run(reverseFirst ? 0.6 : 0.3);
        if (reverseFirst) {
            fx->PlayEffectsTransitionReverse();
            run(0.1);
        }
        fx->PlayEffectsTransition();  // the earlier tween is still running
        run(1.0 / 60);
        // The new cover gives almost nothing after one frame, whereas the earlier cover would
        // stand near 2 here.
        EXPECT_LT(scaleOf(2), 0.1f)
            << "the screen opens for a moment; reverse first: " << reverseFirst;
        // Long enough for the earlier reverse to end as well; had it won, the circle would be at
        // 0.
        run(0.6);
        EXPECT_EQ(circles[2]->localScale(), engine::Vec3(5, 5, 0)) << reverseFirst;
    }
}

TEST_F(TransitionTest, TheLoadingIndicatorComesOnWhenCoveredAndStaysOn) {
    fx->PlayEffectsTransitionWithLoadObject();
    run(0.4);
    EXPECT_FALSE(loading->activeSelf()) << "not before the screen is covered";
    run(0.15);
    EXPECT_TRUE(loading->activeSelf());
    fx->PlayEffectsTransitionReverse();
    run(0.6);
    EXPECT_TRUE(loading->activeSelf()) << "the uncover does not touch it";
    fx->PlayEffectsTransitionWithLoadObject();  // already visible: stays visible
    run(0.6);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(scaleOf(0), 3.0f);
}

TEST_F(TransitionTest, TheFirstTransitionStaysRegistered) {
    // Created after fx, so it must not take over instance.
    auto* second = Object::create("Other")->addComponent<TransitionEffect>();
    EXPECT_NE(TransitionEffect::instance.get(), second);
    EXPECT_EQ(TransitionEffect::instance.get(), fx);
}

}  // namespace
