// World drawing: sprites through cameras, their order, tint, flips, and screenshots.
// The screen is 200 x 100 pixels; a camera of orthographic size 5 shows 10 pixels a world unit.
#include <SDL2/SDL_image.h>

#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

struct SpriteTest : RenderTest {
    // Puts a sprite on a new object. The size is in world units, so the default 2 x 2 covers 20 x
    // 20 pixels under a camera of size 5. A picture that fails to load still gives a sprite, with
    // an empty picture.
    SpriteRenderer* sprite(const std::string& name, const std::string& picture, Vec3 pos,
                           Vec2 size = {2, 2}) {
        auto* s = object(name, pos)->addComponent<SpriteRenderer>();
        s->picture = loadPicture(picture);
        s->size = size;
        return s;
    }
};

TEST_F(SpriteTest, ASpriteAppearsWhereItsCameraMapsIt) {
    png("red", kRed);
    struct Case {
        Vec3 cameraPos;
        float orthoSize;
        Vec3 spritePos;
        // Both points count from the lower left. The outside point lies close to the sprite's edge
        // in most cases, so a wrong scale or offset shows as the wrong colour.
        Vec2 inside, outside;  // screen points
    };
    // The first case in numbers: (3, 1) is 30 px right of and 10 px above the centre (100, 50), so
    // the sprite is centred on (130, 60) and covers x from 120 to 140. The point at 145 is just
    // beyond it. In the third case 20 px a unit gives the centre (160, 70) and x from 140 to 180,
    // so 130 is sky.
    const Case cases[] = {
        {{0, 0, -10}, 5, {3, 1, 0}, {130, 60}, {145, 60}},  // 10 px a unit, centre (100, 50)
        {{2, 1, -10},
         5,
         {3, 1, 0},
         {110, 50},
         {130, 60}},  // the camera moved: the sprite moves the other way
        {{0, 0, -10},
         2.5f,
         {3, 1, 0},
         {160, 70},
         {130, 60}},  // half the size: twice as large, 20 px a unit
        {{0, 0, -10}, 5, {-9, -4, 0}, {5, 5}, {100, 50}},  // a corner of the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "sprite at " << c.spritePos.x << "," << c.spritePos.y << " camera at "
                     << c.cameraPos.x << " size " << c.orthoSize);
        Camera* cam = camera(c.cameraPos, c.orthoSize);
        SpriteRenderer* s = sprite("Red", "red", c.spritePos);
        auto img = frame();
        EXPECT_TRUE(near(img.at(int(c.inside.x), int(c.inside.y)), kRed));
        EXPECT_TRUE(near(img.at(int(c.outside.x), int(c.outside.y)), kSky));
        // Camera and sprite both go at once, since a leftover from this case would be drawn into
        // the next one's frame.
        Object::destroyImmediate(&cam->object());
        Object::destroyImmediate(&s->object());
    }
}

TEST_F(SpriteTest, SortingOrderThenDistanceThenHierarchyDecideWhichIsOnTop) {
    png("red", kRed);
    png("blue", kBlue);
    struct Case {
        const char* what;
        int orderRed, orderBlue;
        float zRed, zBlue;
        // The colour expected where the two sprites overlap.
        Color top;
    };
    // Red is made first in every case, so hierarchy alone puts blue on top.
    const Case cases[] = {
        {"equal: the later one in the hierarchy", 0, 0, 0, 0, kBlue},
        {"a higher sorting order wins over hierarchy", 1, 0, 0, 0, kRed},
        {"a lower sorting order loses even when nearer", 0, 1, -5, 0, kBlue},
        {"equal order: the nearer (lower z) wins", 0, 0, -1, 0, kRed},
        {"equal order: the farther one is below", 0, 0, 0, 1, kRed},
    };
    camera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Red is 4 units wide around x = 0, which is 80 to 120 on the screen. Blue is centred one
        // unit to the right and covers 90 to 130, so they share 90 to 120.
        SpriteRenderer* red = sprite("Red", "red", {0, 0, c.zRed}, {4, 4});
        SpriteRenderer* blue = sprite("Blue", "blue", {1, 0, c.zBlue}, {4, 4});
        red->sortingOrder = c.orderRed;
        blue->sortingOrder = c.orderBlue;
        auto img = frame();
        EXPECT_TRUE(near(img.at(105, 50), c.top));  // where they overlap
        // The two points outside the overlap show that both sprites were drawn, so the colour at
        // 105 really comes from the order and not from a missing sprite.
        EXPECT_TRUE(near(img.at(85, 50), kRed));    // red alone
        EXPECT_TRUE(near(img.at(125, 50), kBlue));  // blue alone
        Object::destroyImmediate(&red->object());
        Object::destroyImmediate(&blue->object());
    }
}

TEST_F(SpriteTest, FlipsRotationAndScaleMoveThePictureHalves) {
    png("halves", kRed, kGreen);  // red on the left, green on the right
    struct Case {
        const char* what;
        bool flipX;
        float rotation;
        Vec3 scale;
        Vec2 redAt, greenAt;
    };
    // The picture is 2 units wide, so it covers x from 90 to 110 with the colours meeting at 100,
    // and the points sit 5 px to either side. Scaled 3 times it covers 70 to 130, and the points
    // 75 and 125 would be sky at the plain size. The quarter turn takes the left end (-1, 0) to
    // (0, -1), hence red at y = 45.
    const Case cases[] = {
        {"as drawn", false, 0, {1, 1, 1}, {95, 50}, {105, 50}},
        {"flipped in x", true, 0, {1, 1, 1}, {105, 50}, {95, 50}},
        {"a negative x scale mirrors", false, 0, {-1, 1, 1}, {105, 50}, {95, 50}},
        {"turned a quarter anticlockwise: left goes down",
         false,
         90,
         {1, 1, 1},
         {100, 45},
         {100, 55}},
        {"scaled up 3 times", false, 0, {3, 3, 1}, {75, 50}, {125, 50}},
    };
    camera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* s = sprite("Halves", "halves", {0, 0, 0});
        s->flipX = c.flipX;
        s->object().setLocalEuler({0, 0, c.rotation});
        s->object().setLocalScale(c.scale);
        auto img = frame();
        EXPECT_TRUE(near(img.at(int(c.redAt.x), int(c.redAt.y)), kRed));
        EXPECT_TRUE(near(img.at(int(c.greenAt.x), int(c.greenAt.y)), kGreen));
        Object::destroyImmediate(&s->object());
    }
}

// The picture is white, so the colour on the screen is the tint alone, mixed with the background
// by its alpha.
TEST_F(SpriteTest, ColourTintsAndAlphaFades) {
    png("white", Color::white());
    // Over black the background adds nothing to the mix: what is seen is tint times alpha. Blue at
    // alpha 0.25 gives 0 * 0.75 + 1 * 0.25 = 0.25.
    camera({0, 0, -10}, 5, {0, 0, 0, 1});  // black behind
    struct Case {
        Color tint;
        Color seen;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}},
        {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}},
        {{1, 1, 1, 0.5f}, {0.5f, 0.5f, 0.5f, 1}},
        {{0, 0, 1, 0.25f}, {0, 0, 0.25f, 1}},
        {{1, 1, 1, 0}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SpriteRenderer* s = sprite("White", "white", {0, 0, 0});
        s->color = c.tint;
        auto img = frame();
        EXPECT_TRUE(near(img.at(100, 50), c.seen))
            << "tint " << c.tint.r << "," << c.tint.g << "," << c.tint.b << "," << c.tint.a;
        Object::destroyImmediate(&s->object());
    }
}

// Two cameras look at one sprite from different places, so each draws it at its own spot. Which
// spots are red then tells which camera's drawing survived.
TEST_F(SpriteTest, CamerasDrawInDepthOrderAndAClearingCameraCoversTheOnesBefore) {
    png("red", kRed);
    sprite("Red", "red", {0, 0, 0});
    Camera* back = camera({0, 0, -10}, 5, kBlue);
    Camera* front = camera({5, 0, -10}, 5, kGreen);  // sees the sprite 50 px to the left
    back->depth = 0;
    front->depth = 1;
    // Its green must not appear while this is off, which the blue at x = 150 checks below.
    front->clearBackground = false;
    auto img = frame();
    // Both draw the sprite; the front one does not clear, so the back camera's frame shows through.
    EXPECT_TRUE(near(img.at(100, 50), kRed));
    EXPECT_TRUE(near(img.at(50, 50), kRed));
    EXPECT_TRUE(near(img.at(150, 50), kBlue));

    // Now the front camera wipes the back one's picture, the sprite at x = 100 included, and
    // leaves only its own sprite at x = 50.
    front->clearBackground = true;
    img = frame();
    EXPECT_TRUE(near(img.at(100, 50), kGreen));
    EXPECT_TRUE(near(img.at(50, 50), kRed));

    // The roles swap: the back camera has the higher depth, clears to blue and leaves its own
    // sprite at x = 100.
    front->depth = -1;  // now drawn first, and the back camera clears over it
    img = frame();
    EXPECT_TRUE(near(img.at(100, 50), kRed));
    EXPECT_TRUE(near(img.at(50, 50), kBlue));
}

TEST_F(SpriteTest, HiddenThingsAreNotDrawn) {
    png("red", kRed);
    Camera* cam = camera();
    SpriteRenderer* s = sprite("Red", "red", {0, 0, 0});
    Object* parent = object("Parent");
    // The parent stands between the sprite and the scene root, so that the sprite can be hidden by
    // something above it while it is itself enabled and active.
    s->object().setParent(parent);

    s->setEnabled(false);
    EXPECT_TRUE(near(frame().at(100, 50), kSky)) << "a disabled sprite";
    s->setEnabled(true);
    parent->setActive(false);
    EXPECT_TRUE(near(frame().at(100, 50), kSky)) << "a sprite under an inactive parent";
    parent->setActive(true);
    // Seeing red again shows that the two sky results came from hiding, not from a sprite that was
    // never in view.
    EXPECT_TRUE(near(frame().at(100, 50), kRed));
    cam->setEnabled(false);
    // Sky is the camera's own background colour, so without a camera nobody paints it.
    EXPECT_TRUE(near(frame().at(100, 50), {0, 0, 0, 1})) << "no camera: black";
}

TEST_F(SpriteTest, AMissingPictureIsLoggedAndDrawsNothing) {
    camera();
    SpriteRenderer* s = sprite("Ghost", "no/such/picture", {0, 0, 0});
    EXPECT_FALSE(s->picture);
    bool logged = false;
    // Searches the whole history instead of one fixed entry, so other log lines do not matter.
    for (const auto& line : logHistory())
        logged |= line.find("no/such/picture") != std::string::npos;
    EXPECT_TRUE(logged);
    // The sky must still be there: a missing picture leaves out its sprite, not the frame.
    EXPECT_TRUE(near(frame().at(100, 50), kSky));
}

TEST_F(SpriteTest, ScreenshotWritesThePngOfTheFrame) {
    png("red", kRed);
    camera();
    sprite("Red", "red", {3, 1, 0});
    world.step(1.0 / 60);
    // The test makes neither of the two folders, so a successful save also shows that they are
    // created on the way.
    std::string file = (content / "shots" / "deep" / "frame.png").string();
    ASSERT_TRUE(render::saveScreenshot(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    // Stops the test here if the file did not load, before the surface is used.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 200);
    EXPECT_EQ(s->h, 100);
    // This format has the bytes in the order red, green, blue, alpha on every machine, which the
    // reader below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto px = [&](int x, int yUp) {
        // Surface rows run from the top, while the test counts y from the bottom. For (130, 60)
        // that is row 99 - 60 = 39 and byte 130 * 4 = 520 within it. Rows are stepped by the
        // pitch, because SDL may pad them.
        const Uint8* p = static_cast<Uint8*>(rgba->pixels) + (99 - yUp) * rgba->pitch + x * 4;
        return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
    };
    EXPECT_TRUE(near(px(130, 60), kRed));
    EXPECT_TRUE(near(px(10, 10), kSky));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);

    // A file that cannot be written is logged, not thrown.
    clearLogHistory();
    // The proc file system refuses new folders whoever runs the test, so the save fails for root
    // as well.
    EXPECT_FALSE(render::saveScreenshot("/proc/no-such-dir/frame.png"));
    EXPECT_FALSE(logHistory().empty());
}

}  // namespace
