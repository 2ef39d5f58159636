// The exit slider of every lesson scene, as the real content builds it: the slide that leaves a
// lesson, the glide back, the darkness, the cave and the wheels, and the analytics of leaving.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/sdl_images.h"
#include "engine/render/screenshot.h"
#include "exit_fixture.h"
#include "shell/input_manager.h"

using namespace exittest;

namespace {

// The template is a lesson scene's exit slider: it loads cleanly and has the parts the slider's
// component takes by position.
TEST_F(ExitTest, TheContentHasEveryPartInPlace) {
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(contentErrors, 0);
    engine::Slider& s = sliderComponent();
    EXPECT_EQ(s.minValue, 0);
    EXPECT_EQ(s.maxValue, 255);
    Object* sl = slider->find("ExitPanel/Slider");
    ASSERT_EQ(sl->childCount(), 3);
    EXPECT_NE(sl->child(0)->getComponent<engine::Image>(), nullptr) << "the track";
    EXPECT_EQ(close->engineObj.get(), handle());
    EXPECT_EQ(handle()->name(), "ExitSliderHandle");
    ASSERT_EQ(close->wheelsArr.size(), 3u);
    for (auto& w : close->wheelsArr) EXPECT_NE(w->name().find("Wheel"), std::string::npos);
    EXPECT_EQ(handle()->child(handle()->childCount() - 1)->name(), "Smoke");
    // At rest: the engine small, track and caves invisible, no darkness.
    EXPECT_FLOAT_EQ(handle()->localScale().x, close->_engineScale.x);
    EXPECT_EQ(image("ExitPanel/Slider/Background").color.a, 0);
    EXPECT_EQ(caveAlpha(1), 0);
    EXPECT_EQ(caveAlpha(2), 0);
    EXPECT_FALSE(backdropShown());
    EXPECT_TRUE(close->_isStatusExit);
}

struct ReleaseCase {
    float value;
};
class ExitRelease : public ExitTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Released short of 190, the engine glides back to 0, shrinks, and the darkness, track and caves
// go; the lesson stays.
TEST_P(ExitRelease, ReleasedShortOfTheExitGlidesBack) {
    press();
    EXPECT_TRUE(close->_isStatusSlider);
    EXPECT_TRUE(backdropShown());
    slideTo(GetParam().value);
    EXPECT_NEAR(value(), GetParam().value, 0.5f);
    frames(30);
    release();
    EXPECT_FALSE(close->_isStatusSlider);
    EXPECT_FALSE(backdropShown());
    run(0.3);
    EXPECT_NEAR(handle()->localScale().x, close->_engineScale.x, 1e-4);
    EXPECT_NEAR(image("ExitPanel/Slider/Background").color.a, 0, 1e-4);
    EXPECT_NEAR(caveAlpha(1), 0, 1e-4);
    EXPECT_NEAR(caveAlpha(2), 0, 1e-4);
    run(1.5);
    EXPECT_LT(value(), 1);
    EXPECT_FALSE(close->_isSliderTouch);
    EXPECT_EQ(events("back_clicked"), 0);
    EXPECT_TRUE(trace.starting("screen ").empty());
}

INSTANTIATE_TEST_SUITE_P(LessonExit, ExitRelease,
                         ::testing::Values(ReleaseCase{189}, ReleaseCase{60}));

struct LeaveCase {
    Category::CategoryType category;
    std::string item;
    bool finished;  // the word or task was complete
};
class ExitLeave : public ExitTest, public ::testing::WithParamInterface<LeaveCase> {};

// Past 190 the lesson is left once, however long the engine stays up there and even if it slides
// back and up again; "dragging_cancelled" only when the task was not finished.
TEST_P(ExitLeave, PastTheExitTheLessonIsLeftOnce) {
    const LeaveCase& c = GetParam();
    Category::categorytype = c.category;
    LevelScreenEvent::loadObject = c.item;
    progress().complete = c.finished;

    press();
    slideTo(200);
    EXPECT_EQ(events("back_clicked"), 1);
    slideTo(255);
    frames(20);
    slideTo(120);
    slideTo(255);
    release();
    run(1);
    EXPECT_EQ(events("back_clicked"), 1);
    EXPECT_EQ(trace.starting("event evnt_back_clicked ").at(0).line,
              "event evnt_back_clicked type=\"user_actions\" detail=\"" + c.item + "/back_click\"");
    ASSERT_EQ(trace.starting("screen ").size(), 1u);
    EXPECT_EQ(trace.starting("screen ").at(0).line.rfind("screen \"Home Screen\"", 0), 0u);
    if (c.finished) {
        EXPECT_EQ(events("dragging_cancelled"), 0);
    } else {
        ASSERT_EQ(events("dragging_cancelled"), 1);
        EXPECT_EQ(
            trace.starting("event evnt_dragging_cancelled ").at(0).line,
            "event evnt_dragging_cancelled type=\"user_actions\" detail=\"dragging_cancelled/" +
                c.item + "\"");
    }
    EXPECT_FALSE(close->_isStatusExit);
}

INSTANTIATE_TEST_SUITE_P(LessonExit, ExitLeave,
                         ::testing::Values(LeaveCase{Category::CategoryType::words, "APPLE", false},
                                           LeaveCase{Category::CategoryType::words, "APPLE", true},
                                           LeaveCase{Category::CategoryType::Fruit, "MANGO", false},
                                           LeaveCase{Category::CategoryType::CapitalABCD, "B",
                                                     false},
                                           LeaveCase{Category::CategoryType::numbers, "12", true}));

// Within 2 s of a lesson step the input gate is closed and the lesson cannot be left. The slide
// past the mark then logs nothing, and the slider is not used up: held on past the mark, it leaves
// as soon as the gate opens; let go, a later slide leaves.
TEST_F(ExitTest, PastTheMarkWhileLeavingIsBlockedTheExitWaitsForTheGate) {
    for (bool holdOn : {true, false}) {
        SCOPED_TRACE(holdOn ? "held on past the mark" : "let go and slid again");
        Object* gateObj = Object::create("Gate");
        auto* gate = gateObj->addComponent<InputManager>();
        ASSERT_EQ(InputManager::instance.get(), gate);
        trace.lines.clear();
        gate->DelayInput(2);  // a lesson step
        press();
        slideTo(255);
        frames(20);
        EXPECT_EQ(events("back_clicked"), 0);
        EXPECT_TRUE(trace.starting("screen ").empty());
        EXPECT_TRUE(close->_isStatusExit);
        if (!holdOn) {
            release();
            run(1);
        }
        while (!gate->isCanInput() && now() < 30) frame();
        if (!holdOn) {
            frame();
            EXPECT_EQ(events("back_clicked"), 0) << "nothing happens until the next slide";
            press();
            slideTo(255);
        }
        frame();
        EXPECT_EQ(events("back_clicked"), 1);
        EXPECT_EQ(trace.starting("screen ").size(), 1u);
        EXPECT_FALSE(close->_isStatusExit);
        release();
        run(1);
        // The next round starts from a fresh slider.
        close->_isStatusExit = true;
        Object::destroyImmediate(gateObj);
    }
}

// While held, darkness follows the value; the caves are fully visible from half way (127.5 of
// 0..255), where the cave's front appears, and stay so while held even when the engine slides back.
TEST_F(ExitTest, CavesAndDarknessFollowTheHeldEngine) {
    engine::Slider& s = sliderComponent();
    press();
    EXPECT_FALSE(caveFrontShown()) << "the press hides the cave's front";
    s.setValue(63.75f);
    frame();
    EXPECT_NEAR(caveAlpha(1), 0.5f, 1e-4);
    EXPECT_NEAR(caveAlpha(2), 0.5f, 1e-4);
    EXPECT_NEAR(image("BlackBG").color.a, 0.25f, 1e-4);
    EXPECT_FALSE(caveFrontShown());

    s.setValue(127.4f);
    frame();
    EXPECT_FALSE(caveFrontShown());
    EXPECT_LT(caveAlpha(1), 1);
    s.setValue(127.5f);
    frame();
    EXPECT_TRUE(caveFrontShown());
    EXPECT_FLOAT_EQ(caveAlpha(1), 1);
    EXPECT_FLOAT_EQ(caveAlpha(2), 1);

    s.setValue(40);
    frame();
    EXPECT_FALSE(caveFrontShown());
    EXPECT_FLOAT_EQ(caveAlpha(1), 1) << "still fully visible while held";
    EXPECT_FLOAT_EQ(caveAlpha(2), 1);
    EXPECT_NEAR(image("BlackBG").color.a, 40 / 255.0f, 1e-4);
    run(0.25);
    EXPECT_FLOAT_EQ(caveAlpha(1), 1);
    EXPECT_NEAR(image("ExitPanel/Slider/Background").color.a, 1, 1e-4) << "the track faded in";
    EXPECT_FLOAT_EQ(handle()->localScale().x, 1) << "the engine grew";

    release();
    run(0.3);
    EXPECT_NEAR(caveAlpha(1), 0, 1e-4);
    EXPECT_NEAR(caveAlpha(2), 0, 1e-4);
    EXPECT_EQ(events("back_clicked"), 0);
}

// The app going to the background while the slider is held releases it: a resumed app never finds
// it held, and it glides back without leaving.
TEST_F(ExitTest, PausingTheAppWhileHeldReleasesTheSlider) {
    press();
    slideTo(150);
    world->setPaused(true);
    EXPECT_FALSE(close->_isStatusSlider);
    EXPECT_FALSE(backdropShown());
    run(2);
    world->setPaused(false);
    frame();
    EXPECT_LT(value(), 1);
    EXPECT_FALSE(close->_isStatusSlider);
    EXPECT_EQ(events("back_clicked"), 0);

    // Pausing with nothing held changes nothing.
    world->setPaused(true);
    world->setPaused(false);
    EXPECT_FALSE(backdropShown());
}

// The wheels roll with the engine's travel: every wheel by _multiPlayer degrees per unit, the big
// third one by _slowValueWheels; standing still they do not turn.
TEST_F(ExitTest, TheWheelsRollWithTheEngine) {
    press();
    frames(15);  // the growth settles; the engine stands
    EXPECT_TRUE(close->_isTrainStop);
    float startX = handle()->position().x;
    float start[3];
    for (int i = 0; i < 3; ++i) start[i] = close->wheelsArr[size_t(i)]->localEuler().z;
    slideTo(150, 30);
    float travel = handle()->position().x - startX;
    ASSERT_GT(travel, 100);
    EXPECT_FALSE(close->_isTrainStop);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(close->wheelsArr[size_t(i)]->localEuler().z - start[i],
                    -close->_multiPlayer * travel, 0.5f);
    EXPECT_NEAR(close->wheelsArr[2]->localEuler().z - start[2], -close->_slowValueWheels * travel,
                0.5f);
    frame();
    EXPECT_TRUE(close->_isTrainStop);
}

// Held half way the slider is drawn over a darkened lesson: the track, the engine on it and the
// whole cave. Set WAGON_EXIT_PNG to keep the picture and look at it.
TEST_F(ExitTest, HeldHalfWayItIsDrawnOverADarkenedLesson) {
    press();
    sliderComponent().setValue(127.5f);
    run(0.3);
    engine::render::FrameImage img;
    ASSERT_TRUE(engine::render::captureFrame(img));
    engine::Color corner = img.at(1900, 20);
    EXPECT_NEAR(corner.r, 0.7f * 0.5f, 0.03f) << "the lesson half dark";
    EXPECT_NEAR(corner.b, 1.0f * 0.5f, 0.03f);
    // The engine's centre, on the track half way along.
    Vec2 engineAt = engine::ui::screenRect(*handle()).center();
    engine::Color body = img.at(int(engineAt.x + 6), int(engineAt.y - 12));  // the boiler
    EXPECT_GT(std::max({body.r, body.g, body.b}) - std::min({body.r, body.g, body.b}), 0.3f)
        << "a painted engine";
    if (const char* out = std::getenv("WAGON_EXIT_PNG")) {
        EXPECT_TRUE(engine::render::saveScreenshot(out));
    }
}

}  // namespace
