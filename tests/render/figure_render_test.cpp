// Skeletal figures: their posed parts are drawn in the world and on canvases, and each animation
// moves them. The screen is 200 x 100 pixels; the camera shows 10 pixels a world unit.
#include "engine/motion/skeleton_figure.h"
#include "engine/ui/canvas.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// A red 4 x 4 box on the root bone and a blue ball of diameter 2 on an arm bone above it.
const char* kRig = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "box",
     "attachments": {"box": {"shape": "rect", "size": [4, 4], "color": "#ff0000"}}},
    {"name": "ball", "bone": "arm", "attachment": "dot",
     "attachments": {"dot": {"shape": "ellipse", "size": [2, 2], "color": "#0000ff"}}}],
  "animations": {
    "Wave": {"duration": 1, "bones": {"arm": {"translate": [[0, 0, 0], [1, 6, 0]]}}},
    "Hop": {"duration": 1, "bones": {"root": {"translate": [[0, 0, 0], [1, 0, 3]]}}}}
})";

struct FigureTest : RenderTest {
    Rig rig = makeRig(Json::parse(kRig), "RenderTestRig");
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) world.step(1.0 / 60);
    }
};

TEST_F(FigureTest, AWorldFigureDrawsItsPartsInSlotOrderAndEachAnimationMovesThem) {
    camera();
    auto* fig = object("Figure")->addComponent<SkeletonAnimation>();
    fig->initialize(rig);
    auto img = frame();
    EXPECT_TRUE(near(img.at(100, 50), kBlue)) << "the ball's slot is drawn after the box's";
    EXPECT_TRUE(near(img.at(109, 59), kRed))
        << "an ellipse, not a square: its bounding corner shows the box";
    EXPECT_TRUE(near(img.at(125, 50), kSky));

    struct Case {
        const char* animation;
        Vec2 ballAt;  // after half the animation
        Vec2 boxAt;
    };
    const Case cases[] = {{"Wave", {130, 50}, {100, 50}}, {"Hop", {100, 65}, {100, 65}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        fig->setAnimation(0, c.animation, false);
        run(0.5);
        img = frame();
        EXPECT_TRUE(near(img.at(int(c.ballAt.x), int(c.ballAt.y)), kBlue));
        Vec2 boxProbe = c.boxAt + Vec2{-15, -15};
        EXPECT_TRUE(near(img.at(int(boxProbe.x), int(boxProbe.y)), kRed));
    }

    fig->color = {1, 1, 1, 0};  // the whole figure faded out
    run(0.1);
    EXPECT_TRUE(near(frame().at(85, 50), kSky));
}

TEST_F(FigureTest, AFigureOnACanvasDrawsInTheCanvasOrder) {
    camera();
    Object* canvas = object("Canvas");
    canvas->rect();
    canvas->addComponent<Canvas>();
    Object* holder = Object::create("Figure", canvas);
    holder->rect().sizeDelta = {40, 40};
    holder->setLocalScale({10, 10, 1});  // rig units are canvas units: 4 x 4 becomes 40 x 40
    auto* fig = holder->addComponent<SkeletonGraphic>();
    fig->initialize(rig);
    Object* cover = Object::create("Cover", canvas);
    cover->rect().sizeDelta = {10, 10};
    cover->setAnchoredPosition({-15, 0});
    cover->addComponent<Image>()->color = kGreen;
    auto img = frame();
    EXPECT_TRUE(near(img.at(100, 50), kBlue));
    EXPECT_TRUE(near(img.at(115, 60), kRed));
    EXPECT_TRUE(near(img.at(85, 50), kGreen)) << "a later sibling covers the figure";
}

}  // namespace
