// The input gate, the single-instance base and the shared selection state.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "services/open_content.h"
#include "services/push_notification.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell_fixture.h"

using engine::Object;
using engine::Ref;

namespace {

// ---- Input gate
// ------------------------------------------------------------------------------------

struct GateTest : ShellTest {
    InputManager* gate = nullptr;
    // Built after the base class has made its World and destroyed before that World goes, so the
    // former sink is back before the fixture tears down.
    TraceCapture trace;
    GateTest() {
        stage();
        gate = Object::create("InputManager")->addComponent<InputManager>();
        // Drops what the stage load and the gate's own waking traced, so tests see only their own
        // lines.
        trace.lines.clear();
    }
    std::vector<std::string> gateLines() const {
        std::vector<std::string> out;
        for (auto& l : trace.starting("gate ")) out.push_back(l.line);
        return out;
    }
};

TEST_F(GateTest, StartsOpenRegistersAndKeepsItsObjectAcrossScenes) {
    EXPECT_TRUE(gate->isCanInput());
    EXPECT_EQ(InputManager::instance.get(), gate);
    EXPECT_EQ(gate->gameObject()->scene(), &world->scenes().persistentScene());

    // Registration and persistence are separate: a later gate leaves the registered one alone, yet
    // its object still moves to the persistent scene.
    auto* second = Object::create("Second")->addComponent<InputManager>();
    EXPECT_EQ(InputManager::instance.get(), gate) << "the first one stays registered";
    EXPECT_EQ(second->gameObject()->scene(), &world->scenes().persistentScene())
        << "every one is persistent";

    scenes["Other"] = [](engine::Scene&) {};
    // A Single load replaces the stage scene, which the gate outlives because it has left that
    // scene.
    world->scenes().loadSceneAsync("Other", engine::LoadMode::Single);
    frame();
    EXPECT_EQ(InputManager::instance.get(), gate);
}

TEST_F(GateTest, TracesOnlyChanges) {
    // The gate is open already, so this call gives no line, nor does the second close: four calls,
    // two lines.
    gate->isCanInput(true);
    gate->isCanInput(false);
    gate->isCanInput(false);
    gate->isCanInput(true);
    EXPECT_EQ(gateLines(), (std::vector<std::string>{"gate closed", "gate open"}));
}

TEST_F(GateTest, EachDelayReopensAtItsOwnTimeWhateverClosedTheGateMeanwhile) {
    const double t0 = now();
    // The first delay is due at t0 + 2. The second starts at t0 + 1 and is due at t0 + 3.
    gate->DelayInput(2);
    EXPECT_FALSE(gate->isCanInput());
    run(1);
    gate->isCanInput(false);  // another operation closes it (already closed: no line)
    gate->DelayInput(2);      // a second delay overlaps the first
    // Stops at about t0 + 1.95, just short of the first delay's end; the next 0.1 s crosses it.
    run(0.95);
    EXPECT_FALSE(gate->isCanInput());
    run(0.1);
    EXPECT_TRUE(gate->isCanInput()) << "the first delay does not wait for the second";
    gate->isCanInput(false);  // closed again by someone else
    // Now at about t0 + 2.9, with the gate closed by hand since 2.05; only the second delay is
    // left to open it.
    run(0.85);
    EXPECT_FALSE(gate->isCanInput());
    run(0.2);
    EXPECT_TRUE(gate->isCanInput()) << "the second delay reopens at its own time";
    auto lines = trace.starting("gate ");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].line, "gate closed");
    // Delays are checked once a frame, so a reopening may come up to one frame late.
    EXPECT_NEAR(lines[1].time - t0, 2.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(lines[1].line, "gate open");
    EXPECT_NEAR(lines[3].time - t0, 3.0, 1.0 / 60 + 1e-6);
}

TEST_F(GateTest, DelaysRunOnScaledTime) {
    engine::gameTime().setTimeScale(4);
    const double t0 = now();
    gate->DelayInput(2);
    // The delay counts scaled time while run() and the trace count unscaled time: 2 s at scale 4
    // pass in 0.5 s, so 0.45 is just before the end and 0.55 just after.
    run(0.45);
    EXPECT_FALSE(gate->isCanInput());
    run(0.1);
    EXPECT_TRUE(gate->isCanInput());
    EXPECT_NEAR(trace.starting("gate open").at(0).time - t0, 0.5, 1.0 / 60 + 1e-6);
}

// ---- Single-instance base
// --------------------------------------------------------------------------

// Asks for the analytics facade while the scene that carries one is still waking up.
class EarlyAsker : public engine::Component {
    ENGINE_COMPONENT(EarlyAsker)
  public:
    // Static, so the test can read it without holding the component; the test clears it first.
    static inline EventLog* got = nullptr;
    void awake() override { got = EventLog::Instance(); }
};

struct SingletonTest : ShellTest {};

TEST_F(SingletonTest, InstanceAskedBeforeTheScenesOwnComponentWokeRegistersThatComponent) {
    EarlyAsker::got = nullptr;
    Object* sceneLog = nullptr;
    scenes["Home"] = [&](engine::Scene& s) {
        // The asker is adopted before the log, so its awake asks for the instance while the log
        // has not woken yet.
        auto asker = std::make_unique<Object>("Asker");
        asker->addComponent<EarlyAsker>();
        // adopt takes over ownership, so from here on the scene decides how long the object lives.
        Object::adopt(std::move(asker), nullptr, &s);
        auto log = std::make_unique<Object>("Analytics");
        log->addComponent<EventLog>();
        sceneLog = Object::adopt(std::move(log), nullptr, &s);
    };
    world->scenes().loadSceneAsync("Home", engine::LoadMode::Single);
    frame();
    // A Ref turns false when its object is destroyed, where the raw pointer would dangle.
    Ref<Object> kept(sceneLog);
    frames(2);  // a destroyed object would be gone by now
    ASSERT_TRUE(kept);
    EXPECT_EQ(EarlyAsker::got, kept->getComponent<EventLog>());
    EXPECT_EQ(EventLog::Instance(), EarlyAsker::got);
    // Instance() names an object it makes "EventLog", as the next test shows, so finding none
    // proves that the scene's component was used.
    EXPECT_EQ(world->find("EventLog"), nullptr) << "no object of its own was made";
}

TEST_F(SingletonTest, MadeOnFirstUseAndALaterSceneCopyRemovesItself) {
    stage();
    EventLog* made = EventLog::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "EventLog");
    EXPECT_EQ(EventLog::Instance(), made) << "asked again: the same one";

    Object* parent = Object::create("Holder");
    Object* copy = Object::create("Copy", parent);
    copy->addComponent<EventLog>();
    // Taken before the frame, because the copy is gone after it and its raw pointer must not be
    // used again.
    Ref<Object> copyRef(copy), parentRef(parent);
    frame();
    EXPECT_FALSE(copyRef) << "a second instance removes its whole object";
    EXPECT_TRUE(parentRef);
    EXPECT_EQ(EventLog::Instance(), made);
}

TEST_F(SingletonTest, DontDestroyMakesTheInstanceAPersistentRoot) {
    stage();
    Object* parent = Object::create("Services");
    Object* o = Object::create("Opener", parent);
    // Inactive until dontDestroy is set, because the flag takes effect when the component wakes.
    o->setActive(false);
    auto* opener = o->addComponent<OpenContent>();
    opener->dontDestroy = true;
    o->setActive(true);
    // Becoming persistent also detaches the object from its parent, which would otherwise take it
    // along when the stage goes.
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_EQ(o->scene(), &world->scenes().persistentScene());
    scenes["Other"] = [](engine::Scene&) {};
    world->scenes().loadSceneAsync("Other", engine::LoadMode::Single);
    frame();
    EXPECT_EQ(OpenContent::Instance(), opener);
}

TEST_F(SingletonTest, WithoutDontDestroyTheInstanceDiesWithItsSceneAndANewOneIsMade) {
    stage();
    PushNotification* first = PushNotification::Instance();
    // Used as a marker. A new component could land at the old address, so comparing pointers would
    // not tell the two apart.
    first->isOpenByPushNoti = true;
    scenes["Other"] = [](engine::Scene&) {};
    world->scenes().loadSceneAsync("Other", engine::LoadMode::Single);
    frame();
    PushNotification* second = PushNotification::Instance();
    EXPECT_FALSE(second->isOpenByPushNoti) << "a fresh component starts from its initial values";
    EXPECT_EQ(second->gameObject()->scene()->name(), "Other");
}

TEST_F(SingletonTest, ANewWorldHasNoInstance) {
    stage();
    Ref<EventLog> old(EventLog::Instance());
    // The old World must be gone before the next is built; assigning straight away would construct
    // the new one while the old still lived.
    world.reset();
    world = std::make_unique<engine::World>();
    // The scene builder belongs to the World, so a new World needs it again.
    installBuilder();
    EXPECT_FALSE(old);
    // InstanceIfAny only looks, whereas Instance() would create one here and hide the result.
    EXPECT_EQ(EventLog::InstanceIfAny(), nullptr);
}

// ---- Selection state
// -------------------------------------------------------------------------------

using CT = Category::CategoryType;

TEST(CategoryTest, NamesAreTheOutsideVocabulary) {
    const std::vector<std::pair<CT, std::string>> names = {{CT::numbers, "numbers"},
                                                           {CT::CapitalABCD, "CapitalABCD"},
                                                           {CT::smallabcd, "smallabcd"},
                                                           {CT::words, "words"},
                                                           {CT::shape, "shape"},
                                                           {CT::Color, "Color"},
                                                           {CT::Fruit, "Fruit"},
                                                           {CT::Vegetable, "Vegetable"},
                                                           {CT::none, "none"}};
    for (size_t i = 0; i < names.size(); ++i) {
        // The table follows the enum's order, so inserting or moving a category changes its number
        // and fails here.
        EXPECT_EQ(static_cast<int>(names[i].first), static_cast<int>(i))
            << "the value is the train's index";
        EXPECT_EQ(Category::Name(names[i].first), names[i].second);
        EXPECT_EQ(Category::FromName(names[i].second), names[i].first);
    }
    // FromName matches case and spelling exactly. It also refuses digits, so the number that Name
    // gives for a value outside the enum, such as "12", does not convert back.
    EXPECT_EQ(Category::FromName("color"), std::nullopt) << "names are exact";
    EXPECT_EQ(Category::FromName("3"), std::nullopt);
    EXPECT_EQ(Category::Name(static_cast<CT>(12)), "12");
    EXPECT_EQ(SubCategory::Name(SubCategory::SubCategoryType::CapitalAlphabets),
              "CapitalAlphabets");
    EXPECT_EQ(SubCategory::Name(static_cast<SubCategory::SubCategoryType>(-1)), "-1");
}

TEST(CategoryTest, WordsTrainLabelsAndContentKeys) {
    struct Row {
        CT category;
        std::string label, key;
    };
    const std::vector<Row> rows = {
        {CT::words, "X-rays", "XRAY"},
        {CT::words, "Yum-Yum", "YUMYUM"},
        {CT::words, "Apple", "Apple"},
        {CT::words, "x-rays", "x-rays"},  // only the exact label is mapped
        {CT::shape, "X-rays", "X-rays"},  // the mapping is the words train's alone
        {CT::Fruit, "Yum-Yum", "Yum-Yum"},
        {CT::numbers, "7", "7"},
        {CT::words, "", ""},
    };
    for (const auto& r : rows) {
        // Each row is checked both ways, so the mapping has to be reversible: "X-rays" gives
        // "XRAY", and "XRAY" gives "X-rays" again.
        EXPECT_EQ(Category::ContentKeyForLabel(r.category, r.label), r.key) << r.label;
        EXPECT_EQ(Category::LabelForContentKey(r.category, r.key), r.label) << r.key;
    }
    EXPECT_EQ(Category::LabelForContentKey(CT::shape, "XRAY"), "XRAY");
}

TEST_F(ShellTest, SelectionStartsFromTheDefaultsInEveryRun) {
    EXPECT_EQ(Category::categorytype, CT::numbers);
    EXPECT_EQ(SubCategory::subcategorytype, SubCategory::SubCategoryType::Shapes);
    EXPECT_TRUE(LevelScreenEvent::loadObject.empty());
    // These are statics that outlive a World, so all four are moved off their defaults to show
    // that they are really reset.
    Category::categorytype = CT::words;
    SubCategory::subcategorytype = static_cast<SubCategory::SubCategoryType>(-1);
    LevelScreenEvent::loadObject = "XRAY";
    LevelScreenEvent::setreference = true;
    world.reset();
    // No component is created in between, so replacing the World is by itself enough to restore
    // the defaults.
    world = std::make_unique<engine::World>();
    EXPECT_EQ(Category::categorytype, CT::numbers);
    EXPECT_EQ(SubCategory::subcategorytype, SubCategory::SubCategoryType::Shapes);
    EXPECT_TRUE(LevelScreenEvent::loadObject.empty());
    EXPECT_FALSE(LevelScreenEvent::setreference);
}

}  // namespace
