// The painter's scaled copies on a software target: they stay within their budget however many
// pictures a frame draws steadily, and a picture scaled far past the target's edges is drawn with
// the very pixels the target's own full-size scaling gives, without a surface of that size.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/picture.h"
#include "engine/platform/sdl_painter.h"
#include "render_fixture.h"

namespace {

using namespace engine;
using Painter = SdlPainter;
using rendertest::RenderTest;

// A software target of `w` x `h` pixels with its painter.
struct Target {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Target(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA32)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    const Uint8* pixel(int x, int y) const {
        return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    }
};

using ScaledCopies = RenderTest;

TEST_F(ScaledCopies, StayWithinTheirBudgetWhenAFrameDrawsManyPicturesSteadily) {
    // Ten pictures, each drawn steadily at 1000 x 1000 (4 MB a copy): 40 MB if each got its copy.
    Target target(1000, 1000);
    std::vector<Picture> pictures;
    for (int i = 0; i < 10; ++i) {
        std::string name = "p" + std::to_string(i);
        png(name, rendertest::kRed, rendertest::kBlue, 40 + i, 40);
        pictures.push_back(loadPicture(name));
        ASSERT_TRUE(pictures.back());
    }
    {
        Painter painter(target.renderer);
        long long peak = 0;
        for (long long frame = 1; frame <= 4; ++frame) {
            painter.beginFrame(frame);
            for (const Picture& p : pictures)
                painter.picture(p.data(), Affine{}, {0, 0, 1000, 1000}, {}, {1, 1, 1, 0.5f});
            peak = std::max(peak, painter.scaledBytes());
            painter.endFrame();
        }
        EXPECT_GT(painter.stats().scaledCopies + peak, 0) << "some copies are made";
        EXPECT_LE(peak, Painter::kScaledCopyBudget);
        EXPECT_LE(painter.textureBytes(), Painter::kTextureBudget);
    }
}

TEST_F(ScaledCopies, NeverPushOutAPictureStillInUse) {
    // Three pictures drawn steadily scaled (12 MB of copies, within their budget) and a large one
    // drawn at its own size every other frame (5.8 MB, within the textures' budget): together more
    // than either budget. The large one is decoded once, not again each time it comes back.
    Target target(1000, 1000);
    std::vector<Picture> scaled;
    for (int i = 0; i < 3; ++i) {
        std::string name = "s" + std::to_string(i);
        png(name, rendertest::kRed, rendertest::kBlue, 40 + i, 40);
        scaled.push_back(loadPicture(name));
    }
    png("large", rendertest::kRed, rendertest::kBlue, 1200, 1200);
    Picture large = loadPicture("large");
    ASSERT_TRUE(large);
    Painter painter(target.renderer);
    int decoded = 0;
    long long peakCopies = 0, peakTextures = 0;
    for (long long frame = 1; frame <= 12; ++frame) {
        painter.beginFrame(frame);
        for (const Picture& p : scaled)
            painter.picture(p.data(), Affine{}, {0, 0, 1000, 1000}, {}, {1, 1, 1, 0.5f});
        if (frame % 2 == 1) painter.picture(large.data(), Affine{}, {0, 0, 1200, 1200}, {}, {});
        painter.endFrame();
        if (frame > 1) decoded += painter.stats().pictureUploads;
        peakCopies = std::max(peakCopies, painter.scaledBytes());
        peakTextures = std::max(peakTextures, painter.textureBytes());
    }
    EXPECT_GT(peakCopies + peakTextures, Painter::kTextureBudget) << "the fixture holds both";
    EXPECT_EQ(decoded, 0) << "pictures decoded again after the first frame";
    EXPECT_LE(peakCopies, Painter::kScaledCopyBudget);
    EXPECT_LE(peakTextures, Painter::kTextureBudget);
}

TEST_F(ScaledCopies, APictureScaledPastTheEdgesHasTheTargetsOwnPixels) {
    // A 64 x 48 picture of noise drawn 3000 x 2000 across a 200 x 100 target, at offsets that put
    // each edge of it off the target, tinted and not, steady and changing size.
    SDL_Surface* noise = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < noise->pitch * noise->h; ++i)
        static_cast<Uint8*>(noise->pixels)[i] = Uint8((i * 7919) % 251);
    for (int i = 3; i < noise->pitch * noise->h; i += 4)
        static_cast<Uint8*>(noise->pixels)[i] = 255;  // opaque
    IMG_SavePNG(noise, (content / "pictures" / "noise.png").string().c_str());
    Picture pic = loadPicture("noise");
    ASSERT_TRUE(pic);

    struct Case {
        float x, y;  // the picture's lower-left corner on screen (y up)
        int w, h;
        Color tint;
    };
    const Case cases[] = {
        {-1400, -950, 3000, 2000, {1, 1, 1, 1}},
        {-2900.5f, -10, 3000, 2000, {1, 1, 1, 1}},
        {-20, -1950.25f, 3000, 2000, {1, 0.5f, 0.25f, 0.75f}},
        {-1000, -500, 2333, 1201, {1, 1, 1, 1}},
    };
    Target painted(200, 100), reference(200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // The reference: the target itself scaling the picture's raster.
        SDL_Texture* t = SDL_CreateTextureFromSurface(reference.renderer, noise);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, Uint8(c.tint.r * 255 + 0.5f), Uint8(c.tint.g * 255 + 0.5f),
                               Uint8(c.tint.b * 255 + 0.5f));
        SDL_SetTextureAlphaMod(t, Uint8(c.tint.a * 255 + 0.5f));
        SDL_SetRenderDrawColor(reference.renderer, 10, 20, 30, 255);
        SDL_RenderClear(reference.renderer);
        SDL_FRect dst{c.x, 100 - (c.y + c.h), float(c.w), float(c.h)};
        SDL_RenderCopyF(reference.renderer, t, nullptr, &dst);
        SDL_RenderFlush(reference.renderer);
        SDL_DestroyTexture(t);

        // With the target's surface unknown to the painter (copied through the target) and known
        // (a tinted picture laid straight onto it).
        for (SDL_Surface* known : {(SDL_Surface*)nullptr, painted.surface}) {
            SCOPED_TRACE(known ? "laid onto the surface" : "copied through the target");
            Painter painter(painted.renderer, known);
            for (long long frame = 1; frame <= 2; ++frame) {  // the second copies a window
                painter.beginFrame(frame);
                painter.clear({10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1});
                painter.picture(pic.data(), Affine{}, {c.x, c.y, float(c.w), float(c.h)}, {},
                                c.tint);
                painter.endFrame();
                EXPECT_LE(painter.scaledBytes(), 200 * 100 * 4) << "no copy larger than the target";
                int wrong = 0;
                for (int y = 0; y < 100; ++y)
                    for (int x = 0; x < 200; ++x)
                        wrong += std::memcmp(painted.pixel(x, y), reference.pixel(x, y), 4) != 0;
                EXPECT_EQ(wrong, 0) << "frame " << frame;
            }
        }
    }
    SDL_FreeSurface(noise);
}

TEST_F(ScaledCopies, ATargetOfAnotherChannelOrderGetsTheSamePixels) {
    // A window's surface keeps its channels in another order than the offscreen RGBA target, and
    // no alpha. Every way a picture is drawn must give both the same colours, or screenshots drawn
    // in a window would differ from headless ones: scaled within the target and across its edge,
    // tinted, faded, mirrored, turned, a soft disc, over a half-clear picture.
    SDL_Surface* noise = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < noise->pitch * noise->h; ++i)
        static_cast<Uint8*>(noise->pixels)[i] = Uint8((i * 7919) % 251);
    IMG_SavePNG(noise, (content / "pictures" / "noise.png").string().c_str());
    SDL_FreeSurface(noise);
    Picture pic = loadPicture("noise");
    ASSERT_TRUE(pic);
    const float k = std::sqrt(0.5f);
    struct Draw {
        const char* what;
        Affine at;
        Rect local;
        UvRect uv;
        Color tint;
    };
    const Draw draws[] = {
        {"scaled within", Affine{}, {10, 10, 90, 70}, {}, {1, 1, 1, 1}},
        {"across the edge", Affine{}, {-300, -200, 900, 500}, {}, {1, 1, 1, 1}},
        {"tinted across the edge", Affine{}, {-250, -150, 800, 450}, {}, {1, 0.5f, 0.3f, 1}},
        {"faded", Affine{}, {30, 5, 120, 80}, {}, {1, 1, 1, 0.6f}},
        {"mirrored", Affine{}, {60, 20, 70, 50}, {1, 0, 0, 1}, {1, 1, 1, 1}},
        {"mirrored and tinted", Affine{}, {120, 10, 60, 60}, {0, 1, 1, 0}, {0.4f, 1, 1, 0.8f}},
        {"turned", Affine{k, k, -k, k, 100, 20}, {0, 0, 50, 40}, {}, {1, 1, 1, 1}},
    };
    Target rgba(200, 100), window(200, 100, SDL_PIXELFORMAT_RGB888);
    Painter onRgba(rgba.renderer, rgba.surface), onWindow(window.renderer, window.surface);
    for (long long frame = 1; frame <= 2; ++frame) {  // the second frame draws from kept copies
        for (Painter* p : {&onRgba, &onWindow}) {
            p->beginFrame(frame);
            p->clear({10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1});
            for (const Draw& d : draws) p->picture(pic.data(), d.at, d.local, d.uv, d.tint);
            p->disc(Affine{}, {150, 50, 40, 40}, {1, 1, 1, 0.7f});
            p->endFrame();
        }
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                Uint8 r = 0, g = 0, b = 0, wr = 0, wg = 0, wb = 0;
                SDL_GetRGB(*reinterpret_cast<const Uint32*>(rgba.pixel(x, y)), rgba.surface->format,
                           &r, &g, &b);
                SDL_GetRGB(*reinterpret_cast<const Uint32*>(window.pixel(x, y)),
                           window.surface->format, &wr, &wg, &wb);
                wrong += r != wr || g != wg || b != wb;
            }
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }
}

}  // namespace
