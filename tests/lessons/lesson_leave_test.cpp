// Leaving a lesson is one path for every kind: the gate, the click, the already-home check, then
// the kind's own stopping and the unload of the active scene.
#include <gtest/gtest.h>

#include <string>

#include "home/home_fixture.h"
#include "lessons/common/lesson_step.h"
#include "shell/game_controller.h"

namespace {

struct LeaveCase {
    const char* label;
    const char* active;  // the scene active when back is pressed
    bool gateOpen;
    int presses;
    bool clicks;     // the click sounds (once, however many presses)
    bool stopsOwn;   // the kind's own stopping runs (once)
    bool unloads;    // the active scene unloads
    bool gateAfter;  // the gate right after the presses
};

const LeaveCase kLeaveCases[] = {
    {"from a lesson", "PlayScreenNumbers", true, 1, true, true, true, false},
    {"pressed twice while leaving", "PlayScreenAlphabet", true, 2, true, true, true, false},
    {"while the gate is closed", "PlayScreen", false, 1, false, false, false, false},
    {"on the home screen", GameController::kHomeScene, true, 1, true, false, false, true},
};

struct LessonLeaveTest : hometest::HomeTest {
    GameController* gc = nullptr;

    LessonLeaveTest() {
        gc = engine::Object::create("GameController")->addComponent<GameController>();
        gc->setEnabled(false);  // the splash start-up is not under test; its routines still run
        gc->isFlashScreenDone = true;
        scenes[GameController::kHomeScene] = [](engine::Scene&) {};
    }

    // Makes `name` the active scene, beside the stage that holds the services.
    void activate(const std::string& name) {
        world->scenes().loadSceneAsync(name, engine::LoadMode::Additive);
        frame();
        engine::Scene* s = world->scenes().getSceneByName(name);
        ASSERT_NE(s, nullptr) << name;
        world->scenes().setActiveScene(s);
    }

    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : trace.lines) n += l.line == line;
        return n;
    }
};

}  // namespace

TEST_F(LessonLeaveTest, BackLeavesTheActiveLessonOnceAndNeverTheHomeScreen) {
    for (const LeaveCase& c : kLeaveCases) {
        SCOPED_TRACE(c.label);
        activate(c.active);
        gate->isCanInput(c.gateOpen);
        trace.lines.clear();
        int stopped = 0;
        for (int i = 0; i < c.presses; ++i) LeaveLesson("LessonLeaveTest", [&] { ++stopped; });
        EXPECT_EQ(gate->isCanInput(), c.gateAfter);
        EXPECT_EQ(count("sound SettingButtonClick"), c.clicks ? 1 : 0);
        EXPECT_EQ(stopped, c.stopsOwn ? 1 : 0);
        run(1.2);
        EXPECT_EQ(count(std::string("scene unload ") + c.active), c.unloads ? 1 : 0);
        // The next case starts from an open gate and the stage alone.
        if (world->scenes().getSceneByName(c.active)) {
            world->scenes().unloadSceneAsync(c.active);
            frame();
        }
        gate->isCanInput(true);
    }
}
