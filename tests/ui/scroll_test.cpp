// Scroll views: following the finger, gliding to rest, springing back, and the endless row.
#include "ui/ui_fixture.h"

namespace uitest {
namespace {

// A horizontal scroll view over (300..700, 150..350) whose content is a row of `n` 100 px cards,
// 10 px apart, starting at the view's left edge and sized by a content size fitter.
struct Train {
    Object *view, *content;
    ScrollRect* scroll;
    std::vector<Object*> cars;
};
Train makeTrain(Object* canvasObj, int n) {
    Train t;
    t.view = UiTest::box("View", canvasObj, {0, 0}, {400, 200});
    t.scroll = t.view->addComponent<ScrollRect>();
    t.scroll->vertical = false;
    t.content = Object::create("Content", t.view);
    RectData& r = t.content->rect();
    r.anchorMin = r.anchorMax = {0, 0.5f};
    r.pivot = {0, 0.5f};
    r.sizeDelta = {0, 100};
    auto* row = t.content->addComponent<RowLayout>();
    row->spacing = 10;
    row->childAlignment = RowLayout::MiddleLeft;
    t.content->addComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::PreferredSize;
    t.scroll->content = Ref<Object>(t.content);
    for (int i = 0; i < n; ++i)
        t.cars.push_back(UiTest::box("C" + std::to_string(i), t.content, {}, {100, 100}));
    return t;
}

float contentX(const Train& t) {
    return t.content->anchoredPosition().x;
}

TEST_F(UiTest, ARowLaidOutInAScrollViewFillsFromTheLeft) {
    Train t = makeTrain(canvas("C"), 30);
    frame();
    EXPECT_FLOAT_EQ(t.content->rectSize().x, 30 * 100 + 29 * 10);
    EXPECT_FLOAT_EQ(ui::screenRect(*t.cars[0]).x, 300);
    EXPECT_FLOAT_EQ(ui::screenRect(*t.cars[2]).x, 520);
}

TEST_F(UiTest, ReleasedContentGlidesOnAndComesToRest) {
    Train t = makeTrain(canvas("C"), 30);
    frame();
    drag({600, 250}, {400, 250}, 10);  // 20 px a frame: 1200 px/s
    float atRelease = contentX(t);
    float speed = -t.scroll->velocity.x;
    EXPECT_GT(speed, 800) << "the glide starts near the finger's speed";
    EXPECT_LT(speed, 1200);
    float previous = atRelease, previousSpeed = speed;
    int frameOfRest = -1;
    for (int i = 0; i < 8 * 60; ++i) {
        frame();
        float x = contentX(t), v = -t.scroll->velocity.x;
        ASSERT_LE(x, previous + 1e-3f) << "keeps going the same way, frame " << i;
        ASSERT_LE(v, previousSpeed + 1e-3f) << "never speeds up, frame " << i;
        if (v == 0 && frameOfRest < 0) frameOfRest = i;
        previous = x;
        previousSpeed = v;
    }
    ASSERT_GE(frameOfRest, 0) << "comes to rest";
    EXPECT_LT(frameOfRest, 5 * 60);
    // Speed falls by 0.135 each second: the glide covers about speed / ln(1 / 0.135) pixels.
    EXPECT_NEAR(atRelease - previous, speed / std::log(1 / 0.135f), speed * 0.05f);
    float rest = contentX(t);
    frames(30);
    EXPECT_EQ(contentX(t), rest);
}

TEST_F(UiTest, AFingerOnAGlidingViewStopsIt) {
    Train t = makeTrain(canvas("C"), 30);
    frame();
    drag({600, 250}, {400, 250}, 5);
    frames(5);
    press({500, 250});
    float held = contentX(t);
    frames(20);
    EXPECT_EQ(contentX(t), held);
    EXPECT_EQ(t.scroll->velocity, Vec2{});
    release({500, 250});
}

// The wagons of a train take taps: a tap opens one, a drag that starts on one moves the train.
TEST_F(UiTest, ATappableWagonInAScrollViewClicksOnATapAndLetsADragMoveTheView) {
    struct Case {
        const char* what;
        std::function<void(Object*, int&)> makeTappable;
    };
    std::vector<Case> cases = {
        {"a button",
         [](Object* car, int& clicks) {
             car->addComponent<Button>()->addListener([&] { ++clicks; });
         }},
        {"an event trigger for clicks",
         [](Object* car, int& clicks) {
             car->addComponent<EventTrigger>()->addListener(TriggerEvent::PointerClick,
                                                            [&](PointerEvent&) { ++clicks; });
         }},
    };
    for (auto& cs : cases) {
        Object* c = canvas("C");
        Train t = makeTrain(c, 10);
        int clicks = 0;
        for (auto* car : t.cars) cs.makeTappable(car, clicks);
        frame();
        Vec2 onCar1 = ui::screenRect(*t.cars[1]).center();
        tap(onCar1);
        EXPECT_EQ(clicks, 1) << cs.what;
        drag(onCar1, onCar1 - Vec2{150, 0}, 10);
        EXPECT_EQ(clicks, 1) << cs.what;
        EXPECT_LT(contentX(t), -100) << cs.what;
        Object::destroyImmediate(c);
    }
}

// Pulling the row's start 100 px to the right, past the view's left edge (no inertia, so that
// only the edge rule moves the content after release).
TEST_F(UiTest, PullingPastTheEdgeDependsOnTheMovementType) {
    struct Case {
        const char* what;
        int movement;
        bool enabled;
        float minDuring, maxDuring;  // the content's x while still held
        float after;                 // one second after release
    };
    std::vector<Case> cases = {
        {"elastic gives way less than the finger, then springs back", ScrollRect::Elastic, true, 5,
         80, 0},
        {"clamped stops at the edge", ScrollRect::Clamped, true, 0, 0, 0},
        {"unrestricted follows the finger past the threshold", ScrollRect::Unrestricted, true, 90,
         90, 90},
        {"disabled does not move", ScrollRect::Elastic, false, 0, 0, 0},
    };
    for (auto& cs : cases) {
        Object* c = canvas("C");
        Train t = makeTrain(c, 10);
        t.scroll->movementType = cs.movement;
        t.scroll->inertia = false;
        t.scroll->setEnabled(cs.enabled);
        frame();
        press({400, 250});
        for (int i = 1; i <= 10; ++i) moveTo({400.0f + 10 * i, 250});
        EXPECT_GE(contentX(t), cs.minDuring - 0.01f) << cs.what;
        EXPECT_LE(contentX(t), cs.maxDuring + 0.01f) << cs.what;
        release({500, 250});
        frames(60);
        EXPECT_NEAR(contentX(t), cs.after, 0.5f) << cs.what;
        EXPECT_EQ(t.scroll->velocity, Vec2{}) << cs.what;
        Object::destroyImmediate(c);
    }
}

// Every point of the view is covered by a car, with gaps no wider than the spacing.
void expectRowCoversView(const Train& t, const std::string& when) {
    std::vector<Rect> rects;
    for (auto* c : t.cars) rects.push_back(ui::screenRect(*c));
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    Rect v = ui::screenRect(*t.view);
    float reached = v.x;
    for (auto& r : rects) {
        if (r.x + r.w < reached) continue;
        ASSERT_LE(r.x, reached + 10.01f) << when << ": a gap at x = " << reached;
        reached = std::max(reached, r.x + r.w);
    }
    ASSERT_GE(reached, v.x + v.w) << when << ": the row ends inside the view";
}

TEST_F(UiTest, TheEndlessScrollKeepsTheRowEndlessBothWaysAndTheOrderCanBeRestored) {
    Train t = makeTrain(canvas("C"), 6);
    frame();
    std::vector<Vec2> laidOut;
    for (auto* c : t.cars) laidOut.push_back(c->anchoredPosition());
    Vec2 start = t.content->anchoredPosition();
    auto* row = t.content->getComponent<RowLayout>();
    auto* fitter = t.content->getComponent<ContentSizeFitter>();

    auto* endless = t.view->addComponent<EndlessScroll>();
    EXPECT_FALSE(row->enabled());
    EXPECT_FALSE(fitter->enabled());
    EXPECT_EQ(t.scroll->movementType, ScrollRect::Unrestricted);
    EXPECT_FLOAT_EQ(endless->spacing, 10);

    struct Swipe {
        const char* what;
        float dx;
        int times;
    };
    for (auto sw : std::vector<Swipe>{{"leftwards", -150, 12}, {"rightwards", 150, 25}}) {
        int before = endless->recycled();
        for (int n = 0; n < sw.times; ++n) {
            press({500, 250});
            for (int i = 1; i <= 5; ++i) {
                moveTo({500 + sw.dx * float(i) / 5, 250});
                expectRowCoversView(t, std::string(sw.what) + " while dragging");
            }
            release({500 + sw.dx, 250});
            for (int i = 0; i < 20; ++i) {
                frame();
                expectRowCoversView(t, std::string(sw.what) + " while gliding");
            }
        }
        EXPECT_GT(endless->recycled() - before, 6) << sw.what << ": cars went round more than once";
    }
    bool reordered = false;
    for (int i = 0; i < 6; ++i) reordered |= t.content->child(i) != t.cars[size_t(i)];
    EXPECT_TRUE(reordered);

    // Put the train back as the app does: remove the endless scroll, restore the order, lay out.
    Object::destroy(endless);
    frame();
    t.scroll->stopMovement();
    for (int i = 0; i < 6; ++i) t.cars[size_t(i)]->setSiblingIndex(i);
    row->setEnabled(true);
    fitter->setEnabled(true);
    t.content->setAnchoredPosition(start);
    frame();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(t.content->child(i), t.cars[size_t(i)]);
        EXPECT_NEAR(t.cars[size_t(i)]->anchoredPosition().x, laidOut[size_t(i)].x, 1e-3) << i;
        EXPECT_NEAR(t.cars[size_t(i)]->anchoredPosition().y, laidOut[size_t(i)].y, 1e-3) << i;
    }
}

// Swiped both ways, fast and slow, a car never jumps in view: a car is moved from one end to the
// other only while wholly outside the view, and lands outside it. A row too short for that (the
// 400-wide view shows it whole or nearly) is not made endless at all: it stays laid out, keeps
// the scroll view's own movement type and springs back.
TEST_F(UiTest, TheEndlessScrollMovesCarsOnlyOutOfSightAndLeavesAShortRowAlone) {
    struct Case {
        const char* what;
        int cars;  // 100 wide, 10 apart
        bool endless;
    };
    for (Case cs :
         {Case{"a row the view shows whole", 3, false},
          Case{"a row a little longer than the view", 4, false}, Case{"a long row", 8, true}}) {
        SCOPED_TRACE(cs.what);
        Object* c = canvas("C");
        Train t = makeTrain(c, cs.cars);
        t.scroll->movementType = ScrollRect::Elastic;
        frame();
        auto* endless = t.view->addComponent<EndlessScroll>();
        EXPECT_EQ(endless->endless(), cs.endless);
        EXPECT_EQ(t.content->getComponent<RowLayout>()->enabled(), !cs.endless);
        EXPECT_EQ(t.scroll->movementType,
                  cs.endless ? ScrollRect::Unrestricted : ScrollRect::Elastic);
        Rect view = ui::screenRect(*t.view);
        auto inView = [&](const Rect& r) { return r.x < view.x + view.w && r.x + r.w > view.x; };
        int jumps = 0;
        auto watchedFrame = [&] {
            std::vector<Rect> before;
            for (auto* car : t.cars) before.push_back(ui::screenRect(*car));
            float x0 = ui::screenRect(*t.content).x;
            frame();
            float moved = ui::screenRect(*t.content).x - x0;
            for (size_t i = 0; i < t.cars.size(); ++i) {
                Rect after = ui::screenRect(*t.cars[i]);
                if (std::fabs(after.x - (before[i].x + moved)) < 0.5f) continue;
                ++jumps;
                EXPECT_FALSE(inView(before[i])) << "car " << i << " left from in view";
                EXPECT_FALSE(inView(after)) << "car " << i << " landed in view";
            }
        };
        for (float dx : {-300.0f, -120.0f, 300.0f, 120.0f, 300.0f}) {
            for (int n = 0; n < 4; ++n) {
                eventSystem().pointerDown(0, {500, 250});
                watchedFrame();
                for (int i = 1; i <= 5; ++i) {
                    eventSystem().pointerMove(0, {500 + dx * float(i) / 5, 250});
                    watchedFrame();
                }
                eventSystem().pointerUp(0, {500 + dx, 250});
                for (int i = 0; i < 30; ++i) watchedFrame();
            }
        }
        EXPECT_EQ(jumps > 0, cs.endless);
        EXPECT_EQ(endless->recycled() > 0, cs.endless);
        Object::destroyImmediate(c);
    }
}

TEST_F(UiTest, TheEndlessScrollMayBeAddedToTheContentAndKeepsUnevenGaps) {
    Train t = makeTrain(canvas("C"), 5);
    t.cars[0]->setSizeDelta({250, 100});  // a long engine in front
    frame();
    t.content->addComponent<EndlessScroll>();
    for (int n = 0; n < 10; ++n) {
        drag({500, 250}, {350, 250}, 5);
        frames(10);
        expectRowCoversView(t, "after swipe " + std::to_string(n));
        // Neighbours in sibling order stay exactly one spacing apart.
        for (int i = 1; i < 5; ++i) {
            Rect a = ui::screenRect(*t.content->child(i - 1)),
                 b = ui::screenRect(*t.content->child(i));
            ASSERT_NEAR(b.x - (a.x + a.w), 10, 1e-2) << "swipe " << n << " child " << i;
        }
    }
}

TEST_F(UiTest, AnEndlessScrollWithoutAScrollViewSaysSoOnce) {
    Object* c = canvas("C");
    Object* lone = box("Lone", c, {}, {10, 10});
    engine::clearLogHistory();
    lone->addComponent<EndlessScroll>();
    frames(3);
    int lines = 0;
    for (auto& l : engine::logHistory()) lines += l.find("EndlessScroll on") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace uitest
