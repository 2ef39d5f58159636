// Frames drawn only where they changed: on a software target, whose pixels stay, every frame that
// drawFrameIfChanged draws in part must leave exactly the pixels a whole frame has, whatever
// moves, grows, turns, fades or is scaled across the screen's edges.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/platform/sdl_painter.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "render_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using rendertest::RenderTest;

struct Target {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Target()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// Rows of two targets' pixels that differ.
int rowsThatDiffer(const Target& a, const Target& b) {
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        wrong += std::memcmp(static_cast<Uint8*>(a.surface->pixels) + y * a.surface->pitch,
                             static_cast<Uint8*>(b.surface->pixels) + y * b.surface->pitch,
                             200 * 4) != 0;
    return wrong;
}

struct PartialFrames : RenderTest {
    Image* image(const std::string& name, Object* parent, Vec2 pos, Vec2 size, Color c,
                 const std::string& pic) {
        Object* o = Object::create(name, parent);
        o->rect().sizeDelta = size;
        o->setAnchoredPosition(pos);
        auto* im = o->addComponent<Image>();
        im->color = c;
        im->sprite = loadPicture(pic);
        return im;
    }
};

TEST_F(PartialFrames, EveryPartlyDrawnFrameHasTheWholeFramesPixels) {
    png("left", rendertest::kRed, rendertest::kBlue, 32, 32);
    png("sky", {0.2f, 0.6f, 0.9f, 1}, {0.9f, 0.9f, 0.3f, 1}, 64, 48);
    png("half", {0, 1, 0, 0.5f}, {1, 1, 1, 0.25f}, 24, 24);
    camera();
    Object* canvasObject = object("Canvas");
    canvasObject->rect();
    canvasObject->addComponent<Canvas>()->renderMode = Canvas::Overlay;
    // A steady background scaled far past the screen's edges, and pictures that change.
    Image* sky = image("Sky", canvasObject, {0, 0}, {900, 700}, Color::white(), "sky");
    Image* mover = image("Mover", canvasObject, {-80, 20}, {30, 30}, Color::white(), "left");
    Image* grower = image("Grower", canvasObject, {40, -10}, {20, 20}, Color::white(), "half");
    Image* turner = image("Turner", canvasObject, {70, 30}, {26, 18}, Color::white(), "left");
    Image* fader = image("Fader", canvasObject, {-40, -30}, {50, 20}, Color::white(), "half");
    // Sparks that come and go, as particles do, before the last picture in the drawing order.
    Image* sparks[3];
    for (int k = 0; k < 3; ++k)
        sparks[k] = image("Spark" + std::to_string(k), canvasObject, {-60 + 45.0f * k, 35},
                          {12, 12}, Color::white(), "half");
    Image* last = image("Last", canvasObject, {85, -35}, {16, 16}, Color::white(), "left");
    struct Step {
        const char* what;
        std::function<void(int)> change;
        bool everyFrameInPart = false;  // whatever came or went, only around what changed
    };
    const Step steps[] = {
        {"a picture moves by fractions of a pixel",
         [&](int i) {
             mover->object().setAnchoredPosition({-80 + 0.4f * i, 20});
         }},
        {"a picture grows across others",
         [&](int i) {
             grower->object().rect().sizeDelta = {20.0f + 3 * i, 20.0f + 2 * i};
         }},
        {"a picture turns",
         [&](int i) {
             turner->object().setLocalEuler({0, 0, 7.0f * i});
         }},
        {"a picture fades", [&](int i) { fader->color.a = 1 - 0.08f * i; }},
        {"two change at once, far apart",
         [&](int i) {
             mover->object().setAnchoredPosition({-90 + 1.5f * i, 30});
             turner->object().setLocalEuler({0, 0, -5.0f * i});
         }},
        {"pictures come and go while one after them moves",
         [&](int i) {
             for (int k = 0; k < 3; ++k) sparks[k]->object().setActive((i + k) % 3 != 0 && i != 5);
             last->object().setAnchoredPosition({85 - 1.5f * i, -35});
         },
         true},
        {"the background shifts",
         [&](int i) {
             sky->object().setAnchoredPosition({0.7f * i, 0});
         }},
    };
    Target partial, whole;
    // The reference skips and draws the same frames, always whole.
    auto partialOwned = makeSdlRenderer(partial.renderer, partial.surface),
         wholeOwned = makeSdlRenderer(whole.renderer, whole.surface);
    render::Renderer &partialRenderer = *partialOwned, &wholeRenderer = *wholeOwned;
    wholeRenderer.setPartialFrames(false);
    world.step(1.0 / 60);
    partialRenderer.drawFrameIfChanged(world);
    wholeRenderer.drawFrameIfChanged(world);
    int partlyDrawn = 0;
    for (const Step& s : steps) {
        for (int i = 1; i <= 8; ++i) {
            SCOPED_TRACE(::testing::Message() << s.what << ", frame " << i);
            s.change(i);
            world.step(1.0 / 60);
            bool inPart =
                partialRenderer.drawFrameIfChanged(world) && !partialRenderer.lastRegion().empty();
            partlyDrawn += inPart;
            if (s.everyFrameInPart) EXPECT_TRUE(inPart);
            wholeRenderer.drawFrameIfChanged(world);
            ASSERT_EQ(rowsThatDiffer(partial, whole), 0) << "rows that differ from the whole frame";
        }
    }
    EXPECT_GT(partlyDrawn, 20) << "most of these frames are drawn in part";
}

TEST_F(PartialFrames, WhatAnOpaqueCoverHidesIsNeitherDrawnNorARedrawsCause) {
    // Two canvases, one over the other: the upper one's opaque picture covers the whole screen
    // (a lesson over the home screen) and a smaller picture lies on it.
    png("sky", {0.2f, 0.6f, 0.9f, 1}, {0.9f, 0.9f, 0.3f, 1}, 64, 48);
    png("left", rendertest::kRed, rendertest::kBlue, 32, 32);
    camera();
    auto canvas = [&](const std::string& name) {
        Object* o = object(name);
        o->rect();
        o->addComponent<Canvas>()->renderMode = Canvas::Overlay;
        return o;
    };
    Object* below = canvas("Below");
    Object* above = canvas("Above");
    Image* hidden = image("Hidden", below, {-50, 0}, {40, 40}, Color::white(), "left");
    Image* cover = image("Cover", above, {0, 0}, {230, 130}, Color::white(), "sky");
    Image* onTop = image("OnTop", above, {60, 20}, {20, 20}, Color::white(), "left");
    Target culled, reference;
    auto culledOwned = makeSdlRenderer(culled.renderer, culled.surface),
         referenceOwned = makeSdlRenderer(reference.renderer, reference.surface);
    auto same = [&] { return rowsThatDiffer(culled, reference) == 0; };
    // The reference draws every frame whole, everything in it.
    auto frame = [&] {
        world.step(1.0 / 60);
        bool drew = culledOwned->drawFrameIfChanged(world);
        referenceOwned->drawFrame(world);
        return drew;
    };
    frame();  // the cover's pixels are made: only now is it known to be opaque
    culledOwned->drawShownFrame(world);
    EXPECT_TRUE(same());
    const int allQuads = referenceOwned->lastFrame().quads;
    EXPECT_EQ(culledOwned->lastFrame().quads, allQuads - 1) << "the hidden picture is not drawn";

    hidden->object().setAnchoredPosition({-40, 5});
    EXPECT_FALSE(frame()) << "a change under the cover changes nothing shown";
    EXPECT_TRUE(same());
    onTop->object().setAnchoredPosition({50, 15});
    EXPECT_TRUE(frame());
    EXPECT_TRUE(same());
    // Faded, turned or too small, the cover hides nothing: what is under it is drawn again.
    const std::function<void()> uncover[] = {
        [&] { cover->color.a = 0.9f; },
        [&] {
            cover->object().setLocalEuler({0, 0, 3});
        },
        [&] {
            cover->object().rect().sizeDelta = {180, 130};
        },
    };
    for (const auto& change : uncover) {
        cover->color.a = 1;
        cover->object().setLocalEuler({0, 0, 0});
        cover->object().rect().sizeDelta = {230, 130};
        change();
        frame();
        EXPECT_TRUE(same());
        EXPECT_EQ(culledOwned->lastFrame().quads, allQuads);
    }
}

}  // namespace
