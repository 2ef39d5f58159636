// The SDL backend of engine/render/screenshot.h.
#include "engine/platform/sdl_screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_painter.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"

namespace engine::render {
namespace {

// The offscreen target of one world: remade when the screen size changes.
struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<Renderer> renderer;

    ~Offscreen() { release(); }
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
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) target = SDL_CreateSoftwareRenderer(surface);
        if (!surface || !target) {
            why = SDL_GetError();
            release();
            return false;
        }
        renderer = makeSdlRenderer(target, surface);
        return true;
    }
};

ScreenshotTarget& windowTarget() {
    static ScreenshotTarget target;
    return target;
}

// Draws the world; the surface then holds the frame.
SDL_Surface* drawOffscreen(std::string& why) {
    if (const ScreenshotTarget& window = windowTarget())
        if (SDL_Surface* drawn = window()) return drawn;
    auto& off = world().service<Offscreen>("render.offscreen");
    if (!off.ready(Screen::width(), Screen::height(), why)) return nullptr;
    off.renderer->drawFrame(world());
    return off.surface;
}

// An SDL stream that appends to a byte vector, so the PNG is whole in memory before any of it
// goes to disk.
struct MemoryStream {
    std::vector<unsigned char>* bytes;
    Sint64 pos = 0;
};

bool encodePng(SDL_Surface* s, std::vector<unsigned char>& out, std::string& why) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    MemoryStream stream{&out};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    rw->size = [](SDL_RWops* r) -> Sint64 {
        return Sint64(static_cast<MemoryStream*>(r->hidden.unknown.data1)->bytes->size());
    };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        auto* m = static_cast<MemoryStream*>(r->hidden.unknown.data1);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? m->pos
                                              : Sint64(m->bytes->size());
        if (base + offset < 0) return -1;
        m->pos = base + offset;
        return m->pos;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t num) -> size_t {
        auto* m = static_cast<MemoryStream*>(r->hidden.unknown.data1);
        const size_t n = size * num;
        if (size_t(m->pos) + n > m->bytes->size()) m->bytes->resize(size_t(m->pos) + n);
        std::memcpy(m->bytes->data() + m->pos, p, n);
        m->pos += Sint64(n);
        return num;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    if (IMG_SavePNG_RW(s, rw, 1) != 0) {
        why = IMG_GetError();
        return false;
    }
    return !out.empty() || (why = "nothing was encoded", false);
}

// The bytes of a 4-byte pixel that hold red, green and blue; false for other formats.
bool byteOrder(const SDL_PixelFormat* f, int order[3]) {
    if (f->BytesPerPixel != 4) return false;
    const Uint32 masks[3] = {f->Rmask, f->Gmask, f->Bmask};
    for (int c = 0; c < 3; ++c) {
        order[c] = -1;
        for (int b = 0; b < 4; ++b) {
            const int shift = SDL_BYTEORDER == SDL_LIL_ENDIAN ? b * 8 : (3 - b) * 8;
            if (masks[c] == (Uint32(0xff) << shift)) order[c] = b;
        }
        if (order[c] < 0) return false;
    }
    return true;
}

struct Rgb {
    int r, g, b;
};

// Each pixel's red, green and blue (at the bytes `from` names) laid out as RGBA, alpha 255.
void setOpaqueRgba(SDL_Surface* s, Rgb from) {
    for (int y = 0; y < s->h; ++y) {
        auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) {
            const std::uint8_t r = p[from.r], g = p[from.g], b = p[from.b];
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    }
}

// The reverse of setOpaqueRgba: RGBA pixels put back in the surface's own order (its fourth byte
// 255).
void putBackOrder(SDL_Surface* s, Rgb to) {
    for (int y = 0; y < s->h; ++y) {
        auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) {
            const std::uint8_t rgb[3] = {p[0], p[1], p[2]};
            p[0] = p[1] = p[2] = p[3] = 255;
            p[to.r] = rgb[0], p[to.g] = rgb[1], p[to.b] = rgb[2];
        }
    }
}

}  // namespace

Color FrameImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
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
    if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.rgba.data(), s->w * 4) != 0) {
        logLine(std::string("the frame could not be read: ") + SDL_GetError());
        return false;
    }
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

bool saveScreenshot(const std::string& file, std::string* whyOut, ScreenshotFolder folder) {
    auto fail = [&](const std::string& why) {
        logLine("screenshot " + file + " not written: " + why);
        if (whyOut) *whyOut = why;
        return false;
    };
    if (file.empty()) return fail("no file name");
    std::string why;
    SDL_Surface* s = drawOffscreen(why);
    if (!s) return fail("the frame could not be drawn (" + why + ")");

    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail("it is not a regular file");
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        if (folder == ScreenshotFolder::Make) std::filesystem::create_directories(parent, ec);
        if (!std::filesystem::is_directory(parent, ec))
            return fail("the folder " + parent.string() + " does not exist");
    }

    // Opaque RGBA, as a screen shows it: blending leaves a level or two short of full alpha here
    // and there in an RGBA target, and a window's surface keeps no alpha at all. A surface in
    // another order of 8-bit channels (a window's) is turned into RGBA where it is and back after:
    // no copy of a whole screen (the window has shown the frame already, and its fourth byte
    // carries nothing).
    std::vector<unsigned char> png;
    bool encoded = false;
    int order[3] = {};
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) {
        setOpaqueRgba(s, {0, 1, 2});
        encoded = encodePng(s, png, why);
    } else if (byteOrder(s->format, order)) {
        setOpaqueRgba(s, {order[0], order[1], order[2]});
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch,
                                                               SDL_PIXELFORMAT_RGBA32);
        encoded = view && encodePng(view, png, why);
        if (!view) why = SDL_GetError();
        if (view) SDL_FreeSurface(view);
        putBackOrder(s, {order[0], order[1], order[2]});
    } else if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
        setOpaqueRgba(converted, {0, 1, 2});
        encoded = encodePng(converted, png, why);
        SDL_FreeSurface(converted);
    } else {
        return fail(std::string("the frame could not be read (") + SDL_GetError() + ")");
    }
    if (!encoded) return fail("the picture could not be encoded (" + why + ")");

    std::string tmp = file + ".XXXXXX.tmp";
    int fd = ::mkstemps(tmp.data(), 4);
    if (fd < 0) return fail(std::strerror(errno));
    ::fchmod(fd, 0644);
    auto abandon = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return fail(std::strerror(err));
    };
    for (size_t done = 0; done < png.size();) {
        ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        done += size_t(n);
    }
    // A file system may report a deferred write error only at close.
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon(errno);
    if (::rename(tmp.c_str(), file.c_str()) != 0) return abandon(errno);
    return true;
}

}  // namespace engine::render

namespace engine {

void setScreenshotTarget(ScreenshotTarget target) {
    render::windowTarget() = std::move(target);
}

}  // namespace engine
