// The home screen's decoration: the category buttons' riders, the drifting clouds, and the
// component that holds the global time scale.
#include <gtest/gtest.h>

#include <set>

#include "home/bg_movement.h"
#include "home/train_stop.h"
#include "home_fixture.h"

using namespace hometest;
using engine::Object;

namespace {

// Checks three independent decorations on hand-made objects: a figure that cheers or reacts to
// taps and then idles again, a cloud image that scrolls by its texture rectangle, and a component
// that keeps writing the global time scale. RiderTest gives the figure a small rig and leaves it
// idling after one frame; its tests then trigger animations and measure the way back to idle on
// the simulated clock.
struct RiderTest : HomeTest {
    CharacterAnimation* rider = nullptr;
    engine::SkeletonGraphic* figure = nullptr;
    RiderTest() {
        engine::Rig rig =
            engine::makeRig(engine::Json::parse(R"({"bones": [{"name": "root"}], "slots": [],
                "animations": {"Idle": {"duration": 1}, "Cheer": {"duration": 1},
                               "Tap1": {"duration": 1}, "Tap2": {"duration": 1}, "Tap3": {"duration": 1}}})"),
                            "test/rider-alone");
        Object* o = rectObject("Rider", canvas, {}, {100, 100});
        figure = o->addComponent<engine::SkeletonGraphic>();
        figure->initialize(rig);
        rider = o->addComponent<CharacterAnimation>();
        rider->allanimationsArr = {"Idle", "Cheer"};
        rider->playrandomanimationsArr = {"Tap1", "Tap2", "Tap3"};
        // Twice the length of any animation in the rig, so the return to idle can be told apart
        // from the end of a single pass.
        rider->_emotionsAnimationTime = 2;
        frame();
    }
    std::string playing() const { return figure->currentAnimation(); }
    // Seconds from now until the rider is idle again.
    double untilIdle(double limit = 10) {
        // The limit keeps a rider that never idles from hanging the test; the result is then about
        // 10 s and fails the caller's comparison.
        const double t0 = now();
        while (playing() != "Idle" && now() < t0 + limit) frame();
        return now() - t0;
    }
};

TEST_F(RiderTest, IdlesFromTheStartAndLoopsTheIdle) {
    // The test never sets this field; the rider finds the figure on its own object.
    EXPECT_EQ(rider->skeletongraphics.get(), figure);
    EXPECT_EQ(playing(), "Idle");
    EXPECT_EQ(figure->startingAnimation, "Idle");
    EXPECT_TRUE(figure->current()->loop);
}

// Whatever the order of cheers and taps, the rider idles again `_emotionsAnimationTime` after the
// last of them.
TEST_F(RiderTest, TheLastCheerOrTapDecidesWhenTheRiderIdlesAgain) {
    struct Case {
        const char* what;
        bool firstIsCheer;
    };
    for (const Case& c : {Case{"two taps", false}, Case{"a tap during a cheer", true}}) {
        if (c.firstIsCheer)
            rider->PlayAnimationOfCharacterWhenTrainComeOnScreen();
        else
            rider->OnClickRandomOnCharacter();
        if (c.firstIsCheer)
            EXPECT_EQ(playing(), "Cheer") << c.what;
        else
            EXPECT_EQ(playing().rfind("Tap", 0), 0u) << c.what;
        EXPECT_TRUE(figure->current()->loop) << c.what;
        run(1);
        rider->OnClickRandomOnCharacter();
        EXPECT_EQ(playing().rfind("Tap", 0), 0u) << c.what << ": " << playing();
        EXPECT_EQ(figure->startingAnimation, playing()) << c.what;
        // On a clock starting at the first action, its timer would end at 2 s and the second one's
        // at 3 s. At 2.5 s the rider must still be busy, with 0.5 s left, give or take a frame and
        // a half.
        run(1.5);
        EXPECT_NE(playing(), "Idle")
            << c.what << ": the first one's timer does not cut the second short";
        EXPECT_NEAR(untilIdle(), 0.5, 1.5 / 60) << c.what;
        run(3);
        EXPECT_EQ(playing(), "Idle") << c.what;
    }
}

TEST_F(RiderTest, TapsPickFromTheWholeListAndACheerPlaysTheSecondAnimation) {
    std::set<std::string> seen;
    // No time passes between these taps, so a tap must be taken while another animation runs.
    // Sixty draws make it practically impossible for an even choice to miss one of three names.
    for (int i = 0; i < 60; ++i) {
        rider->OnClickRandomOnCharacter();
        seen.insert(playing());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Tap1", "Tap2", "Tap3"}));
    rider->PlayAnimationOfCharacterWhenTrainComeOnScreen();
    EXPECT_EQ(playing(), "Cheer");
    // The taps just before left their own timers behind, yet the cheer still gets its full 2 s.
    EXPECT_NEAR(untilIdle(), 2, 1.5 / 60);
}

TEST_F(HomeTest, TheCloudsMoveByAFixedStepEveryFrameWhateverTheFrameTime) {
    Object* o = rectObject("Clouds", canvas, {}, {1920, 400});
    auto* clouds = o->addComponent<engine::RawImage>();
    // Every value differs from what the component writes, so the checks for y 0 and size 1 by 1
    // can't pass by accident.
    clouds->uvRect = {0.25f, 0.5f, 2, 3};
    auto* drift = o->addComponent<Bgmovement>();
    drift->_cloudRawImage = clouds;
    drift->_constantSpeedForCloud = 0.002f;
    drift->_multiplayerForCloud = 1.5f;
    frame();
    // One step is 0.002 times 1.5, or 0.003, taken off x.
    EXPECT_FLOAT_EQ(clouds->uvRect.x, 0.25f - 0.003f);
    EXPECT_EQ(clouds->uvRect.y, 0);
    EXPECT_EQ(clouds->uvRect.w, 1);
    EXPECT_EQ(clouds->uvRect.h, 1);
    frames(10, 1.0 / 60);
    // These frames last three times as long but must move the clouds no further: 21 steps in all
    // give 0.25 - 0.063 = 0.187.
    frames(10, 1.0 / 20);
    EXPECT_NEAR(clouds->uvRect.x, 0.25f - 21 * 0.003f, 1e-5);
}

TEST_F(HomeTest, TrainStopHoldsTheGlobalTimeScale) {
    auto* hold = Object::create("Hold")->addComponent<TrainStop>();
    hold->timeScall = 0.5f;
    frame();
    EXPECT_EQ(engine::gameTime().timeScale(), 0.5);
    engine::gameTime().setTimeScale(1);
    frame();
    EXPECT_EQ(engine::gameTime().timeScale(), 0.5) << "set again every frame";
    // One line from each of the two frames.
    EXPECT_EQ(count("timescale 0.5"), 2);
}

}  // namespace
