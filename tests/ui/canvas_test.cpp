// Canvases on the screen: the scaler, overlay and camera canvases, and where things are on screen.
#include "ui/ui_fixture.h"

namespace uitest {
namespace {

// Checks where canvases and their boxes land in screen pixels, with y growing upwards from the
// bottom left. A test builds objects with the UiTest helpers on a 1000 x 500 screen, runs a frame
// so that the canvases take up the screen or camera state, and then reads the result through the
// ui functions, scaleFactor() or a raycast. After a change of screen or camera another frame has
// to run before a canvas is measured again. Rectangles are compared to within a hundredth of a
// pixel.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-2) << what;
    EXPECT_NEAR(got.y, want.y, 1e-2) << what;
    EXPECT_NEAR(got.w, want.w, 1e-2) << what;
    EXPECT_NEAR(got.h, want.h, 1e-2) << what;
}

TEST_F(UiTest, TheScalerBlendsWidthAndHeightRatios) {
    struct Case {
        Vec2 screen, reference;
        float match, expect;
    };
    // The blend is geometric: for 1000 x 500 against 800 x 600 the ratios are 1.25 and 0.8333, and
    // a match of 0.5 gives the root of their product, about 1.0206, not their mean of 1.0417. A
    // match of 0 takes the width ratio and 1 the height ratio. A zero reference width yields 1
    // instead of a division by zero.
    for (auto c : std::vector<Case>{{{1920, 1080}, {1920, 1080}, 0.5f, 1},
                                    {{960, 540}, {1920, 1080}, 0.3f, 0.5f},
                                    {{1000, 500}, {800, 600}, 0, 1.25f},
                                    {{1000, 500}, {800, 600}, 1, 500.0f / 600},
                                    {{1000, 500}, {800, 600}, 0.5f, std::sqrt(1.25f * 500 / 600)},
                                    {{1000, 500}, {0, 600}, 0.5f, 1}}) {
        EXPECT_NEAR(CanvasScaler::scaleFor(c.screen, c.reference, c.match), c.expect, 1e-5)
            << c.screen.x << "x" << c.screen.y << " ref " << c.reference.x << "x" << c.reference.y
            << " match " << c.match;
    }
}

TEST_F(UiTest, AnOverlayCanvasCoversTheScreenInCanvasUnits) {
    Object* c = canvas("C");
    auto* scaler = c->addComponent<CanvasScaler>();
    scaler->referenceResolution = {500, 250};  // the 1000 x 500 screen is twice that
    Object* corner = box("TopRight", c, {0, 0}, {50, 50});
    // With anchors and pivot all at the top right, the box's own corner sits on the canvas corner;
    // its 50 units become 100 pixels, hence 900 and 400 for its origin.
    corner->rect().anchorMin = corner->rect().anchorMax = corner->rect().pivot = {1, 1};
    Object* stretch = box("Stretch", c, {0, 0}, {-20, -20});
    stretch->rect().anchorMin = {0, 0};
    // Between spread anchors the size is added to the parent's: 500 - 20 = 480 by 230 units, which
    // leaves 10 units, or 20 pixels, on each side.
    stretch->rect().anchorMax = {1, 1};
    frame();
    auto* cv = c->getComponent<Canvas>();
    EXPECT_FLOAT_EQ(cv->scaleFactor(), 2);
    EXPECT_EQ(c->rectSize(), (Vec2{500, 250}));
    expectRect(ui::screenRect(*c), {0, 0, 1000, 500}, "the canvas");
    expectRect(ui::screenRect(*corner), {900, 400, 100, 100}, "anchored top right");
    expectRect(ui::screenRect(*stretch), {20, 20, 960, 460}, "stretched with a margin");
    // The screen changes: the canvas follows in the next frame. Turned upright, the screen is
    // narrower than 4:3: the canvas keeps the landscape shape, letterboxed across the middle, and
    // scales for that band.
    Screen::set(500, 1000, 160);
    frame();
    // The band is 500 wide and 500 * 3 / 4 = 375 high, starting at (1000 - 375) / 2 = 312.5. The
    // scale follows the width, 500 / 500 = 1.
    EXPECT_NEAR(cv->scaleFactor(), 1, 1e-6);
    expectRect(ui::screenRect(*c), {0, 312.5f, 500, 375}, "letterboxed when upright");
    expectRect(ui::screenRect(*corner), {450, 637.5f, 50, 50}, "after the screen turned");
    EXPECT_EQ(eventSystem().raycast({495, 685}), corner);
    // The corner box would reach up here if the canvas filled the whole height.
    EXPECT_EQ(eventSystem().raycast({475, 950}), nullptr) << "nothing in the bar above";
    // A 4:3 screen is filled.
    Screen::set(800, 600, 160);
    frame();
    expectRect(ui::screenRect(*c), {0, 0, 800, 600}, "4:3 filled");
    // A world position under an overlay canvas is a screen position.
    EXPECT_EQ(ui::screenPoint(*corner, {12, 34}), (Vec2{12, 34}));
}

TEST_F(UiTest, ACameraCanvasFillsItsCamerasViewAndIsHitThroughIt) {
    Object* camObj = Object::create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->setPosition({10, 20, -10});
    auto* cam = camObj->addComponent<Camera>();
    // The size is half the view's height, so 50 pixels make one world unit and the view's bottom
    // left lies at (0, 15). The 100 pixel box is therefore 2 units wide.
    cam->orthographicSize = 5;  // a 20 x 10 world rectangle on the 1000 x 500 screen
    Object* c = canvas("C");
    auto* cv = c->getComponent<Canvas>();
    cv->renderMode = Canvas::CameraSpace;
    cv->worldCamera = Ref<Camera>(cam);
    Object* b = box("B", c, {0, 0}, {100, 100});
    b->rect().anchorMin = b->rect().anchorMax = b->rect().pivot = {0, 0};
    frame();
    expectRect(ui::screenRect(*b), {0, 0, 100, 100}, "through the camera");
    Rect wb = b->worldBounds();
    EXPECT_NEAR(wb.x, 0, 1e-4);
    EXPECT_NEAR(wb.y, 15, 1e-4);
    EXPECT_NEAR(wb.w, 2, 1e-4);
    // The camera stands at z = -10, so 90 means a distance of 100.
    EXPECT_NEAR(c->position().z, 90, 1e-4) << "planeDistance in front of the camera";
    EXPECT_EQ(eventSystem().raycast({50, 50}), b);
    camObj->setPosition({12, 20, -10});  // the camera moves: the canvas goes with it
    frame();
    expectRect(ui::screenRect(*b), {0, 0, 100, 100}, "after the camera moved");
    cam->setEnabled(false);
    frame();
    EXPECT_EQ(eventSystem().raycast({50, 50}), nullptr) << "no camera, no canvas";
    EXPECT_TRUE(ui::canvasesInDrawOrder().empty());
    // A plain world object is placed through the main camera.
    cam->setEnabled(true);
    Object* thing = Object::create("Thing");
    thing->setPosition({11, 21, 0});
    // The thing is one unit left of and one above the camera, now at (12, 20): 50 pixels each way
    // from the screen centre (500, 250).
    EXPECT_EQ(ui::screenPoint(*thing, thing->position()), (Vec2{450, 300}));
    EXPECT_EQ(ui::worldToScreen({12, 20, 0}), (Vec2{500, 250}));
}

TEST_F(UiTest, ARootCanvasUnderAMovedObjectStillCoversTheScreen) {
    struct Case {
        Vec3 scale;
        float turn;
    };
    // Uneven scale and a turn are tried separately, since undoing both at once would need a skew,
    // which a position, rotation and scale cannot express.
    for (auto cs : std::vector<Case>{{{2, 3, 1}, 0}, {{2, 2, 1}, 30}}) {
        Object* holder = Object::create("Clip");
        holder->setPosition({300, 100, 0});
        holder->setLocalScale(cs.scale);
        holder->setLocalEuler({0, 0, cs.turn});
        Object* c = canvas("Canvas");
        c->setParent(holder, false);
        frame();
        expectRect(ui::screenRect(*c), {0, 0, 1000, 500}, "turned " + std::to_string(cs.turn));
        Object::destroyImmediate(holder);
    }
}

TEST_F(UiTest, CanvasesAndGraphicsAreDrawnBottomFirst) {
    Object* camObj = Object::create("Cam");
    auto* cam = camObj->addComponent<Camera>();
    Object* top = canvas("Top", 5);
    box("T1", top, {}, {10, 10});
    Object* under = canvas("Under", 0);
    Object* u1 = box("U1", under, {}, {10, 10});
    box("U1a", u1, {}, {10, 10});
    box("U2", under, {}, {10, 10});
    // The highest order of the three still comes first in the list, because the render mode is
    // weighed before the order.
    Object* world = canvas("World", 99);
    world->getComponent<Canvas>()->renderMode = Canvas::CameraSpace;
    world->getComponent<Canvas>()->worldCamera = Ref<Camera>(cam);
    box("W1", world, {}, {10, 10});
    frame();
    std::vector<std::string> canvases, graphics;
    for (Canvas* c : ui::canvasesInDrawOrder()) canvases.push_back(c->object().name());
    ui::forEachGraphicInDrawOrder(
        [&](Graphic& g, Canvas&) { graphics.push_back(g.object().name()); });
    EXPECT_EQ(canvases, (std::vector<std::string>{"World", "Under", "Top"}))
        << "camera canvases below overlays";
    // Within a canvas a parent precedes its children, and a whole subtree precedes the next
    // sibling, so U1a lies over U1 and under U2.
    EXPECT_EQ(graphics, (std::vector<std::string>{"W1", "U1", "U1a", "U2", "T1"}));
}

}  // namespace
}  // namespace uitest
