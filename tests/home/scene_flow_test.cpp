// The persistent controller's scene flow: leaving a lesson for the home screen, replacing every
// scene with a minimum load time, and the delayed uncover of the lessons' resets.
#include <gtest/gtest.h>

#include "home_fixture.h"
#include "shell/game_controller.h"
#include "shell/records.h"

using namespace hometest;
using engine::Object;

namespace {

// The controller is persistent because a single-mode load replaces the scenes it would otherwise
// belong to, and its routine must outlive that. The splash counts as done from the start, since
// the category-button train waits for that flag before it drives in and opens input.
struct SceneFlowTest : SwitcherTest {
    GameController* gc = nullptr;
    SceneFlowTest() {
        gc = Object::create("GameController")->addComponent<GameController>();
        gc->setEnabled(false);  // the splash start-up is not under test; its routines still run
        gc->isFlashScreenDone = true;
        Object::dontDestroyOnLoad(gc->gameObject());
    }
};

TEST_F(SceneFlowTest, LeavingALessonShowsTheHomeRestartsTheTrainSoundsAndThenOpensInput) {
    build();
    arrive(3);
    centre(trains[3], carOf(trains[3], 2));
    tap(carOf(trains[3], 2));
    while (!has("scene active PlayScreen") && now() < 10) frame();
    ASSERT_FALSE(canvas->activeSelf());
    // This and the next line set up a state the unload must undo: a holder to be cleared and a
    // disabled sound player to be switched back on. Without them the later checks would pass even
    // if nothing happened.
    gc->spellDataHolder = std::make_shared<SpellDataHolder>();
    buttons->trainAudioSource->setEnabled(false);
    ASSERT_FALSE(trains[3]->trainAudioSource->isPlaying());
    run(1);
    // The start of the lesson has filled the trace too; clearing it makes the first times and
    // positions found below belong to the way back.
    trace.lines.clear();

    const double t0 = now();
    gc->SceneUnLoad("PlayScreen");
    EXPECT_FALSE(gate->isCanInput());
    frame();
    EXPECT_GT(circles[0]->localScale().x, 0) << "covering";
    // With the frame before it, this reaches about 0.917 s, still short of the full second.
    run(0.9);
    EXPECT_EQ(countStarting("scene unload"), 0) << "the cover gets a second first";
    EXPECT_FALSE(canvas->activeSelf());
    while (!has("scene unload PlayScreen") && now() < t0 + 3) frame();
    EXPECT_NEAR(trace.firstTime("scene unload PlayScreen") - t0, 1.0, 1.5 / 60);

    EXPECT_TRUE(camera->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_EQ(gc->spellDataHolder, nullptr);
    EXPECT_TRUE(buttons->trainAudioSource->enabled()) << "re-enabled";
    EXPECT_TRUE(buttons->trainAudioSource->isPlaying());
    EXPECT_TRUE(trains[3]->trainAudioSource->isPlaying());
    EXPECT_TRUE(gate->isCanInput());
    // Final states cannot show order, so positions in the trace do: unload, then the train's
    // sound, then the gate.
    const int unload = indexOf("scene unload PlayScreen");
    EXPECT_GT(indexOf("play \"sfx/Run_Train3\""), unload);
    EXPECT_GT(indexOf("gate open"), unload) << "input opens only after the unload has started";
    EXPECT_GT(indexOf("gate open"), indexOf("play \"sfx/Run_Train3\""));

    frame();
    EXPECT_EQ(world->scenes().getSceneByName("PlayScreen"), nullptr);
    // The uncover has begun: the circles shrink from here on.
    const float s = circles[2]->localScale().x;
    run(0.2);
    EXPECT_LT(circles[2]->localScale().x, s);
    EXPECT_EQ(LevelScreenEvent::loadObject, "XRAY") << "the selection stays";
    EXPECT_EQ(context->trainScroll.get(), trains[3]);
}

// A scene that loads at once is still held until 0.166 s after the load began.
TEST_F(SceneFlowTest, LoadSceneWaitsAtLeastOneSixthOfASecondBeforeActivating) {
    scenes["ParentPage"] = [](engine::Scene&) {};
    // The circles are read after Stage has been replaced, so the effects object must survive the
    // single-mode load.
    Object::dontDestroyOnLoad(fx->gameObject());
    frame();
    trace.lines.clear();
    const double t0 = now();
    gc->LoadScene("ParentPage");
    EXPECT_TRUE(has("scene load ParentPage single"));
    frame();
    EXPECT_GT(circles[0]->localScale().x, 0) << "covering";
    while (!has("sound SettingClick") && now() < t0 + 2) frame();
    const double released = trace.firstTime("sound SettingClick") - t0;
    // At 60 frames a second, nine frames give 0.15 s, too early; the tenth, at about 0.1667 s, is
    // the first that may release the scene.
    EXPECT_GE(released, 0.166 - 1e-9);
    EXPECT_LT(released, 0.166 + 1.5 / 60);
    EXPECT_EQ(countStarting("scene active ParentPage"), 0) << "activation comes on the next frame";
    EXPECT_NEAR(gc->_timeTemp, t0, 1e-6);
    frame();
    EXPECT_TRUE(has("scene active ParentPage"));
    EXPECT_EQ(world->scenes().getSceneByName("Stage"), nullptr)
        << "single mode replaced the others";
    run(kT + 0.05);
    EXPECT_EQ(circles[2]->localScale().x, 5);
}

TEST_F(SceneFlowTest, LoadSceneOfAMissingSceneUncoversAndSaysSo) {
    Object::dontDestroyOnLoad(fx->gameObject());
    frame();
    engine::clearLogHistory();
    gc->LoadScene("Nowhere");
    run(0.5);
    // This sound marks the release of a loaded scene, so its absence shows that step was not
    // reached.
    EXPECT_EQ(countStarting("sound SettingClick"), 0);
    bool reported = false;
    for (auto& l : engine::logHistory())
        reported |= l.find("\"Nowhere\" could not be loaded") != std::string::npos;
    EXPECT_TRUE(reported);
    run(kT);
    for (Object* c : circles) EXPECT_EQ(c->localScale().x, 0);
}

TEST_F(SceneFlowTest, PlayFadeOutAfterTimeUncoversAfterTheGivenTime) {
    fx->PlayEffectsTransition();
    run(kT + 0.05);
    // The loop below detects the first shrinking frame by the scale leaving exactly 3, so the
    // cover must be complete first.
    ASSERT_EQ(circles[0]->localScale().x, 3);
    const double t0 = now();
    gc->PlayFadeOutAfterTime(0.15f);
    while (circles[0]->localScale().x == 3 && now() < t0 + 1) frame();
    // 0.15 s is nine frames and the change shows one frame later, so about 0.1667 s is expected,
    // give or take one and a half frames.
    EXPECT_NEAR(now() - t0, 0.15 + 1.0 / 60, 1.5 / 60) << "the shrink starts at 0.15 s";
    // The lessons start the routine itself.
    fx->PlayEffectsTransition();
    run(kT + 0.05);
    gc->startRoutine(gc->PlayFadeOutAfterSometimes(0.3f));
    run(0.25);
    EXPECT_EQ(circles[0]->localScale().x, 3);
    // Together with the 0.25 s above this is kT + 0.35 s: the 0.3 s delay, the whole uncover and
    // 0.05 s to spare.
    run(kT + 0.1);
    EXPECT_EQ(circles[0]->localScale().x, 0);
}

}  // namespace
