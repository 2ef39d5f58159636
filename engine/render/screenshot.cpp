/*
 * Draws the current world into an SDL surface in memory, then either copies the pixels out or
 * writes them as a PNG. Both paths go through drawOffscreen, which fetches the target kept as a
 * world service, makes it fit the screen size and draws a whole frame. The surface stays owned by
 * that service, so callers only borrow it until the next draw or resize.
 */
#include "engine/render/screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine::render {
namespace {

// The offscreen target of one world: remade when the screen size changes.
struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<Renderer> renderer;

    ~Offscreen() { release(); }
    // The order matters: the renderer's cached textures belong to the SDL target, and the target
    // draws into the surface, so each goes before what it depends on.
    void release() {
        renderer.reset();
        if (target) SDL_DestroyRenderer(target);
        if (surface) SDL_FreeSurface(surface);
        target = nullptr;
        surface = nullptr;
    }
    bool ready(int w, int h, std::string& why) {
        if (surface && surface->w == w && surface->h == h) return true;
        release();
        // RGBA32 puts the bytes in memory as R, G, B, A on any byte order, which FrameImage::at
        // relies on.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) target = SDL_CreateSoftwareRenderer(surface);
        if (!surface || !target) {
            // Read before release(), whose SDL calls could replace the message.
            why = SDL_GetError();
            release();
            return false;
        }
        renderer = std::make_unique<Renderer>(target);
        return true;
    }
};

// Draws the world; the surface then holds the frame.
SDL_Surface* drawOffscreen(std::string& why) {
    auto& off = world().service<Offscreen>("render.offscreen");
    if (!off.ready(Screen::width(), Screen::height(), why)) return nullptr;
    off.renderer->drawFrame(world());
    return off.surface;
}

}  // namespace

Color FrameImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Rows are stored top first while y runs up: in a 10x4 frame, (2, 0) is row 3, byte (3 * 10 +
    // 2) * 4 = 128.
    const std::uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

FrameStats lastOffscreenFrame() {
    auto* off = world().findService<Offscreen>("render.offscreen");
    return off && off->renderer ? off->renderer->lastFrame() : FrameStats{};
}

bool captureFrame(FrameImage& out) {
    std::string why;
    SDL_Surface* s = drawOffscreen(why);
    if (!s) {
        logLine("the frame could not be drawn offscreen: " + why);
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(size_t(s->w) * size_t(s->h) * 4);
    // Copied row by row because the surface's pitch may be wider than w * 4, while rgba is tightly
    // packed.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.rgba[size_t(y) * size_t(s->w) * 4],
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    return true;
}

bool saveScreenshot(const std::string& file) {
    std::string why;
    SDL_Surface* s = drawOffscreen(why);
    if (!s) {
        logLine("screenshot " + file + " not written: the frame could not be drawn (" + why + ")");
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    // An error here is not reported by itself; the PNG write below then fails and logs.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(s, file.c_str()) != 0) {
        logLine("screenshot " + file + " not written: " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::render
