// Leaving a lesson is one path for every kind: the gate, the click, the already-home check, then
// the kind's own stopping and the unload of the active scene. Stepping along the open train (Next,
// Previous, Restart) is one path too: the neighbour of the open item, the train's ends, the press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/home_fixture.h"
#include "lessons/common/lesson_step.h"
#include "shell/category.h"
#include "shell/game_controller.h"
#include "shell/level_screen_event.h"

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

namespace {

// Stepping along the open train, for every kind: the neighbour of the open item and the ends.
struct WalkCase {
    const char* label;
    Category::CategoryType category;
    std::vector<std::string> train;  // the wagon labels; empty: no train
    const char* open;                // the open item (its content key)
    const char* next;                // the item Next opens ("": none)
    const char* previous;            // the item Previous opens ("": none)
    bool first, last;                // the Previous / Next buttons hide
};

using CT = Category::CategoryType;

const WalkCase kWalkCases[] = {
    {"a word inside the train",
     CT::words,
     {"Angry", "Cat", "Zigzag"},
     "CAT",
     "Zigzag",
     "Angry",
     false,
     false},
    {"the first word", CT::words, {"Angry", "Cat", "Zigzag"}, "ANGRY", "Cat", "", true, false},
    {"the last word", CT::words, {"Angry", "Cat", "Zigzag"}, "ZIGZAG", "", "Cat", false, true},
    {"a word whose key is not its label",
     CT::words,
     {"Water", "X-rays", "Yum-Yum"},
     "XRAY",
     "YUMYUM",
     "Water",
     false,
     false},
    {"the last word of a shorter train",
     CT::words,
     {"Angry", "Ball"},
     "BALL",
     "",
     "Angry",
     false,
     true},
    {"a capital letter beside its small one",
     CT::Trace,
     {"Z", "a", "A", "b"},
     "A",
     "b",
     "a",
     false,
     false},
    {"a small letter beside its capital", CT::Trace, {"A", "a"}, "a", "", "A", false, true},
    {"a number", CT::numbers, {"1", "2", "3"}, "1", "2", "", true, false},
    {"an item not on the train", CT::CapitalABCD, {"A", "B"}, "Q", "", "", false, false},
    {"no train", CT::CapitalABCD, {}, "A", "", "", true, true},
};

}  // namespace

TEST_F(LessonLeaveTest, StepsGoToTheNeighbourAlongTheOpenTrainAndStopAtItsEnds) {
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.label);
        Category::categorytype = c.category;
        LevelScreenEvent::loadObject = c.open;
        if (c.train.empty()) {
            context->trainScroll = nullptr;
        } else {
            hometest::TrainSpec spec;
            spec.labels = c.train;
            spec.wagons = static_cast<int>(c.train.size());
            context->trainScroll = makeTrain(spec);
        }
        EXPECT_EQ(NeighbourOfOpenItem(+1).value_or(""), c.next);
        EXPECT_EQ(NeighbourOfOpenItem(-1).value_or(""), c.previous);
        const TrainEnds ends = OpenItemEnds();
        EXPECT_EQ(ends.first, c.first);
        EXPECT_EQ(ends.last, c.last);
    }
}

// A press opens the neighbour and rebuilds once, with the kind's logging; at the train's end it
// only clicks; Restart rebuilds the open item; a closed gate takes no press at all.
TEST_F(LessonLeaveTest, APressLogsClicksAndRebuildsWhenThereIsAnItemToOpen) {
    Category::categorytype = CT::CapitalABCD;
    hometest::TrainSpec spec;
    spec.labels = {"A", "B"};
    spec.wagons = 2;
    context->trainScroll = makeTrain(spec);
    struct PressCase {
        const char* label;
        const char* open;
        int step;
        bool logged, gateOpen;
        const char* event;  // "": none
        bool rebuilt;
        const char* after;  // the open item afterwards
    };
    const PressCase cases[] = {
        {"next", "A", +1, true, true, "event evnt_next_clicked", true, "B"},
        {"next at the end", "B", +1, true, true, "event evnt_next_clicked", false, "B"},
        {"previous", "B", -1, true, true, "event evnt_previous_clicked", true, "A"},
        {"restart", "B", 0, true, true, "event evnt_reload_clicked", true, "B"},
        {"a kind that does not log", "A", +1, false, true, "", true, "B"},
        {"the gate closed", "A", +1, true, false, "", false, "A"},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.label);
        LevelScreenEvent::loadObject = c.open;
        gate->isCanInput(c.gateOpen);
        trace.lines.clear();
        int rebuilt = 0;
        EXPECT_EQ(PressLessonStep(c.step, StepPress{2, c.logged}, [&] { ++rebuilt; }), c.rebuilt);
        EXPECT_EQ(rebuilt, c.rebuilt ? 1 : 0);
        EXPECT_EQ(LevelScreenEvent::loadObject, c.after);
        EXPECT_EQ(trace.starting("event evnt_").size(), *c.event ? 1u : 0u);
        if (*c.event) EXPECT_EQ(trace.starting("event evnt_").at(0).line.rfind(c.event, 0), 0u);
        EXPECT_EQ(count("sound NumberClick"), c.gateOpen ? 1 : 0);
        EXPECT_EQ(gate->isCanInput(), false) << "the gate stays closed a while after a press";
        run(2.1);
        gate->isCanInput(true);
    }
}
