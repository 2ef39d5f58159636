// The SDL2_image picture decoder (declared in engine/platform/sdl_images.h). It is built with the
// render module because it fills the assets module's PictureData, which the platform module does
// not link against.
#include "engine/platform/sdl_images.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// The value of attribute `name` inside the opening tag `tag`, or "".
std::string attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        size_t p = pos + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char q = tag[p];
                size_t end = tag.find(q, p + 1);
                if (end != std::string_view::npos)
                    return std::string(tag.substr(p + 1, end - p - 1));
            }
        }
        pos += name.size();
    }
    return {};
}

// A length in CSS pixels ("512", "512px", "10mm"...), or 0 when it is relative or unreadable.
float cssLength(const std::string& v) {
    if (v.empty()) return 0;
    char* end = nullptr;
    float n = std::strtof(v.c_str(), &end);
    if (end == v.c_str() || !(n > 0)) return 0;
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(),
                              [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               unit.end());
    if (unit.empty() || unit == "px") return n;
    if (unit == "pt") return n * 96.0f / 72.0f;
    if (unit == "pc") return n * 16.0f;
    if (unit == "in") return n * 96.0f;
    if (unit == "cm") return n * 96.0f / 2.54f;
    if (unit == "mm") return n * 96.0f / 25.4f;
    return 0;  // %, em...: no absolute size
}

// The nominal size of an SVG from its root element: width and height when both are absolute
// lengths, else the viewBox (as the picture loader reads a file without a decoder). Pictures
// should give both or neither: with one, the rasteriser's reading of the other may differ.
bool svgNominalSize(const std::string& text, float& w, float& h) {
    size_t open = text.find("<svg");
    if (open == std::string::npos) return false;
    size_t close = text.find('>', open);
    std::string_view tag(text.data() + open,
                         (close == std::string::npos ? text.size() : close) - open);
    w = cssLength(attribute(tag, "width"));
    h = cssLength(attribute(tag, "height"));
    if (w > 0 && h > 0) return true;
    std::string vb = attribute(tag, "viewBox");
    for (char& c : vb)
        if (c == ',') c = ' ';
    std::istringstream in(vb);
    float x = 0, y = 0, vw = 0, vh = 0;
    if (!(in >> x >> y >> vw >> vh) || vw <= 0 || vh <= 0) return false;
    w = vw;
    h = vh;
    return true;
}

SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

std::shared_ptr<PictureData> wrap(const std::string& file, SDL_Surface* s, int nominalW,
                                  int nominalH) {
    auto d = std::make_shared<PictureData>();
    d->file = file;
    d->width = nominalW;
    d->height = nominalH;
    d->pixels =
        std::shared_ptr<void>(s, [](void* p) { SDL_FreeSurface(static_cast<SDL_Surface*>(p)); });
    return d;
}

std::shared_ptr<PictureData> decodeSvg(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logLine("picture file " + file + " cannot be read");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    float w = 0, h = 0;
    bool known = svgNominalSize(text, w, h);
    if (!known) {
        // No absolute size in the file: SDL2_image's own reading of it is the nominal size.
        SDL_Surface* natural = IMG_Load_RW(SDL_RWFromConstMem(text.data(), int(text.size())), 1);
        if (!natural) {
            logLine("picture file " + file + " cannot be decoded: " + IMG_GetError());
            return nullptr;
        }
        w = float(natural->w);
        h = float(natural->h);
        SDL_FreeSurface(natural);
    }
    float scale = kSvgRasterScale;
    float longer = std::max(w, h);
    if (longer * scale > kSvgMaxSide) scale = kSvgMaxSide / longer;
    int rw = std::max(1, int(std::lround(w * scale)));
    int rh = std::max(1, int(std::lround(h * scale)));
    SDL_RWops* src = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(src, rw, rh);  // it leaves the stream open
    SDL_RWclose(src);
    s = toRgba(s);
    if (!s) {
        logLine("picture file " + file + " cannot be decoded: " + IMG_GetError());
        return nullptr;
    }
    return wrap(file, s, std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
}

}  // namespace

std::shared_ptr<PictureData> decodePictureFile(const std::string& file) {
    if (endsWith(file, ".svg")) return decodeSvg(file);
    SDL_Surface* s = toRgba(IMG_Load(file.c_str()));
    if (!s) {
        logLine("picture file " + file + " cannot be decoded: " + IMG_GetError());
        return nullptr;
    }
    return wrap(file, s, s->w, s->h);
}

void installSdlPictureDecoder() {
    setPictureDecoder(&decodePictureFile);
}

SDL_Surface* pictureSurface(const PictureData& data) {
    return static_cast<SDL_Surface*>(data.pixels.get());
}

}  // namespace engine
