// Canvas drawing: overlay and camera canvases, the scaler, images, raw images and texts, and the
// order of all of them. The screen is 200 x 100 pixels.
#include <functional>

#include "engine/platform/sdl_painter.h"
#include "engine/platform/sdl_text.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Builds small scenes of canvases, images and texts, draws them and probes single pixels or the
// bounds of everything that differs from the background. The helpers here place elements in canvas
// units from the canvas centre, which is pixel (100, 50), and a positive y gives a larger y in the
// captured image. Tests that change a scene draw it again and compare the new frame, or the
// renderer's counts for it, with what the change should cause. The last test drives a renderer
// over its own software surface, because it checks which frames are skipped.
struct UiTest : RenderTest {
    Canvas* canvas(const std::string& name, int mode = Canvas::Overlay, Camera* cam = nullptr) {
        Object* o = object(name);
        o->rect();
        auto* c = o->addComponent<Canvas>();
        c->renderMode = mode;
        c->worldCamera = cam;
        return c;
    }
    // A UI object centred at `pos` (canvas units from the canvas centre), `size` large.
    Object* element(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
        Object* o = Object::create(name, parent);
        o->rect().sizeDelta = size;
        o->setAnchoredPosition(pos);
        return o;
    }
    // With no picture name the sprite stays unset and the image is a plain rectangle in its
    // colour. A name that cannot be loaded also leaves it unset.
    Image* image(const std::string& name, Object* parent, Vec2 pos, Vec2 size, Color c,
                 const std::string& pic = "") {
        auto* im = element(name, parent, pos, size)->addComponent<Image>();
        im->color = c;
        if (!pic.empty()) im->sprite = loadPicture(pic);
        return im;
    }
};

// The bounds of the pixels that differ from `bg` (x0, y0, x1, y1 in screen pixels), or x0 > x1.
struct Ink {
    // The starting bounds are inverted, so the first differing pixel replaces all four and an
    // image without ink keeps x0 > x1. The bounds are inclusive: ink from 10 to 29 is 20 pixels
    // wide though x1 - x0 is 19.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, count = 0;
    bool colourful = false;  // some pixel far from grey
};
Ink inkIn(const render::FrameImage& img, Color bg) {
    Ink k;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = img.at(x, y);
            // Pixels within 0.1 of the background are not ink, so the faintest edges of smoothed
            // letters do not widen the bounds.
            if (near(c, bg, 0.1f)) continue;
            k.x0 = std::min(k.x0, x);
            k.y0 = std::min(k.y0, y);
            k.x1 = std::max(k.x1, x);
            k.y1 = std::max(k.y1, y);
            ++k.count;
            float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            // Measures the spread between the strongest and weakest channel. Black letters
            // smoothed on white give greys with a spread near 0, while pure blue gives 1.
            k.colourful |= hi - lo > 0.4f;
        }
    return k;
}

TEST_F(UiTest, AnOverlayImageCoversItsRectangleInScreenPixels) {
    camera();
    Canvas* c = canvas("Canvas");
    image("Box", &c->object(), {30, 10}, {40, 20}, kRed);  // centre (130, 60): 110..150 x 50..70
    auto img = frame();
    EXPECT_TRUE(near(img.at(112, 52), kRed));
    EXPECT_TRUE(near(img.at(148, 68), kRed));
    EXPECT_TRUE(near(img.at(108, 60), kSky));
    EXPECT_TRUE(near(img.at(130, 72), kSky));
}

TEST_F(UiTest, TheScalerResizesAnOverlayCanvas) {
    camera();
    Canvas* c = canvas("Canvas");
    auto* scaler = c->object().addComponent<CanvasScaler>();
    // Without the scaler the box would cover x 140 to 180, so the probe at 125 would show sky and
    // the one at 143 red.
    scaler->referenceResolution = {400, 200};             // the screen is half of it: factor 0.5
    image("Box", &c->object(), {60, 0}, {40, 20}, kRed);  // centre (130, 50), 20 x 10 px
    auto img = frame();
    EXPECT_TRUE(near(img.at(125, 47), kRed));
    EXPECT_TRUE(near(img.at(135, 53), kRed));
    EXPECT_TRUE(near(img.at(117, 50), kSky));
    EXPECT_TRUE(near(img.at(143, 50), kSky));
}

TEST_F(UiTest, ACameraCanvasFillsItsCameraWhereverTheCameraIs) {
    // The camera is off the origin and has another size than in the other tests, yet the probes
    // are those of the overlay test: one canvas unit is still one screen pixel.
    Camera* cam = camera({7, 3, -10}, 2);
    Canvas* c = canvas("Canvas", Canvas::CameraSpace, cam);
    image("Box", &c->object(), {30, 10}, {40, 20}, kBlue);
    auto img = frame();
    EXPECT_TRUE(near(img.at(112, 52), kBlue));
    EXPECT_TRUE(near(img.at(148, 68), kBlue));
    EXPECT_TRUE(near(img.at(108, 60), kSky));

    cam->object().setActive(false);  // a camera canvas without its camera is not drawn
    img = frame();
    // Black and not the sky colour, since no active camera is left to paint its background.
    EXPECT_TRUE(near(img.at(130, 60), {0, 0, 0, 1}));
}

TEST_F(UiTest, LaterSiblingsAndChildrenCoverEarlierOnes) {
    camera();
    Canvas* c = canvas("Canvas");
    // A covers x 70 to 110 and B 90 to 130, so they overlap from 90 to 110. The child covers 85 to
    // 95 and straddles B's left edge, which is why it is probed at both 86 and 94.
    Image* a = image("A", &c->object(), {-10, 0}, {40, 40}, kRed);
    image("B", &c->object(), {10, 0}, {40, 40}, kBlue);
    image("AChild", &a->object(), {0, 15}, {10, 10}, kGreen);  // child of A: above A, below B
    auto img = frame();
    EXPECT_TRUE(near(img.at(85, 50), kRed));
    EXPECT_TRUE(near(img.at(100, 50), kBlue));  // the overlap: B is later
    EXPECT_TRUE(near(img.at(86, 65), kGreen));  // the child over its parent
    EXPECT_TRUE(near(img.at(94, 65), kBlue));   // but under the later sibling

    // Moving A to the end takes its child along, so both now cover B.
    a->object().setAsLastSibling();
    img = frame();
    EXPECT_TRUE(near(img.at(100, 50), kRed));
    EXPECT_TRUE(near(img.at(94, 65), kGreen));
}

TEST_F(UiTest, CanvasesAndSpritesTakeTurnsBySortingOrder) {
    png("green", kGreen);
    Camera* cam = camera();
    auto* sprite = object("Sprite", {0, 0, 0})->addComponent<SpriteRenderer>();
    sprite->picture = loadPicture("green");
    // The camera shows 10 world units over 100 pixels of height, so 2 units are 20 pixels. The
    // canvas image behind is 60 pixels wide, and the centre pixel belongs to both.
    sprite->size = {2, 2};  // 20 px at the centre
    Canvas* world = canvas("CameraCanvas", Canvas::CameraSpace, cam);
    image("Back", &world->object(), {0, 0}, {60, 60}, kBlue);
    Canvas* top = canvas("Overlay");
    image("Corner", &top->object(), {-90, -40}, {20, 20}, kRed);

    struct Case {
        int canvasOrder, spriteOrder;
        Color centre;
    };
    const Case cases[] = {
        {0, 0, kGreen},  // equal orders: the sprite is nearer than the canvas plane
        {1, 0, kBlue},
        {0, 1, kGreen},
        {-1, 0, kGreen},
    };
    for (const Case& k : cases) {
        // Only the orders change between frames, so the drawing order has to be worked out anew
        // for each frame.
        world->sortingOrder = k.canvasOrder;
        sprite->sortingOrder = k.spriteOrder;
        auto img = frame();
        EXPECT_TRUE(near(img.at(100, 50), k.centre))
            << "canvas " << k.canvasOrder << " sprite " << k.spriteOrder;
        EXPECT_TRUE(near(img.at(10, 10), kRed)) << "the overlay is above every camera";
    }
}

TEST_F(UiTest, ImagePicturesTintFadeAndKeepTheirAspect) {
    png("halves", kRed, kGreen, 32, 16);  // 2:1
    png("white", Color::white());
    // On a black background a faded white picture shows its alpha directly: 0.5 * 1 + 0.5 * 0 =
    // 0.5.
    camera({0, 0, -10}, 5, {0, 0, 0, 1});
    Canvas* c = canvas("Canvas");
    Image* tinted = image("Tinted", &c->object(), {-60, 0}, {40, 40}, {1, 0.5f, 0, 1}, "white");
    Image* faded = image("Faded", &c->object(), {0, 0}, {40, 40}, {1, 1, 1, 0.5f}, "white");
    Image* kept = image("Kept", &c->object(), {60, 0}, {40, 40}, Color::white(), "halves");
    // The picture then covers y 40 to 60 only. The probe at y 65 is inside the element's
    // rectangle, 30 to 70, but outside the picture.
    kept->preserveAspect = true;  // 40 x 20 in the middle of its 40 x 40
    auto img = frame();
    EXPECT_TRUE(near(img.at(40, 50), {1, 0.5f, 0, 1}));
    EXPECT_TRUE(near(img.at(100, 50), {0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(near(img.at(150, 50), kRed));
    EXPECT_TRUE(near(img.at(170, 50), kGreen));
    EXPECT_TRUE(near(img.at(160, 65), {0, 0, 0, 1})) << "above the kept aspect's picture";
    (void)tinted;
    (void)faded;
}

TEST_F(UiTest, ARawImageShowsItsTextureRectangle) {
    png("halves", kRed, kGreen);
    camera();
    Canvas* c = canvas("Canvas");
    struct Case {
        Rect uv;
        Color left, right;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, kRed, kGreen},
        {{0.5f, 0, 0.5f, 1}, kGreen, kGreen},  // the right half only
        {{0, 0, 0.5f, 1}, kRed, kRed},
        {{1, 0, -1, 1}, kGreen, kRed},  // a negative width mirrors
    };
    for (const Case& k : cases) {
        auto* raw = element("Raw", &c->object(), {0, 0}, {40, 40})->addComponent<RawImage>();
        raw->texture = loadPicture("halves");
        // The rectangle maps the element's left edge to uv.x and its right edge to uv.x + uv.w.
        // For {1, 0, -1, 1} that runs from 1 back to 0, so the green half comes first.
        raw->uvRect = k.uv;
        auto img = frame();
        EXPECT_TRUE(near(img.at(88, 50), k.left)) << k.uv.x << " " << k.uv.w;
        EXPECT_TRUE(near(img.at(112, 50), k.right)) << k.uv.x << " " << k.uv.w;
        Object::destroyImmediate(&raw->object());
    }
}

TEST_F(UiTest, WhatAGraphicWithoutAPictureShows) {
    camera();
    Canvas* c = canvas("Canvas");
    image("Invisible", &c->object(), {-50, 0}, {40, 40}, {1, 0, 0, 0});
    image("Panel", &c->object(), {0, 0}, {40, 40}, kRed);  // no picture: a plain rectangle
    Image* ghost = image("Ghost", &c->object(), {50, 0}, {40, 40}, {1, 1, 1, 0}, "no/such/picture");
    EXPECT_FALSE(ghost->sprite);
    // A failed load is reported by a log line that names the picture, and it does not stop the
    // frame from being drawn.
    bool logged = false;
    for (const auto& line : logHistory())
        logged |= line.find("no/such/picture") != std::string::npos;
    EXPECT_TRUE(logged);
    auto img = frame();
    EXPECT_TRUE(near(img.at(50, 50), kSky)) << "alpha 0 draws nothing";
    EXPECT_TRUE(near(img.at(100, 50), kRed));
    EXPECT_TRUE(near(img.at(150, 50), kSky));
}

struct TextTest : UiTest {
    // Black by default, so that smoothed letters stay grey and do not count as colourful. The
    // parent may be null for a text that is only measured.
    Text* text(Object* parent, const std::string& s, Vec2 pos, Vec2 size, float fontSize = 40) {
        auto* t = element("Text", parent, pos, size)->addComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->color = {0, 0, 0, 1};
        return t;
    }
    // A skip in SetUp keeps the test body from running, so no test here has to deal with a missing
    // font.
    void SetUp() override {
        if (fontFile("andika").empty() || fontFile("emoji").empty())
            GTEST_SKIP() << "fonts-sil-andika and fonts-noto-color-emoji are needed";
    }
};

TEST_F(TextTest, LettersAreDrawnInTheirColourInsideTheirRectangleAsAligned) {
    camera({0, 0, -10}, 5, Color::white());
    Canvas* c = canvas("Canvas");
    // The rectangle is 180 wide around x = 100, which gives the limits 10 and 190 that the ink
    // must keep to under every alignment.
    Text* t = text(&c->object(), "ag", {0, 0}, {180, 80});
    struct Case {
        int alignment;
        int minX, maxX;  // where the ink's centre may be
    };
    const Case cases[] = {{Text::Left, 10, 40}, {Text::Center, 90, 110}, {Text::Right, 160, 190}};
    for (const Case& k : cases) {
        t->alignment = k.alignment;
        auto img = frame();
        Ink ink = inkIn(img, Color::white());
        ASSERT_GT(ink.count, 50) << "alignment " << k.alignment;
        int cx = (ink.x0 + ink.x1) / 2;
        EXPECT_GE(cx, k.minX) << "alignment " << k.alignment;
        EXPECT_LE(cx, k.maxX) << "alignment " << k.alignment;
        EXPECT_FALSE(ink.colourful);
        EXPECT_GE(ink.x0, 10);
        EXPECT_LE(ink.x1, 190);
        int cy = (ink.y0 + ink.y1) / 2;
        // The tolerance is wide because the ink of these letters is not centred as their line is:
        // the g hangs below the baseline and no tall letter balances it.
        EXPECT_NEAR(cy, 50, 12) << "centred vertically";
    }
    t->color = {0, 0, 1, 1};
    t->alignment = Text::Center;
    Ink blue = inkIn(frame(), Color::white());
    EXPECT_TRUE(blue.colourful) << "blue letters";
}

TEST_F(TextTest, RastersAndTexturesAreMadeOnceAndAFadeReusesThem) {
    png("white", Color::white());
    camera({0, 0, -10}, 5, Color::white());
    Canvas* c = canvas("Canvas");
    Text* t = text(&c->object(), "Hello", {0, 0}, {180, 80});
    image("A", &c->object(), {-80, 0}, {20, 20}, kRed, "white");
    image("B", &c->object(), {80, 0}, {20, 20}, kBlue, "white");
    Ink full = inkIn(frame(), Color::white());
    EXPECT_GT(full.count, 50);
    // The counts belong to the latest frame alone, so they have to be read before another one is
    // drawn.
    auto first = render::lastOffscreenFrame();
    EXPECT_EQ(first.textRasters, 1);
    EXPECT_EQ(first.pictureUploads, 1) << "two images of one picture share its texture";

    // The steps build on each other. Alpha is no part of what identifies a raster, but the colour
    // and the words are. The last step costs nothing only because a red "Hello" was made two steps
    // earlier and was kept while "Bye" was shown.
    struct Step {
        const char* what;
        std::function<void()> change;
        int rasters;
    };
    const Step steps[] = {
        {"the same frame again", [] {}, 0},
        {"half faded", [&] { t->color.a = 0.5f; }, 0},
        {"moved",
         [&] {
             t->object().setAnchoredPosition({5, 5});
         },
         0},
        {"another colour",
         [&] {
             t->color = {1, 0, 0, 0.5f};
         },
         1},
        {"other words", [&] { t->text = "Bye"; }, 1},
        {"back to earlier words", [&] { t->text = "Hello"; }, 0},
    };
    for (const Step& s : steps) {
        s.change();
        frame();
        auto st = render::lastOffscreenFrame();
        EXPECT_EQ(st.textRasters, s.rasters) << s.what;
        EXPECT_EQ(st.pictureUploads, 0) << s.what;
    }
    t->color.a = 0;
    // Each image is 20 x 20 pixels with edges on whole pixels, so exactly 800 pixels differ from
    // white; a single visible pixel of the text would break the count.
    EXPECT_EQ(inkIn(frame(), Color::white()).count, 2 * 20 * 20 / 1)
        << "only the two images are left";
}

TEST_F(TextTest, EmojiTextsKeepTheirColoursAndLongTextsWrap) {
    camera({0, 0, -10}, 5, Color::white());
    Canvas* c = canvas("Canvas");
    Text* e = text(&c->object(), "\xF0\x9F\x8D\x8C", {-50, 0}, {80, 80}, 60);  // a banana
    e->font = "emoji";
    Ink banana = inkIn(frame(), Color::white());
    EXPECT_TRUE(banana.colourful)
        << "colour glyphs are pictures: the black text colour does not paint them";
    EXPECT_GT(banana.x1 - banana.x0, 30);
    // Ink is measured over the whole frame, so the banana has to go before the next text is drawn.
    Object::destroyImmediate(&e->object());

    Text* longText = text(&c->object(), "one two three four", {0, 0}, {90, 100}, 16);
    Ink wrapped = inkIn(frame(), Color::white());
    // The same words in a rectangle of 190 give the height of a single line to compare with; at 90
    // they must break.
    longText->object().rect().sizeDelta = {190, 100};
    Ink oneLine = inkIn(frame(), Color::white());
    EXPECT_LE(wrapped.x1 - wrapped.x0, 92);
    EXPECT_GT(wrapped.y1 - wrapped.y0, (oneLine.y1 - oneLine.y0) * 2) << "at least three lines";
}

TEST_F(TextTest, TheMeasurerGivesTheDrawnSize) {
    // The measurer is shared by all texts and outlives the test, so it is removed again at the
    // end.
    installSdlTextMeasurer();
    Text* t = text(nullptr, "ag", {0, 0}, {10, 10});
    Vec2 small = t->preferredSize();
    t->fontSize = 80;
    Vec2 large = t->preferredSize();
    // The preferred width exceeds the rectangle's 10 units, so the text's own rectangle does not
    // limit it.
    EXPECT_GT(small.x, 10);
    EXPECT_NEAR(large.x / small.x, 2, 0.15);
    t->text = "ag\nag";
    // Two lines must be nearly twice as high as one at the same font size, which is why this
    // compares with the large measurement.
    EXPECT_GT(t->preferredSize().y, large.y * 1.8f);
    Text::setMeasurer({});
}

}  // namespace

namespace {

// A frame that would look like the last one drawn is skipped; any change on screen draws it, and
// a steady picture drawn at another size gets a copy at that size from its second frame on.
TEST_F(TextTest, AStillFrameIsSkippedAndAnyChangeIsDrawn) {
    png("white", Color::white(), 64, 64);
    camera({0, 0, -10}, 5, Color::white());
    Canvas* c = canvas("Canvas");
    Text* t = text(&c->object(), "Hello", {0, 0}, {180, 80});
    Image* im = image("A", &c->object(), {-80, 0}, {20, 20}, kRed, "white");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(target, nullptr);
    {
        // The renderer is owned by this inner block, so it is gone before the SDL target and
        // surface it was built on are released below.
        auto owned = makeSdlRenderer(target, surface);
        render::Renderer& renderer = *owned;
        world.step(1.0 / 60);
        EXPECT_TRUE(renderer.drawFrameIfChanged(world)) << "the first frame";
        // Each frame is compared with the last one drawn, not with older ones: going back to
        // "Hello" is drawn again because "Bye" was on screen just before. Stepping the world is no
        // change in itself.
        struct Step {
            const char* what;
            std::function<void()> change;
            bool drawn;
        };
        const Step steps[] = {
            {"nothing changed, the world stepped", [] {}, false},
            {"an image moved",
             [&] {
                 im->object().setAnchoredPosition({-70, 0});
             },
             true},
            {"still again", [] {}, false},
            {"its colour", [&] { im->color = kBlue; }, true},
            {"a new text", [&] { t->text = "Bye"; }, true},
            {"the text as before", [&] { t->text = "Hello"; }, true},
            {"still", [] {}, false},
        };
        for (const Step& s : steps) {
            s.change();
            world.step(1.0 / 60);
            EXPECT_EQ(renderer.drawFrameIfChanged(world), s.drawn) << s.what;
        }
        // A new size starts the count of steady frames afresh, whatever was prepared for the
        // picture at 20 x 20.
        im->object().rect().sizeDelta = {24, 24};
        int copies[2];
        for (int& n : copies) {
            world.step(1.0 / 60);
            // Draws unconditionally, since the second of these frames equals the first and
            // drawFrameIfChanged would skip it before a copy could be made.
            renderer.drawFrame(world);
            n = renderer.lastFrame().scaledCopies;
        }
        EXPECT_EQ(copies[0], 0) << "a size seen once is scaled by the target";
        EXPECT_EQ(copies[1], 1) << "the 64-pixel picture steady at 24";
        // The image was moved to -70, so its centre is at x = 100 - 70 = 30 in row 50. RGBA32
        // stores bytes in the order red, green, blue, alpha, so p[0] is red and p[2] is blue.
        const Uint8* p = static_cast<Uint8*>(surface->pixels) + 50 * surface->pitch + 30 * 4;
        EXPECT_LT(p[0], 40);
        EXPECT_GT(p[2], 200) << "the copy is tinted blue";
    }
    // The software renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(surface);
}

}  // namespace
