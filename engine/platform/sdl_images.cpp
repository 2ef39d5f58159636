// The SDL2_image picture decoder (declared in engine/platform/sdl_images.h). It is built with the
// render module because it fills the assets module's PictureData, which the platform module does
// not link against.
#include "engine/platform/sdl_images.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "engine/assets/file_context.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/assets/picture.h"
#include "engine/core/log.h"

namespace engine {
namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Only a regular file of a picture's size is read (readRegularFile): never a FIFO or a device.
bool readAll(const std::string& file, std::string& text) {
    return assets::readRegularFile(file, assets::fileLimit::kPicture, text) == assets::FileRead::Ok;
}

SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

void rasterSizeOfSvg(float w, float h, int& rw, int& rh) {
    float scale = kSvgRasterScale;
    float longer = std::max(w, h);
    if (longer * scale > kSvgMaxSide) scale = kSvgMaxSide / longer;
    rw = std::max(1, int(std::lround(w * scale)));
    rh = std::max(1, int(std::lround(h * scale)));
}

}  // namespace

void SurfaceFree::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

std::shared_ptr<PictureData> measurePictureFile(const std::string& file) {
    auto d = std::make_shared<PictureData>();
    d->file = file;
    std::string why;
    if (readPictureHeader(file, d->width, d->height, &why)) {
        if (endsWith(file, ".svg")) {
            rasterSizeOfSvg(float(d->width), float(d->height), d->rasterWidth, d->rasterHeight);
        } else {
            d->rasterWidth = d->width;
            d->rasterHeight = d->height;
        }
        return d;
    }
    if (!endsWith(file, ".svg")) {
        logLine("picture file " + file + " cannot be read: " + why);
        return nullptr;
    }
    // No absolute size in the file: SDL2_image's own reading of it is the nominal size. Such a
    // picture is decoded once here to learn it.
    std::string text;
    SDL_Surface* natural = readAll(file, text)
                               ? IMG_Load_RW(SDL_RWFromConstMem(text.data(), int(text.size())), 1)
                               : nullptr;
    if (!natural) {
        logLine("picture file " + file + " cannot be decoded: " + IMG_GetError());
        return nullptr;
    }
    d->width = std::max(1, natural->w);
    d->height = std::max(1, natural->h);
    SDL_FreeSurface(natural);
    rasterSizeOfSvg(float(d->width), float(d->height), d->rasterWidth, d->rasterHeight);
    return d;
}

SurfacePtr decodePicturePixels(const PictureData& pic) {
    auto fail = [&](const std::string& why) {
        logLine("picture file " + pic.file + " cannot be decoded: " + why);
        return SurfacePtr();
    };
    if (pic.rasterWidth <= 0 || pic.rasterHeight <= 0 || pic.rasterWidth > kMaxPictureSide ||
        pic.rasterHeight > kMaxPictureSide)
        return fail("its size is beyond the limit");
    SDL_Surface* s = nullptr;
    if (endsWith(pic.file, ".svg")) {
        std::string text;
        if (!readAll(pic.file, text)) return fail("it cannot be read");
        SDL_RWops* src = SDL_RWFromConstMem(text.data(), int(text.size()));
        s = IMG_LoadSizedSVG_RW(src, pic.rasterWidth, pic.rasterHeight);  // it leaves it open
        SDL_RWclose(src);
    } else {
        // The header again: the file may have changed since it was measured, and the decoder must
        // never be handed a size it would try to allocate blindly.
        int w = 0, h = 0;
        std::string why;
        if (!readPictureHeader(pic.file, w, h, &why)) return fail(why);
        if (w != pic.rasterWidth || h != pic.rasterHeight)
            return fail("its size changed since it was loaded");
        std::string bytes;
        if (!readAll(pic.file, bytes)) return fail("it cannot be read");
        s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    }
    s = toRgba(s);
    if (!s) return fail(IMG_GetError());
    return SurfacePtr(s);
}

void installSdlPictureDecoder() {
#ifdef __GLIBC__
    // Decoded pictures, their levels and frames are large blocks that live a short while: from
    // their own mappings they go back to the system when freed, instead of leaving the heap at the
    // high-water mark of everything ever decoded.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
    setPictureDecoder(&measurePictureFile);
}

}  // namespace engine
