// The engine core: callback order, routines, deferred calls, weak handles, cloning and scenes.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Shared by the Recorders in this test program. Each callback appends a line such as "A.update",
// and the tests compare the list in order. The CoreTest constructor empties it, because it
// outlives the single test.
std::vector<std::string> gCalls;

// Records every callback it gets, prefixed with its object's name.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
  public:
    void note(const char* what) { gCalls.push_back(object().name() + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void Ping() { note("Ping"); }
    // Makes Ping reachable by its name, which invoke("Ping") and its relatives depend on.
    static void describe(Schema<Recorder>& s) { s.method("Ping", &Recorder::Ping); }
};

// Holds one of each kind of field the cloning test looks at: a reference to an object, one to a
// component, a plain value and a list of references. The names are registered in describe.
class Holder : public Component {
    ENGINE_COMPONENT(Holder)
  public:
    Ref<Object> target;
    Ref<Recorder> recorder;
    float speed = 1;
    std::vector<Ref<Object>> list;
    static void describe(Schema<Holder>& s) {
        s.field("target", &Holder::target)
            .field("recorder", &Holder::recorder)
            .field("speed", &Holder::speed)
            .field("list", &Holder::list);
    }
};

// Counts its living instances, to see what the engine still holds.
class Counted : public Component {
    ENGINE_COMPONENT(Counted)
  public:
    // Counts across the whole process, so tests compare it with a value taken earlier and not with
    // zero.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    // Lets a test check that a kept component runs exactly once a frame.
    void update() override { ++updates; }
    int updates = 0;
};

// A component whose routines are written inside the test.
class Runner : public Component {
    ENGINE_COMPONENT(Runner)
  public:
};

// A world whose scenes come from the `scenes` map: a test registers a function under a name, then
// loads that name. Frames run only when the test steps them, which keeps timing exact.
struct CoreTest : ::testing::Test {
    World world;
    std::map<std::string, std::function<void(Scene&)>> scenes;
    CoreTest() {
        gCalls.clear();
        world.scenes().setBuilder([this](const std::string& name, Scene& s) {
            auto it = scenes.find(name);
            // An unregistered name is reported to the scene manager as not built.
            if (it == scenes.end()) return false;
            it->second(s);
            return true;
        });
    }
    // A live scene to put test objects in.
    Scene& stage() {
        // An empty scene is enough, since tests create their objects after it is live. The load
        // completes on the next frame, so frame() must run before activeScene() is read. That
        // frame also puts 1/60 s on the clock before the test proper begins.
        scenes["Stage"] = [](Scene&) {};
        world.scenes().loadSceneAsync("Stage", LoadMode::Single);
        frame();
        return *world.scenes().activeScene();
    }
    void frame(double dt = 1.0 / 60) { world.step(dt); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Hands over the recorded calls and leaves the list empty, so each check sees just what
    // happened since the one before.
    static std::vector<std::string> take() { return std::exchange(gCalls, {}); }
};

TEST_F(CoreTest, CallbacksOfAFrameComeInTheFixedOrder) {
    stage();
    Object* a = Object::create("A");
    a->addComponent<Recorder>();
    // awake and onEnable run inside addComponent; start is left for the next frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"A.awake", "A.onEnable"}));
    frame(0.02);  // one physics step: start comes before it
    EXPECT_EQ(take(),
              (std::vector<std::string>{"A.start", "A.fixedUpdate", "A.update", "A.lateUpdate"}));
    Object::destroy(a);
    EXPECT_TRUE(take().empty()) << "destroy waits for the end of the frame";
    // Until the end of the frame the object is still there and weak handles still find it.
    EXPECT_NE(Ref<Object>(a).get(), nullptr);
    // 0.001 s is too short to bring another physics step due, so fixedUpdate is absent. The object
    // still gets its update and lateUpdate in its last frame, before onDisable and onDestroy.
    frame(0.001);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"A.update", "A.lateUpdate", "A.onDisable", "A.onDestroy"}));
}

TEST_F(CoreTest, InactiveObjectsSleepUntilActivated) {
    stage();
    Object* a = Object::create("A");
    // Must come before addComponent, which would otherwise call awake and onEnable at once.
    a->setActive(false);
    a->addComponent<Recorder>();
    frames(2);
    EXPECT_TRUE(take().empty());
    // awake was held back all this time and comes with the first activation.
    a->setActive(true);
    frame(0.001);
    EXPECT_EQ(take(), (std::vector<std::string>{"A.awake", "A.onEnable", "A.start", "A.update",
                                                "A.lateUpdate"}));
    // onDisable is called inside setActive, with no frame needed.
    a->setActive(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"A.onDisable"}));
}

TEST_F(CoreTest, ScaledAndRealWaitsUnderATimeScaleOfFive) {
    stage();
    auto* r = Object::create("R")->addComponent<Runner>();
    std::vector<std::pair<std::string, double>> done;
    // Both routines write down the unscaled time at which they wake, so the two kinds of wait can
    // be compared on one clock.
    auto scaled = [&]() -> Routine {
        co_await wait(5);
        done.push_back({"scaled", gameTime().unscaledTime()});
    };
    auto real = [&]() -> Routine {
        co_await waitReal(2);
        done.push_back({"real", gameTime().unscaledTime()});
    };
    gameTime().setTimeScale(5);
    r->startRoutine(scaled());
    r->startRoutine(real());
    // 200 frames are about 3.3 real seconds, enough for the longer wait of 2.
    frames(200);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].first, "scaled");
    // The extra 1/60 is the frame that stage() ran before the routines started. The tolerance
    // allows for waking one frame either way.
    EXPECT_NEAR(done[0].second, 1 + 1.0 / 60, 1.0 / 60 + 1e-9);  // 5 scaled seconds = 1 real second
    EXPECT_EQ(done[1].first, "real");
    EXPECT_NEAR(done[1].second, 2 + 1.0 / 60, 1.0 / 60 + 1e-9);
}

TEST_F(CoreTest, TwoSecondsOfSixtyFramesEndOnTheHundredAndTwentiethFrame) {
    stage();
    auto* r = Object::create("R")->addComponent<Runner>();
    // Taken between frames, so the difference below is the number of frames stepped until the wait
    // ended.
    long long started = gameTime().frameCount();
    long long ended = 0;
    auto body = [&]() -> Routine {
        co_await wait(2);
        ended = gameTime().frameCount();
    };  // a coroutine lambda must outlive its routine: it holds the captures
    r->startRoutine(body());
    frames(130);
    // 2 s * 60 frames. Adding 1/60 over and over is not exact in floating point, and the rounding
    // must not push the end to frame 121.
    EXPECT_EQ(ended - started, 120);
}

TEST_F(CoreTest, ConditionsAndSubRoutines) {
    stage();
    auto* r = Object::create("R")->addComponent<Runner>();
    bool flag = false;
    std::vector<std::string> steps;
    // Needs one frame of its own, which shows that the outer routine really waits for it.
    auto inner = [&]() -> Routine {
        steps.push_back("inner-begin");
        co_await nextFrame();
        steps.push_back("inner-end");
    };
    auto outer = [&]() -> Routine {
        steps.push_back("begin");
        // The condition is tested again as frames pass; while it is false the routine goes no
        // further.
        co_await until([&] { return flag; });
        steps.push_back("flag");
        co_await inner();
        steps.push_back("after-inner");
    };
    r->startRoutine(outer());
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}))
        << "a routine runs at once to its first wait";
    frames(3);
    EXPECT_EQ(steps.size(), 1u);
    flag = true;
    // One frame carries the routine past the condition, into the inner routine and up to the inner
    // one's first wait.
    frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "flag", "inner-begin"}));
    // The inner routine ends and the outer one goes on within the same frame, so waiting for a
    // sub-routine costs no extra frame.
    frame();
    EXPECT_EQ(steps.back(), "after-inner");
}

TEST_F(CoreTest, RoutinesStopOnDeactivateDestroyAndByHandle) {
    stage();
    // One way of ending a routine. The loop below runs the same checks for each, with `what`
    // naming the case in failures.
    struct Case {
        const char* what;
        std::function<void(Object*, Runner*, RoutineHandle)> stop;
    };
    std::vector<Case> cases = {
        {"deactivate", [](Object* o, Runner*, RoutineHandle) { o->setActive(false); }},
        {"destroy", [](Object* o, Runner*, RoutineHandle) { Object::destroyImmediate(o); }},
        {"parent deactivated",
         [](Object* o, Runner*, RoutineHandle) { o->parent()->setActive(false); }},
        {"handle", [](Object*, Runner* r, RoutineHandle h) { r->stopRoutine(h); }},
        {"all", [](Object*, Runner* r, RoutineHandle) { r->stopAllRoutines(); }},
    };
    for (auto& c : cases) {
        Object* parent = Object::create("P");
        Object* o = Object::create("R", parent);
        auto* r = o->addComponent<Runner>();
        int ticks = 0;
        auto body = [&]() -> Routine {
            // Never ends by itself, so if `ticks` stands still, the routine was stopped. `ticks`
            // and `body` belong to this round of the loop, so the routine must not run after it.
            for (;;) {
                co_await nextFrame();
                ++ticks;
            }
        };
        RoutineHandle h = r->startRoutine(body());
        // The "destroy" case leaves `o` and `r` dangling, so code after the stop goes through
        // these handles.
        Ref<Object> oref(o), pref(parent);
        frames(2);
        EXPECT_EQ(ticks, 2) << c.what;
        c.stop(o, r, h);
        frames(3);
        EXPECT_EQ(ticks, 2) << c.what;
        // The handle can still be asked when the object that ran the routine has been destroyed.
        EXPECT_FALSE(h.running()) << c.what;
        // Switching the objects back on must not bring the routine back; components wake up again,
        // routines do not.
        if (oref) oref->setActive(true);
        if (pref) pref->setActive(true);
        frames(2);
        EXPECT_EQ(ticks, 2) << c.what << ": a stopped routine does not come back";
        // Destroying the parent takes the child along, so the next case starts without leftovers.
        if (pref) Object::destroyImmediate(pref.get());
        frame();
    }
}

TEST_F(CoreTest, AnExceptionEndsOnlyItsRoutineAndIsLogged) {
    stage();
    auto* r = Object::create("R")->addComponent<Runner>();
    clearLogHistory();
    auto body = []() -> Routine {
        co_await nextFrame();
        Ref<Object> gone;
        gone->setActive(false);  // reaching through an absent reference
    };
    r->startRoutine(body());
    // The exception is thrown on the first frame. Getting through the second shows that it did not
    // escape from the world's step.
    frames(2);
    ASSERT_FALSE(logHistory().empty());
    EXPECT_NE(logHistory().back().find("destroyed or unset"), std::string::npos);
}

TEST_F(CoreTest, DeferredCalls) {
    stage();
    Object* a = Object::create("A");
    auto* rec = a->addComponent<Recorder>();
    // Counts only the Ping lines, because the same recorder also logs update and the other
    // callbacks on each frame.
    auto pings = [] {
        int n = 0;
        for (auto& c : gCalls) n += c == "A.Ping";
        return n;
    };
    rec->invoke("Ping", 0.5);
    // 0.5 s is 30 frames, so the call must still be pending after 29.
    frames(29);
    EXPECT_EQ(pings(), 0);
    frame();
    EXPECT_EQ(pings(), 1);
    frames(60);
    EXPECT_EQ(pings(), 1) << "one-shot";

    // Empties the list so that the count starts again from zero.
    gCalls.clear();
    rec->invokeRepeating("Ping", 0.1, 0.25);
    // 0.1 s is 6 frames and 0.25 s is 15, so the calls come on frames 6, 21 and 36.
    frames(6 + 15 * 2);  // 0.1 s, then two more periods
    EXPECT_EQ(pings(), 3);
    EXPECT_TRUE(rec->isInvoking("Ping"));
    rec->cancelInvoke("Ping");
    EXPECT_FALSE(rec->isInvoking("Ping"));
    frames(60);
    EXPECT_EQ(pings(), 3);

    rec->invoke("Ping", 0.2);
    rec->invokeRepeating("Ping", 0.2, 0.2);
    // Without a name, the one-shot and the repeating call are both dropped.
    rec->cancelInvoke();
    EXPECT_FALSE(rec->isInvoking());
    frames(60);
    EXPECT_EQ(pings(), 3);

    clearLogHistory();
    // The unknown name is logged by invoke itself; no frame has to pass first.
    rec->invoke("NoSuchMethod", 0);
    ASSERT_FALSE(logHistory().empty());
    EXPECT_NE(logHistory().back().find("NoSuchMethod"), std::string::npos);
}

TEST_F(CoreTest, WeakHandlesReadAbsentAfterDestroy) {
    stage();
    Object* parent = Object::create("P");
    Object* child = Object::create("C", parent);
    auto* rec = child->addComponent<Recorder>();
    Ref<Object> pr(parent), cr(child);
    Ref<Recorder> rr(rec);
    // Takes effect at once and reaches down to the child and its component, so the three handles
    // below must read absent without a frame in between.
    Object::destroyImmediate(parent);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_FALSE(rr);
    // Going through a dead handle throws instead of touching freed memory.
    EXPECT_THROW(rr->Ping(), MissingReference);
    // The world must still be able to step after an object was destroyed between frames.
    frame();
}

// A component destroyed on an object that lives on is freed at the end of the frame, like an
// object: many add-and-destroy cycles leave the object as it was.
TEST_F(CoreTest, ADestroyedComponentIsFreedAtTheEndOfTheFrame) {
    stage();
    Object* o = Object::create("Host");
    // Stays on the object throughout, to show that removing its siblings leaves it alone.
    auto* keep = o->addComponent<Counted>();
    const size_t before = o->components().size();
    // Includes `keep`, which is why the last check of this test expects one less.
    const int aliveBefore = Counted::alive;
    Ref<Counted> last;
    // With this many rounds, even one component left behind per round would show clearly in the
    // sizes compared below.
    for (int i = 0; i < 1000; ++i) {
        auto* c = o->addComponent<Counted>();
        last = Ref<Counted>(c);
        // Gives the new component a frame of normal life before it is destroyed.
        frame();
        Object::destroy(c);
        EXPECT_TRUE(last) << "destroyed at the end of the frame, not at once";
        frame();
        EXPECT_FALSE(last);
    }
    EXPECT_EQ(o->components().size(), before);
    EXPECT_EQ(Counted::alive, aliveBefore);
    EXPECT_EQ(o->getComponent<Counted>(), keep);
    int updates = keep->updates;
    frame();
    EXPECT_EQ(keep->updates, updates + 1) << "the one kept still runs";

    // Destroying a component and then its object in the same frame frees both once.
    auto* c = o->addComponent<Counted>();
    Object::destroy(c);
    Object::destroy(o);
    frame();
    // Both `keep` and `c` are gone. `c` was not in the baseline, so the count is one below it; a
    // second destructor call for `c` would make it lower still.
    EXPECT_EQ(Counted::alive, aliveBefore - 1);
}

TEST_F(CoreTest, WeakHandlesReadAbsentAfterTheirSceneIsUnloaded) {
    // The component is added while the object is still outside any scene; adopt then hands
    // ownership over to the scene being built.
    scenes["Lesson"] = [](Scene& s) {
        auto o = std::make_unique<Object>("Thing");
        o->addComponent<Recorder>();
        Object::adopt(std::move(o), nullptr, &s);
    };
    stage();
    world.scenes().loadSceneAsync("Lesson", LoadMode::Additive);
    frame();
    Object* thing = world.find("Thing");
    ASSERT_NE(thing, nullptr);
    Ref<Object> ref(thing);
    Ref<Recorder> comp(thing->getComponent<Recorder>());
    // Only asks for the unload. The scene and its objects remain until the next frame, which is
    // why the handle still reads present below.
    world.scenes().unloadSceneAsync("Lesson");
    EXPECT_TRUE(ref);
    frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(world.scenes().getSceneByName("Lesson"), nullptr);
}

TEST_F(CoreTest, CloningCopiesFieldsAndRemapsReferencesInsideTheTemplate) {
    stage();
    // Not part of the template, so the clone's list must go on pointing at this very object.
    Object* outside = Object::create("Outside");
    Object* tpl = Object::create("Tpl");
    Object* inner = Object::create("Inner", tpl);
    inner->setLocalPosition({3, 4, 0});
    auto* rec = inner->addComponent<Recorder>();
    auto* h = tpl->addComponent<Holder>();
    // These references point into the template's own tree, so the copy must get ones that point
    // into the copy's tree.
    h->target = inner;
    h->recorder = rec;
    h->speed = 7;
    h->list = {Ref<Object>(inner), Ref<Object>(outside)};

    Object* copy = Object::instantiate(*tpl);
    EXPECT_EQ(copy->name(), "Tpl(Clone)");
    auto* hc = copy->getComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    Object* innerCopy = copy->find("Inner");
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, inner);
    // Compares by address: a reference merely copied would still lead to the template's Inner.
    EXPECT_EQ(hc->target.get(), innerCopy);
    EXPECT_EQ(hc->recorder.get(), innerCopy->getComponent<Recorder>());
    EXPECT_EQ(hc->list[0].get(), innerCopy);
    EXPECT_EQ(hc->list[1].get(), outside) << "references outside the template stay";
    EXPECT_FLOAT_EQ(hc->speed, 7);
    EXPECT_EQ(innerCopy->localPosition(), Vec3(3, 4, 0));
}

TEST_F(CoreTest, AdditiveAndSingleLoads) {
    scenes["Home"] = [](Scene& s) {
        Object::adopt(std::make_unique<Object>("HomeRoot"), nullptr, &s);
    };
    scenes["Lesson"] = [](Scene& s) {
        Object::adopt(std::make_unique<Object>("LessonRoot"), nullptr, &s);
    };
    std::vector<std::string> traced;
    // The sink captures `traced` by reference, so the old sink is put back before this function
    // returns.
    auto old = setTraceSink([&](std::string_view l) { traced.emplace_back(l); });
    world.scenes().loadSceneAsync("Home", LoadMode::Single);
    EXPECT_EQ(world.scenes().sceneCount(), 0) << "a load completes on the next frame";
    frame();
    auto op = world.scenes().loadSceneAsync("Lesson", LoadMode::Additive);
    bool completed = false;
    // Registered before the frame that completes the load, so the call comes during that frame.
    op->onCompleted([&](AsyncOperation&) { completed = true; });
    frame();
    EXPECT_TRUE(completed);
    EXPECT_EQ(world.scenes().sceneCount(), 2);
    EXPECT_EQ(world.scenes().activeScene()->name(), "Home")
        << "additive does not take the active scene";
    // A copy of Lesson is already loaded, next to Home. A single load replaces both, which leaves
    // one scene.
    world.scenes().loadSceneAsync("Lesson", LoadMode::Single);
    frame();
    EXPECT_EQ(world.scenes().sceneCount(), 1);
    EXPECT_EQ(world.scenes().activeScene()->name(), "Lesson");
    EXPECT_EQ(world.find("HomeRoot"), nullptr);
    setTraceSink(old);
    // Loading Lesson additively gives no "scene active" line, since Home stays the active scene.
    EXPECT_EQ(traced,
              (std::vector<std::string>{"scene load Home single", "scene active Home",
                                        "scene load Lesson additive", "scene load Lesson single",
                                        "scene active Lesson"}));
}

TEST_F(CoreTest, HeldActivationWaitsAtNinetyPercent) {
    scenes["Big"] = [](Scene& s) {
        Object::adopt(std::make_unique<Object>("BigRoot"), nullptr, &s);
    };
    stage();
    auto op = world.scenes().loadSceneAsync("Big", LoadMode::Additive);
    // Has to be set before the next frame, when the load would otherwise complete.
    op->allowSceneActivation = false;
    // However many frames pass, progress stays at 0.9 and the scene's objects cannot be found.
    frames(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world.find("BigRoot"), nullptr);
    op->allowSceneActivation = true;
    // Once activation is allowed, a single frame finishes the load.
    frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(world.find("BigRoot"), nullptr);
}

TEST_F(CoreTest, PersistentObjectsSurviveASingleLoad) {
    scenes["Next"] = [](Scene&) {};
    stage();
    Object* keep = Object::create("Keep");
    // Takes the object out of the fate of its scene: the single load below removes Stage and
    // `lose` with it.
    Object::dontDestroyOnLoad(keep);
    Object* lose = Object::create("Lose");
    Ref<Object> k(keep), l(lose);
    world.scenes().loadSceneAsync("Next", LoadMode::Single);
    frame();
    EXPECT_TRUE(k);
    EXPECT_FALSE(l);
    EXPECT_EQ(world.find("Keep"), keep);
}

TEST_F(CoreTest, RectTransformsFollowTheirAnchors) {
    stage();
    Object* canvas = Object::create("Canvas");
    canvas->rect().sizeDelta = {1920, 1080};
    // Puts the centre at half of 1920 by 1080, so the canvas covers 0 to 1920 and 0 to 1080 and
    // its lower left corner is the origin.
    canvas->setPosition({960, 540, 0});
    Object* corner = Object::create("Corner", canvas);
    RectData& r = corner->rect();
    r.anchorMin = r.anchorMax = {1, 0};  // lower right
    r.pivot = {1, 0};
    r.sizeDelta = {200, 100};
    r.anchoredPosition = {-10, 20};
    Rect b = corner->worldBounds();
    // The anchor is at x 1920 and the offset moves the pivot to 1910. With pivot x 1 that is the
    // right edge, so the left edge is 1910 - 200 = 1710.
    EXPECT_FLOAT_EQ(b.x, 1920 - 10 - 200);
    EXPECT_FLOAT_EQ(b.y, 20);
    EXPECT_FLOAT_EQ(b.w, 200);
    Object* stretch = Object::create("Stretch", canvas);
    stretch->rect().anchorMin = {0, 0};
    stretch->rect().anchorMax = {1, 1};
    // With the anchors at opposite corners, sizeDelta is added to the parent's size: 1920 - 40 by
    // 1080 - 40.
    stretch->rect().sizeDelta = {-40, -40};
    EXPECT_EQ(stretch->rectSize(), Vec2(1880, 1040));
    // Setting a world position on an anchored object must read back the same, although what it
    // stores is relative to its anchors.
    corner->setPosition({100, 100, 0});
    EXPECT_EQ(corner->position().xy(), Vec2(100, 100));
}

TEST_F(CoreTest, StaticInstancesReadAbsentInANewWorld) {
    // Static, so it outlives the world its component belongs to, as a singleton pointer in game
    // code would.
    static Ref<Recorder> instance;
    {
        World inner;  // a second run in the same process
        instance = Object::create("A")->addComponent<Recorder>();
        EXPECT_TRUE(instance);
    }
    // The inner world has freed the component, and the handle must notice that rather than keep
    // the old address.
    EXPECT_FALSE(instance);
}

}  // namespace
