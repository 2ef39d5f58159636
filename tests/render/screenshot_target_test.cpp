// Screenshots drawn by a target other than the offscreen one (a window that draws in software):
// the file holds that target's colours, opaque, whatever its channel order, and the target's own
// pixels are as they were once the file is written (the window keeps drawing on them).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/platform/sdl_screenshot.h"
#include "engine/render/screenshot.h"
#include "render_fixture.h"

namespace {

using rendertest::RenderTest;
using ScreenshotTarget = RenderTest;

TEST_F(ScreenshotTarget, AFileFromAnotherChannelOrderHasItsColoursOpaqueAndLeavesItsPixels) {
    // The fixture's screen is 200 x 100; a target that is not the screen's size is not asked.
    for (Uint32 format :
         {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGRA32, SDL_PIXELFORMAT_ARGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, format);
        ASSERT_TRUE(shown);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                static_cast<Uint32*>(shown->pixels)[y * shown->pitch / 4 + x] =
                    SDL_MapRGBA(shown->format, Uint8(x), Uint8(y * 2), Uint8(x + y), 90);
        std::vector<Uint8> before(static_cast<Uint8*>(shown->pixels),
                                  static_cast<Uint8*>(shown->pixels) + shown->pitch * 100);
        engine::setScreenshotTarget([shown] { return shown; });
        const std::string file = (content / "shot.png").string();
        EXPECT_TRUE(engine::render::saveScreenshot(file));
        engine::setScreenshotTarget({});

        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_TRUE(loaded);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        int wrongFile = 0, wrongPixels = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const Uint8* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
                wrongFile +=
                    p[0] != Uint8(x) || p[1] != Uint8(y * 2) || p[2] != Uint8(x + y) || p[3] != 255;
                Uint8 r, g, b, r0, g0, b0, a;
                SDL_GetRGBA(static_cast<Uint32*>(shown->pixels)[y * shown->pitch / 4 + x],
                            shown->format, &r, &g, &b, &a);
                Uint32 was;
                std::memcpy(&was, &before[size_t(y * shown->pitch + x * 4)], 4);
                SDL_GetRGB(was, shown->format, &r0, &g0, &b0);
                wrongPixels += r != r0 || g != g0 || b != b0;
            }
        EXPECT_EQ(wrongFile, 0) << "pixels of the file that are not the target's, opaque";
        EXPECT_EQ(wrongPixels, 0) << "pixels of the target changed by the screenshot";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(shown);
    }
}

}  // namespace
