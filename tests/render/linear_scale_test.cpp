// The window scaler against the software target's own scaling of the whole picture: every window
// of every scale (and of its mirror images) must hold the very pixels the whole scale has there,
// and a window laid in place the pixels the target's tinted copy of it leaves.
#include "engine/render/linear_scale.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <random>

namespace {

using engine::render::scaleLinearWindow;

struct Case {
    int sourceW, sourceH, scaledW, scaledH;
    SDL_Rect window;
};

TEST(LinearScale, AWindowHasThePixelsOfTheWholeScale) {
    const Case cases[] = {
        {16, 16, 100, 60, {0, 0, 100, 60}},       // the whole, enlarged
        {64, 48, 500, 400, {130, 90, 200, 150}},  // an inner window of a large enlargement
        {64, 48, 500, 400, {0, 0, 7, 5}},         // the corner before the first centre
        {64, 48, 500, 400, {493, 395, 7, 5}},     // the corner past the last centre
        {37, 53, 211, 97, {3, 1, 205, 95}},  // odd sizes, stretched one way more than the other
        {100, 80, 40, 30, {5, 5, 30, 20}},   // a reduction
        {1, 1, 50, 50, {10, 10, 20, 20}},    // a single pixel
        {2, 9, 301, 3, {299, 0, 2, 3}},      // two columns, rows squeezed
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.sourceW << "x" << c.sourceH << " to " << c.scaledW << "x" << c.scaledH
                     << " window " << c.window.x << "," << c.window.y);
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormat(0, c.sourceW, c.sourceH, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* whole =
            SDL_CreateRGBSurfaceWithFormat(0, c.scaledW, c.scaledH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(source && whole);
        for (int y = 0; y < source->h; ++y)
            for (int x = 0; x < source->w * 4; ++x)
                static_cast<Uint8*>(source->pixels)[y * source->pitch + x] = Uint8(random());
        ASSERT_EQ(SDL_SoftStretchLinear(source, nullptr, whole, nullptr), 0);

        // Unmirrored, and mirrored each way: a mirrored window is of the whole scale's mirror.
        for (int mirror = 0; mirror < 4; ++mirror) {
            const bool mx = mirror & 1, my = mirror & 2;
            SCOPED_TRACE(::testing::Message() << "mirrored x " << mx << " y " << my);
            std::vector<std::uint8_t> window(size_t(c.window.w * c.window.h * 4));
            scaleLinearWindow({static_cast<const std::uint8_t*>(source->pixels), source->pitch,
                               source->w, source->h},
                              {c.scaledW, c.scaledH},
                              {c.window.x, c.window.y, c.window.w, c.window.h, mx, my},
                              window.data(), c.window.w * 4);
            int wrong = 0;
            for (int y = 0; y < c.window.h; ++y)
                for (int x = 0; x < c.window.w; ++x) {
                    const int wx = mx ? c.scaledW - 1 - (c.window.x + x) : c.window.x + x;
                    const int wy = my ? c.scaledH - 1 - (c.window.y + y) : c.window.y + y;
                    for (int ch = 0; ch < 4; ++ch)
                        wrong += window[size_t((y * c.window.w + x) * 4 + ch)] !=
                                 static_cast<const Uint8*>(
                                     whole->pixels)[wy * whole->pitch + wx * 4 + ch];
                }
            EXPECT_EQ(wrong, 0);
        }
        SDL_FreeSurface(source);
        SDL_FreeSurface(whole);
    }
}

}  // namespace

namespace {

// A picture of flat patches (runs of one texel, opaque, clear and half-clear) with noise between
// them, so both the run and the pixel-by-pixel ways of laying it are met.
SDL_Surface* patchyPicture(int w, int h, std::mt19937& random) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    const Uint8 alphas[] = {255, 0, 128, 255};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            const int patch = (x / 5 + y / 4) % 5;
            if (patch < 4) {
                p[0] = Uint8(40 * patch), p[1] = 200, p[2] = Uint8(90 + patch);
                p[3] = alphas[patch];
            } else {
                for (int c = 0; c < 4; ++c) p[c] = Uint8(random());
            }
        }
    return s;
}

TEST(LinearScale, AWindowLaidInPlaceLeavesThePixelsOfTheTargetsTintedCopyOfIt) {
    struct LayCase {
        const char* what;
        SDL_Point source, scaled;
        SDL_Rect window;
        SDL_Point at;
        SDL_Rect clip;
        SDL_Color tint;
        bool mirrored = false;
    };
    const SDL_Rect all{0, 0, 96, 80};
    const SDL_Color gold{255, 201, 74, 255}, blue{91, 141, 239, 140};
    const LayCase cases[] = {
        // Magnified far and tinted; faded as well; faded only.
        {"magnified", {24, 24}, {900, 700}, {200, 150, 90, 70}, {3, 4}, all, {255, 122, 89, 255}},
        {"faded too", {24, 24}, {900, 700}, {0, 0, 96, 80}, {0, 0}, all, {91, 141, 239, 140}},
        {"faded", {30, 20}, {300, 200}, {10, 20, 80, 60}, {8, 6}, all, {255, 255, 255, 200}},
        // Across the target's edges and a clip.
        {"edges", {24, 24}, {400, 300}, {100, 100, 120, 100}, {-10, -7}, {5, 3, 70, 60}, gold},
        {"reduced", {120, 90}, {60, 45}, {0, 0, 60, 45}, {20, 10}, all, {30, 60, 90, 255}},
        {"mirrored", {24, 24}, {900, 700}, {200, 150, 90, 70}, {3, 4}, all, blue, true},
    };
    const SDL_PixelFormatEnum targets[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888,
                                           SDL_PIXELFORMAT_BGRA32};
    std::mt19937 random(11);
    for (const LayCase& c : cases)
        for (SDL_PixelFormatEnum format : targets) {
            SCOPED_TRACE(::testing::Message()
                         << c.what << " onto " << SDL_GetPixelFormatName(format));
            SDL_Surface* source = patchyPicture(c.source.x, c.source.y, random);
            SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, c.window.w, c.window.h, 32,
                                                                 SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, 96, 80, 32, format);
            ASSERT_TRUE(source && window && want);
            for (int y = 0; y < want->h; ++y)
                for (int x = 0; x < want->w * 4; ++x)
                    static_cast<Uint8*>(want->pixels)[y * want->pitch + x] = Uint8(random());
            SDL_Surface* got = SDL_ConvertSurfaceFormat(want, format, 0);
            ASSERT_TRUE(got);
            const engine::render::PixelsView from{static_cast<const std::uint8_t*>(source->pixels),
                                                  source->pitch, source->w, source->h};
            const engine::render::ScaledWindow part{c.window.x, c.window.y, c.window.w,
                                                    c.window.h, c.mirrored, c.mirrored};
            // The target's way: the window made, then copied tinted and blended.
            scaleLinearWindow(from, {c.scaled.x, c.scaled.y}, part,
                              static_cast<std::uint8_t*>(window->pixels), window->pitch);
            SDL_SetSurfaceBlendMode(window, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(window, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetSurfaceAlphaMod(window, c.tint.a);
            SDL_SetClipRect(want, &c.clip);
            SDL_Rect to{c.at.x, c.at.y, c.window.w, c.window.h};
            ASSERT_EQ(SDL_BlitSurface(window, nullptr, want, &to), 0);
            // Laid in place.
            Uint32 masks[4];
            int bpp = 0;
            SDL_PixelFormatEnumToMasks(format, &bpp, &masks[0], &masks[1], &masks[2], &masks[3]);
            auto byteOf = [](Uint32 mask) {
                for (int b = 0; b < 4; ++b)
                    if (mask == (Uint32(0xff) << (8 * b))) return b;
                return -1;
            };
            engine::render::TargetPixels target{
                static_cast<std::uint8_t*>(got->pixels),
                got->pitch,
                got->w,
                got->h,
                {byteOf(masks[0]), byteOf(masks[1]), byteOf(masks[2]), byteOf(masks[3])}};
            engine::render::layScaledWindow(from, {0, 1, 2, 3}, {c.scaled.x, c.scaled.y}, part,
                                            {c.tint.r, c.tint.g, c.tint.b, c.tint.a},
                                            {c.clip.x, c.clip.y, c.clip.w, c.clip.h}, c.at.x,
                                            c.at.y, target);
            // Every colour channel, and alpha where the target keeps it.
            int wrong = 0;
            for (int y = 0; y < want->h; ++y)
                for (int x = 0; x < want->w; ++x)
                    for (int ch = 0; ch < 4; ++ch) {
                        const int at = byteOf(masks[ch]);
                        if (at < 0) continue;
                        wrong +=
                            static_cast<const Uint8*>(want->pixels)[y * want->pitch + x * 4 + at] !=
                            static_cast<const Uint8*>(got->pixels)[y * got->pitch + x * 4 + at];
                    }
            EXPECT_EQ(wrong, 0);
            SDL_FreeSurface(source);
            SDL_FreeSurface(window);
            SDL_FreeSurface(want);
            SDL_FreeSurface(got);
        }
}

}  // namespace
