// 2D triggers: enter/stay/exit per physics step, exits when a collider stops taking part, world
// geometry of UI objects, the box/circle overlap rules, the broad phase and the point queries.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

using namespace engine;

namespace {

std::vector<std::string> gHeard;

// Notes every trigger callback as "Object.kind(OtherObject)".
class Listener : public Component {
    ENGINE_COMPONENT(Listener)
  public:
    void note(const char* kind, Component& other) {
        gHeard.push_back(object().name() + "." + kind + "(" + other.object().name() + ")");
    }
    void onTriggerEnter(Component& o) override { note("enter", o); }
    void onTriggerStay(Component& o) override { note("stay", o); }
    void onTriggerExit(Component& o) override { note("exit", o); }
};

struct PhysicsTest : ::testing::Test {
    World world;
    PhysicsTest() {
        gHeard.clear();
        world.scenes().setBuilder([](const std::string&, Scene&) { return true; });
        world.scenes().loadSceneAsync("Stage", LoadMode::Single);
        world.step(0);  // the scene goes live; the first frame has no time, so no physics step
    }
    // One frame of exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(0.02);
    }
    static std::vector<std::string> heard() { return std::exchange(gHeard, {}); }

    Object* box(const char* name, Vec2 at, Vec2 size, bool trigger, Object* parent = nullptr) {
        Object* o = Object::create(name, parent);
        o->setLocalPosition(at);
        auto* c = o->addComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        o->addComponent<Listener>();
        return o;
    }
    Object* circle(const char* name, Vec2 at, float radius, bool trigger) {
        Object* o = Object::create(name);
        o->setLocalPosition(at);
        auto* c = o->addComponent<CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        o->addComponent<Listener>();
        return o;
    }
};

using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, EnterOnceThenStayEveryPhysicsStepThenExitOnce) {
    box("Target", {0, 0}, {10, 10}, true);
    Object* piece = box("Piece", {100, 0}, {4, 4}, false);
    step();
    EXPECT_TRUE(heard().empty());

    piece->setLocalPosition({6, 0});  // edges 3 apart overlap by 1
    step();
    EXPECT_EQ(heard(), (Strings{"Target.enter(Piece)", "Piece.enter(Target)"}));
    step();
    EXPECT_EQ(heard(), (Strings{"Target.stay(Piece)", "Piece.stay(Target)"}));

    // Stay follows physics steps, not frames: a long frame holds three, a short one none.
    world.step(0.06);
    EXPECT_EQ(heard().size(), 6u);
    world.step(0.005);
    EXPECT_TRUE(heard().empty());

    piece->setLocalPosition({50, 0});
    world.step(0.015);  // completes the pending step
    EXPECT_EQ(heard(), (Strings{"Target.exit(Piece)", "Piece.exit(Target)"}));
    step(3);
    EXPECT_TRUE(heard().empty());
}

TEST_F(PhysicsTest, OnlyPairsWithATriggerReportAndOneBodyNeverPairsWithItself) {
    box("Wall", {0, 0}, {10, 10}, false);
    box("Floor", {2, 0}, {10, 10}, false);
    Object* parent = box("Piece", {40, 0}, {10, 10}, true);
    box("Handle", {1, 0}, {10, 10}, true, parent);  // the piece's own child trigger
    step(2);
    EXPECT_TRUE(heard().empty()) << "no trigger between the walls, and a piece is one body";

    parent->setLocalPosition({3, 0});
    step();
    // Both of the piece's triggers meet both walls; walls still ignore each other.
    EXPECT_EQ(heard().size(), 8u);
    EXPECT_EQ(physics::world2d().touchingPairs(), 4u);
}

TEST_F(PhysicsTest, CallbacksComeInJoiningOrderWithExitsFirst) {
    // Joining order C, A, B differs from the left-to-right order A, B, C.
    Object* c = box("C", {20, 0}, {4, 4}, false);
    box("A", {0, 0}, {4, 4}, false);
    box("B", {10, 0}, {4, 4}, false);
    Object* sweep = box("Sweep", {0, 0}, {50, 4}, true);
    step();
    EXPECT_EQ(heard(), (Strings{"C.enter(Sweep)", "Sweep.enter(C)", "A.enter(Sweep)",
                                "Sweep.enter(A)", "B.enter(Sweep)", "Sweep.enter(B)"}));
    c->setLocalPosition({200, 0});
    Object* d = box("D", {5, 0}, {4, 4}, false);
    (void)d;
    step();
    EXPECT_EQ(heard(),
              (Strings{"C.exit(Sweep)", "Sweep.exit(C)", "A.stay(Sweep)", "Sweep.stay(A)",
                       "B.stay(Sweep)", "Sweep.stay(B)", "Sweep.enter(D)", "D.enter(Sweep)"}));
    (void)sweep;
}

// How a collider stops taking part, and who hears the exit.
struct Ending {
    const char* how;
    void (*act)(Object& piece);
    Strings expected;
    bool atOnce;     // heard before the call returns, not at the frame's end
    bool comesBack;  // undoing the action brings an Enter on the next step
};

TEST_F(PhysicsTest, ExitComesWhenAColliderStopsTakingPart) {
    const Ending endings[] = {
        {"its collider switched off",
         [](Object& p) { p.getComponent<BoxCollider2D>()->setEnabled(false); },
         {"Target.exit(Piece)", "Piece.exit(Target)"},
         true,
         true},
        {"its object deactivated",
         [](Object& p) { p.setActive(false); },
         {"Target.exit(Piece)"},
         true,
         true},
        {"its parent deactivated",
         [](Object& p) { p.parent()->setActive(false); },
         {"Target.exit(Piece)"},
         true,
         true},
        {"its object destroyed now",
         [](Object& p) { Object::destroyImmediate(&p); },
         {"Target.exit(Piece)"},
         true,
         false},
        {"its object destroyed at the frame's end",
         [](Object& p) { Object::destroy(&p); },
         {"Target.exit(Piece)"},
         false,
         false},
        {"its collider destroyed",
         [](Object& p) { Object::destroy(p.getComponent<BoxCollider2D>()); },
         {"Target.exit(Piece)"},
         false,
         false},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.how);
        Object* target = box("Target", {0, 0}, {10, 10}, true);
        Object* holder = Object::create("Holder");
        Object* piece = box("Piece", {2, 0}, {4, 4}, false, holder);
        step();
        ASSERT_EQ(heard().size(), 2u);
        e.act(*piece);
        if (e.atOnce) {
            EXPECT_EQ(heard(), e.expected);
        }
        world.step(0.001);  // a frame without a physics step: deferred destruction happens
        if (!e.atOnce) {
            EXPECT_EQ(heard(), e.expected);
        }
        step(2);
        Strings later = heard();
        EXPECT_TRUE(later.empty()) << later.front();
        if (e.comesBack) {
            piece->getComponent<BoxCollider2D>()->setEnabled(true);
            piece->setActive(true);
            holder->setActive(true);
            step();
            EXPECT_EQ(heard(), (Strings{"Target.enter(Piece)", "Piece.enter(Target)"}));
        }
        Object::destroyImmediate(target);
        Object::destroyImmediate(holder);
        step();
        heard();
        EXPECT_EQ(physics::world2d().touchingPairs(), 0u);
    }
}

// From inside its Enter, destroys a letter and switches a digit's collider off.
class Sweeper : public Component {
    ENGINE_COMPONENT(Sweeper)
  public:
    void onTriggerEnter(Component& other) override {
        gHeard.push_back("sweep " + other.object().name());
        if (other.object().name() == "Letter")
            Object::destroyImmediate(other.gameObject());
        else
            other.object().getComponent<BoxCollider2D>()->setEnabled(false);
    }
};

// Comes after the Sweeper on the same object.
class LateListener : public Component {
    ENGINE_COMPONENT(LateListener)
  public:
    void onTriggerEnter(Component& o) override { gHeard.push_back("late " + o.object().name()); }
};

TEST_F(PhysicsTest, ACallbackThatEndsItsOwnPairEndsItCleanly) {
    Object* sweep = box("Sweep", {0, 0}, {10, 10}, true);
    sweep->addComponent<Sweeper>();
    sweep->addComponent<LateListener>();
    box("Letter", {1, 0}, {2, 2}, false);
    box("Digit", {-1, 0}, {2, 2}, false);
    step();
    // The sweep's Listener hears each Enter, then its Sweeper ends the pair: the sweep hears the
    // exit at once; components after it and the other side, which never heard the Enter, hear
    // nothing of the pair.
    EXPECT_EQ(heard(), (Strings{"Sweep.enter(Letter)", "sweep Letter", "Sweep.exit(Letter)",
                                "Sweep.enter(Digit)", "sweep Digit", "Sweep.exit(Digit)"}));
    step(2);
    EXPECT_TRUE(heard().empty());
}

TEST_F(PhysicsTest, UiObjectColliderIsInItsLocalUnitsCarriedToWorldSpace) {
    // A canvas-like parent at (500, 300), turned a quarter and doubled; a UI child 10 units to
    // its right. The child's box (10 x 20, offset 5 to the right) covers local x 0..10, y -10..10,
    // which lands on world x 480..520, y 320..340.
    Object* canvas = Object::create("Canvas");
    canvas->setLocalPosition({500, 300});
    canvas->setLocalEuler({0, 0, 90});
    canvas->setLocalScale({2, 2, 1});
    Object* ui = Object::create("Panel", canvas);
    ui->rect().pivot = {0, 0.5f};
    ui->setAnchoredPosition({10, 0});
    auto* c = ui->addComponent<BoxCollider2D>();
    c->size = {10, 20};
    c->offset = {5, 0};
    c->isTrigger = true;
    ui->addComponent<Listener>();
    step();

    auto hits = [](Vec2 p) { return physics::overlapPoint(p).size(); };
    EXPECT_EQ(hits({515, 335}), 1u);
    EXPECT_EQ(hits({481, 321}), 1u);
    EXPECT_EQ(hits({515, 345}), 0u);
    EXPECT_EQ(hits({525, 330}), 0u);
    EXPECT_EQ(hits({505, 315}), 0u);

    circle("Near", {530, 330}, 11, false);  // reaches x 519
    circle("Far", {530, 330}, 9, false);    // stops at x 521
    step();
    EXPECT_EQ(heard(), (Strings{"Panel.enter(Near)", "Near.enter(Panel)"}));

    // An uneven scale on the UI object stretches its box along its own axes.
    ui->setLocalScale({1, 0.5f, 1});
    EXPECT_EQ(hits({515, 335}), 0u) << "local y 7.5 is now outside the halved height";
    EXPECT_EQ(hits({505, 335}), 1u);
}

// One overlap case: two colliders, each placed by position, rotation, scale.
struct Side {
    bool circle;
    Vec2 sizeOrRadius;  // box size, or radius in x
    Vec2 at;
    float degrees = 0;
    Vec2 scale{1, 1};
    Vec2 offset{};
};
struct OverlapCase {
    const char* what;
    Side a, b;
    bool overlap;
};

TEST_F(PhysicsTest, BoxAndCircleOverlapTable) {
    const Side unitBox{false, {2, 2}, {0, 0}};
    const Side diamond{false, {2, 2}, {0, 0}, 45};  // reaches 1.414 along both axes
    const Side unitCircle{true, {1, 0}, {0, 0}};
    const OverlapCase cases[] = {
        {"boxes apart", unitBox, {false, {2, 2}, {2.1f, 0}}, false},
        {"boxes sharing an edge", unitBox, {false, {2, 2}, {2, 0}}, true},
        {"boxes overlapping", unitBox, {false, {2, 2}, {1.5f, 0.5f}}, true},
        {"box inside a box", unitBox, {false, {0.2f, 0.2f}, {0.3f, 0}}, true},
        {"turned box reaches past its unturned width", diamond, {false, {2, 2}, {2.3f, 0}}, true},
        {"turned box stops short", diamond, {false, {2, 2}, {2.5f, 0}}, false},
        {"in the turned box's bounds but off its corner",
         diamond,
         {false, {0.2f, 0.2f}, {1.0f, 1.0f}},
         false},
        {"circles touching", unitCircle, {true, {1, 0}, {2, 0}}, true},
        {"circles apart", unitCircle, {true, {1, 0}, {2.1f, 0}}, false},
        {"circle over a box corner", unitBox, {true, {0.5f, 0}, {1.3f, 1.3f}}, true},
        {"circle in the corner's bounds but clear of it",
         unitBox,
         {true, {0.5f, 0}, {1.4f, 1.4f}},
         false},
        {"circle inside a box", unitBox, {true, {0.2f, 0}, {0, 0}}, true},
        {"box inside a circle", {true, {3, 0}, {0, 0}}, {false, {0.5f, 0.5f}, {1, 1}}, true},
        {"circle takes its larger scale",
         {true, {0.5f, 0}, {0, 0}, 0, {4, 1}},
         {false, {1, 1}, {2.2f, 0}},
         true},
        {"stretched box", {false, {1, 1}, {0, 0}, 0, {4, 1}}, {false, {1, 1}, {2.4f, 0}}, true},
        {"stretched box stops at its scaled edge",
         {false, {1, 1}, {0, 0}, 0, {4, 1}},
         {false, {1, 1}, {2.6f, 0}},
         false},
        {"offset moves the box",
         {false, {1, 1}, {0, 0}, 0, {1, 1}, {3, 0}},
         {false, {1, 1}, {3.5f, 0.5f}},
         true},
        {"offset is scaled and turned with the object",
         {false, {1, 1}, {0, 0}, 90, {2, 2}, {3, 0}},
         {false, {1, 1}, {0, 6}},
         true},
        {"offset turned away",
         {false, {1, 1}, {0, 0}, 90, {2, 2}, {3, 0}},
         {false, {1, 1}, {6, 0}},
         false},
        {"negative scale mirrors",
         {false, {1, 1}, {0, 0}, 0, {-1, 1}, {3, 0}},
         {false, {1, 1}, {-3, 0}},
         true},
        {"zero-size box is a point", {false, {0, 0}, {0.5f, 0.5f}}, unitBox, true},
    };
    for (const OverlapCase& k : cases) {
        SCOPED_TRACE(k.what);
        auto make = [](const char* name, const Side& s, bool trigger) {
            Object* o = Object::create(name);
            o->setLocalPosition(s.at);
            o->setLocalEuler({0, 0, s.degrees});
            o->setLocalScale({s.scale.x, s.scale.y, 1});
            Collider2D* c;
            if (s.circle) {
                auto* cc = o->addComponent<CircleCollider2D>();
                cc->radius = s.sizeOrRadius.x;
                c = cc;
            } else {
                auto* bc = o->addComponent<BoxCollider2D>();
                bc->size = s.sizeOrRadius;
                c = bc;
            }
            c->offset = s.offset;
            c->isTrigger = trigger;
            o->addComponent<Listener>();
            return c;
        };
        Collider2D* a = make("A", k.a, true);
        Collider2D* b = make("B", k.b, false);
        EXPECT_EQ(a->overlaps(*b), k.overlap);
        EXPECT_EQ(b->overlaps(*a), k.overlap);
        step();
        EXPECT_EQ(heard().size(), k.overlap ? 2u : 0u) << "the step agrees with the test";
        Object::destroyImmediate(a->gameObject());
        Object::destroyImmediate(b->gameObject());
        heard();
    }
}

TEST_F(PhysicsTest, BroadPhaseFindsExactlyThePairsABruteForceCheckFinds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0, 400), len(1, 40), turn(0, 360);
    std::vector<Collider2D*> all;
    for (int i = 0; i < 150; ++i) {
        Object* o = Object::create("C" + std::to_string(i));
        o->setLocalPosition({pos(rng), pos(rng) / 4});
        o->setLocalEuler({0, 0, turn(rng)});
        Collider2D* c;
        if (i % 3 == 0) {
            auto* cc = o->addComponent<CircleCollider2D>();
            cc->radius = len(rng) / 2;
            c = cc;
        } else {
            auto* bc = o->addComponent<BoxCollider2D>();
            bc->size = {len(rng), len(rng)};
            c = bc;
        }
        c->isTrigger = i % 2 == 0;
        all.push_back(c);
    }
    size_t expected = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if ((all[i]->isTrigger || all[j]->isTrigger) && all[i]->overlaps(*all[j])) ++expected;
    ASSERT_GT(expected, 20u) << "the scatter should make plenty of pairs";
    step();
    EXPECT_EQ(physics::world2d().touchingPairs(), expected);
}

TEST_F(PhysicsTest, PointAndColliderQueriesSeeWhatTakesPart) {
    Object* a = box("A", {0, 0}, {10, 10}, false);
    Object* b = box("B", {2, 0}, {10, 10}, true);
    Object* c = box("C", {4, 0}, {10, 10}, false);
    Object* child = box("CChild", {0, 0}, {10, 10}, true, c);
    Object* far = box("Far", {100, 0}, {10, 10}, true);
    (void)far;
    auto names = [](const std::vector<Collider2D*>& v) {
        Strings out;
        for (auto* x : v) out.push_back(x->object().name());
        return out;
    };
    EXPECT_EQ(names(physics::overlapPoint({3, 0})), (Strings{"A", "B", "C", "CChild"}));
    b->getComponent<BoxCollider2D>()->setEnabled(false);
    c->setActive(false);
    EXPECT_EQ(names(physics::overlapPoint({3, 0})), (Strings{"A"}));
    EXPECT_TRUE(physics::overlapPoint({50, 0}).empty());

    b->getComponent<BoxCollider2D>()->setEnabled(true);
    c->setActive(true);
    // Joining order is now A, Far, B (re-enabled), C, CChild (re-activated).
    EXPECT_EQ(names(physics::overlapCollider(*child->getComponent<Collider2D>())),
              (Strings{"A", "B"}))
        << "its own parent is not reported";
    (void)a;
}

}  // namespace
