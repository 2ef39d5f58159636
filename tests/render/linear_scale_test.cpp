// The window scaler against the software target's own scaling of the whole picture: every window
// of every scale must hold the very pixels the whole scale has there.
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

        std::vector<std::uint8_t> window(size_t(c.window.w * c.window.h * 4));
        scaleLinearWindow(
            {static_cast<const std::uint8_t*>(source->pixels), source->pitch, source->w, source->h},
            {c.scaledW, c.scaledH}, {c.window.x, c.window.y, c.window.w, c.window.h}, window.data(),
            c.window.w * 4);
        int wrong = 0;
        for (int y = 0; y < c.window.h; ++y)
            for (int x = 0; x < c.window.w * 4; ++x)
                wrong += window[size_t(y * c.window.w * 4 + x)] !=
                         static_cast<const Uint8*>(
                             whole->pixels)[(c.window.y + y) * whole->pitch + c.window.x * 4 + x];
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(source);
        SDL_FreeSurface(whole);
    }
}

}  // namespace
