#include "engine/platform/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/sdl_images.h"
#include "engine/render/linear_scale.h"
#include "engine/render/renderer.h"
#include "engine/render/turned_copy.h"

namespace engine {

using render::FrameStats;
using render::PixelRect;
using render::Renderer;
namespace {

constexpr int kMaxLevels = 8;
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

SDL_Texture* sdlTexture(const void* t) {
    return static_cast<SDL_Texture*>(const_cast<void*>(t));
}

Uint8 byte(float v) {
    return Uint8(std::lround(clamp01(v) * 255.0f));
}
SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Surface* halved(SDL_Surface* s) {
    SDL_Surface* h = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, s->w / 2), std::max(1, s->h / 2),
                                                    32, SDL_PIXELFORMAT_RGBA32);
    if (h) SDL_SoftStretchLinear(s, nullptr, h, nullptr);
    return h;
}

SDL_Texture* upload(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (!t) {
        logLine(std::string("a texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Where a 4-byte pixel format keeps each channel (alpha -1: none); false for other formats.
bool channelOrder(Uint32 format, render::ChannelOrder& order) {
    int bpp = 0;
    Uint32 masks[4] = {};
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &masks[0], &masks[1], &masks[2], &masks[3]) ||
        bpp != 32)
        return false;
    int at[4] = {-1, -1, -1, -1};
    for (int c = 0; c < 4; ++c) {
        for (int byteIndex = 0; byteIndex < 4 && masks[c]; ++byteIndex) {
            // The byte in memory that holds the mask's bits.
            int shift = SDL_BYTEORDER == SDL_LIL_ENDIAN ? byteIndex * 8 : (3 - byteIndex) * 8;
            if (masks[c] == (Uint32(0xff) << shift)) at[c] = byteIndex;
        }
        if (masks[c] && at[c] < 0) return false;
    }
    if (at[0] < 0 || at[1] < 0 || at[2] < 0) return false;
    order = {at[0], at[1], at[2], at[3]};
    return true;
}

// The format of a software target's textures: the target surface's own channel order, with alpha.
// A texture copied onto a target of its own order blends the way pictures onto an RGBA target
// blend, so the window's pixels are the ones a screenshot draws; other orders take other routines
// of the target, whose results differ by a level here and there.
Uint32 textureFormatFor(const SDL_Surface* target) {
    const SDL_PixelFormat* f = target ? target->format : nullptr;
    if (!f || f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss)
        return SDL_PIXELFORMAT_RGBA32;
    const Uint32 alpha = ~(f->Rmask | f->Gmask | f->Bmask);
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, f->Rmask, f->Gmask, f->Bmask, alpha);
    render::ChannelOrder order;
    return format != SDL_PIXELFORMAT_UNKNOWN && channelOrder(format, order) && order.a >= 0
               ? format
               : Uint32(SDL_PIXELFORMAT_RGBA32);
}

bool allOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

}  // namespace

std::string textKey(const TextRequest& r) {
    std::ostringstream k;
    k << r.font << '|' << r.pixelSize << '|' << r.bold << r.italic << '|' << r.wrapWidth << '|'
      << int(r.align) << '|' << r.lineSpacing << '|' << int(byte(r.color.r)) << ','
      << int(byte(r.color.g)) << ',' << int(byte(r.color.b)) << '|' << r.text;
    return k.str();
}

SdlPainter::SdlPainter(SDL_Renderer* target, SDL_Surface* pixels)
    : r_(target), givenPixels_(pixels) {
    SDL_RendererInfo info;
    software_ =
        SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) {
        SDL_Window* window = SDL_RenderGetWindow(target);
        format_ = textureFormatFor(pixels   ? pixels
                                   : window ? SDL_GetWindowSurface(window)
                                            : nullptr);
    }
}

SDL_Texture* SdlPainter::make(SDL_Surface* rgba, bool readable) {
    if (!software_) return upload(r_, rgba);
    // Decoded pixels are RGBA32: put them in the textures' order where that differs (the surface
    // is the caller's and only uploaded after).
    render::ChannelOrder to;
    if (format_ != SDL_PIXELFORMAT_RGBA32 && channelOrder(format_, to)) {
        for (int y = 0; y < rgba->h; ++y) {
            Uint8* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x, p += 4) {
                const Uint8 px[4] = {p[0], p[1], p[2], p[3]};
                p[to.r] = px[0], p[to.g] = px[1], p[to.b] = px[2], p[to.a] = px[3];
            }
        }
    }
    SDL_Texture* t = SDL_CreateTexture(
        r_, format_, readable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, rgba->w,
        rgba->h);
    if (!t || SDL_UpdateTexture(t, nullptr, rgba->pixels, rgba->pitch) != 0) {
        logLine(std::string("a texture could not be made: ") + SDL_GetError());
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SdlPainter::~SdlPainter() {
    clearCaches();
}

void SdlPainter::clearCaches() {
    for (auto& [key, e] : pictures_) drop(e);
    pictures_.clear();
    for (auto& [key, e] : texts_)
        if (e.tex.texture) SDL_DestroyTexture(sdlTexture(e.tex.texture));
    texts_.clear();
    if (disc_) SDL_DestroyTexture(disc_);
    disc_ = nullptr;
    if (band_) SDL_DestroyTexture(band_);
    band_ = nullptr;
}

void SdlPainter::mixBytes(const void* data, size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        signature_ = (signature_ ^ b[i]) * 1099511628211ull;
        drawHash_ = (drawHash_ ^ b[i]) * 1099511628211ull;
    }
}

void SdlPainter::endDraw(const SDL_Rect& box) {
    ops_.push_back({drawHash_, box});
    drawHash_ = 14695981039346656037ull;
}

SDL_Rect SdlPainter::boxOf(float x0, float y0, float x1, float y1) const {
    // Screen (y up) to target pixels (y down), a pixel wider each way for filtering's sake.
    int left = int(std::floor(x0)) - 1, right = int(std::ceil(x1)) + 1;
    int top = int(std::floor(height_ - y1)) - 1, bottom = int(std::ceil(height_ - y0)) + 1;
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool SdlPainter::changedRegion(std::vector<PixelRect>& result) const {
    result.clear();
    std::vector<SDL_Rect> out;
    if (!software_ || shownOps_.empty()) return false;
    const SDL_Rect target{0, 0, width_, height_};
    auto area = [](const SDL_Rect& r) { return (long long)r.w * r.h; };
    auto add = [&](SDL_Rect box) {
        SDL_Rect on{};
        if (!SDL_IntersectRect(&box, &target, &on)) return;
        out.push_back(on);
        // Overlapping rectangles merge; beyond kMaxRegions, the pair whose union is smallest.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < out.size() && !merged; ++i)
                for (size_t j = i + 1; j < out.size() && !merged; ++j)
                    if (SDL_HasIntersection(&out[i], &out[j])) {
                        SDL_UnionRect(&out[i], &out[j], &out[i]);
                        out.erase(out.begin() + long(j));
                        merged = true;
                    }
        }
        if (out.size() > size_t(kMaxRegions)) {
            size_t bi = 0, bj = 1;
            long long best = -1;
            for (size_t i = 0; i < out.size(); ++i)
                for (size_t j = i + 1; j < out.size(); ++j) {
                    SDL_Rect u;
                    SDL_UnionRect(&out[i], &out[j], &u);
                    long long grow = area(u) - area(out[i]) - area(out[j]);
                    if (best < 0 || grow < best) best = grow, bi = i, bj = j;
                }
            SDL_UnionRect(&out[bi], &out[bj], &out[bi]);
            out.erase(out.begin() + long(bj));
        }
    };
    // The draws of both frames, matched in order: where the one on screen had draws the new one
    // lacks (a particle gone) or the new one has more (one born), the draws after them still
    // match. A pixel outside every unmatched draw sees the same matched draws in the same order,
    // so it keeps its colour. A draw that may touch anywhere (a clear, a clip) must match.
    const size_t n = ops_.size(), m = shownOps_.size();
    auto unmatched = [&](const SignedDraw& d) {
        if (d.box.w < 0) return false;
        add(d.box);
        return true;
    };
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (ops_[i] == shownOps_[j]) {
            ++i, ++j;
            continue;
        }
        // A draw that changed in place (the next ones match), else the fewest draws born or gone
        // after which the two match again, else a change in place.
        size_t born = 0, gone = 0;
        if (!(i + 1 < n && j + 1 < m && ops_[i + 1] == shownOps_[j + 1])) {
            for (size_t d = 1; d <= kLookAhead && !born && !gone; ++d) {
                if (i + d < n && ops_[i + d] == shownOps_[j])
                    born = d;
                else if (j + d < m && ops_[i] == shownOps_[j + d])
                    gone = d;
            }
        }
        if (born) {
            for (; born > 0; --born)
                if (!unmatched(ops_[i++])) return false;
        } else if (gone) {
            for (; gone > 0; --gone)
                if (!unmatched(shownOps_[j++])) return false;
        } else {
            if (!unmatched(ops_[i++]) || !unmatched(shownOps_[j++])) return false;
        }
    }
    for (; i < n; ++i)
        if (!unmatched(ops_[i])) return false;
    for (; j < m; ++j)
        if (!unmatched(shownOps_[j])) return false;
    long long changed = 0;
    for (const SDL_Rect& r : out) changed += area(r);
    // Over most of the target, one whole frame costs less than several partial ones.
    if (out.empty() || changed * 5 > area(target) * 3) return false;
    for (const SDL_Rect& r : out) result.push_back({r.x, r.y, r.w, r.h});
    return true;
}

void SdlPainter::setRegion(const PixelRect* region) {
    regionSet_ = region != nullptr;
    region_ = region ? SDL_Rect{region->x, region->y, region->w, region->h} : SDL_Rect{};
    applyClip(clip_.w > 0 ? &clip_ : nullptr);
}

void SdlPainter::applyClip(const SDL_Rect* want) {
    if (!regionSet_) {
        SDL_RenderSetClipRect(r_, want);
        return;
    }
    SDL_Rect both = region_;
    if (want && !SDL_IntersectRect(want, &region_, &both)) both = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(r_, &both);
}

void SdlPainter::beginSignature() {
    dry_ = true;
    SDL_GetRendererOutputSize(r_, &width_, &height_);
    startSignature();
    covered_ = false;
}

void SdlPainter::startSignature() {
    complete_ = true;
    dryClipped_ = false;
    signature_ = 14695981039346656037ull;
    drawHash_ = signature_;
    ops_.clear();
    mix(width_);
    mix(height_);
}

void SdlPainter::cover() {
    // Nothing drawn so far can show: it neither decides the frame's pixels nor needs anything
    // made (a text still to raster under the cover is not missing).
    startSignature();
    covered_ = true;
}

bool SdlPainter::takeCover() {
    return std::exchange(covered_, false);
}

bool SdlPainter::endSignature(std::uint64_t& signature) {
    dry_ = false;
    signature = signature_;
    return complete_;
}

void SdlPainter::beginFrame(long long worldFrame) {
    ++frame_;
    if (worldFrame != worldFrame_) {
        // What was drawn in the frame before this one; a world that did not step keeps its own.
        seenBefore_.clear();
        if (worldFrame == worldFrame_ + 1) seenBefore_.swap(seen_);
        seen_.clear();
    }
    worldFrame_ = worldFrame;
    stats_ = {};
    SDL_GetRendererOutputSize(r_, &width_, &height_);
    pixels_ = nullptr;
    if (software_) {
        SDL_Window* window = SDL_RenderGetWindow(r_);
        pixels_ = givenPixels_ ? givenPixels_ : window ? SDL_GetWindowSurface(window) : nullptr;
        if (pixels_ &&
            (pixels_->w != width_ || pixels_->h != height_ || pixels_->format->BytesPerPixel != 4))
            pixels_ = nullptr;
    }
    clip_ = {};
    applyClip(nullptr);
}

void SdlPainter::endFrame() {
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_RenderFlush(r_);  // a software target's pixels are complete only after the queued draws ran
    if (frame_ % 60 == 0) evict();
    keepWithinBudget();
#ifdef __GLIBC__
    // Decoding leaves large freed blocks inside the heap; hand them back rather than let the
    // process keep the high-water mark of every picture it ever decoded.
    if (stats_.pictureUploads > 0) malloc_trim(0);
#endif
    stats_.cachedPictures = int(pictures_.size());
    stats_.cachedTexts = int(texts_.size());
    stats_.textBytes = 0;
    for (const auto& [key, e] : texts_) stats_.textBytes += 4ll * e.tex.width * e.tex.height;
    stats_.textureBytes = textureBytes_ + scaledBytes_;
    stats_.scaledBytes = scaledBytes_;
}

void SdlPainter::drop(PictureEntry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    (e.scaled ? scaledBytes_ : textureBytes_) -= e.bytes;
    e.bytes = 0;
}

void SdlPainter::keepWithinBudget() {
    // The decoded levels within their budget; the scaled copies keep to theirs as they are made
    // (roomForScaled), so that copies never push out a picture still in use, which would then be
    // decoded again.
    makeRoom(false, 0, kTextureBudget);
}

bool SdlPainter::roomForScaled(long long bytes) {
    return bytes <= kScaledCopyBudget && makeRoom(true, bytes, kScaledCopyBudget);
}

bool SdlPainter::makeRoom(bool scaled, long long adding, long long budget) {
    long long& held = scaled ? scaledBytes_ : textureBytes_;
    if (held + adding <= budget) return true;
    // The least recently drawn make room; those drawn in this frame stay.
    std::vector<std::pair<long long, PictureKey>> byAge;
    for (auto& [key, e] : pictures_)
        if (e.scaled == scaled && e.texture && e.used < frame_) byAge.push_back({e.used, key});
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, key] : byAge) {
        if (held + adding <= budget) break;
        auto it = pictures_.find(key);
        drop(it->second);
        pictures_.erase(it);
    }
    return held + adding <= budget;
}

void SdlPainter::evict() {
    long long oldest = frame_ - Renderer::kCacheFrames;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.used < oldest) {
            drop(it->second);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used < oldest) {
            if (it->second.tex.texture) SDL_DestroyTexture(sdlTexture(it->second.tex.texture));
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlPainter::clear(Color c) {
    if (dry_) {
        if (!regionSet_) cover();
        return mix(1), mix(c), endDraw({0, 0, -1, -1});
    }
    SDL_SetRenderDrawColor(r_, byte(c.r), byte(c.g), byte(c.b), 255);
    if (regionSet_) {
        // A clear covers the whole target whatever the clip: within a region, only the region.
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r_, &region_);
        return;
    }
    SDL_RenderClear(r_);
}

void SdlPainter::fillScreen(Color c) {
    if (dry_) return cover(), mix(2), mix(c), endDraw({0, 0, -1, -1});
    clip_ = {};
    applyClip(nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_RenderFillRect(r_, nullptr);
}

void SdlPainter::setClip(const Rect* s) {
    if (dry_) {
        dryClipped_ = s != nullptr;
        return mix(3), mix(s ? *s : Rect{}), endDraw({0, 0, -1, -1});
    }
    if (!s) {
        clip_ = {};
        applyClip(nullptr);
        return;
    }
    int x0 = int(std::floor(s->x)), x1 = int(std::ceil(s->x + s->w));
    int top = int(std::floor(height_ - (s->y + s->h))), bottom = int(std::ceil(height_ - s->y));
    SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (rect.w == 0 || rect.h == 0) rect = {-10, -10, 1, 1};  // clips everything away
    clip_ = rect;
    applyClip(&rect);
}

SdlPainter::Placement SdlPainter::place(const Affine& m, const Rect& l, const UvRect& uv, int tw,
                                        int th) const {
    Placement at;
    Vec2* p = at.corners;
    p[0] = m.apply({l.x, l.y});
    p[1] = m.apply({l.x + l.w, l.y});
    p[2] = m.apply({l.x + l.w, l.y + l.h});
    p[3] = m.apply({l.x, l.y + l.h});
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 0; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    at.onTarget =
        !(x1 < 0 || y1 < 0 || x0 > width_ || y0 > height_ || x1 - x0 < 1e-3f || y1 - y0 < 1e-3f);
    at.axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    at.dst = {x0, float(height_) - y1, x1 - x0, y1 - y0};
    float su0 = std::min(uv.u0, uv.u1) * tw, su1 = std::max(uv.u0, uv.u1) * tw;
    float sv0 = std::min(uv.v0, uv.v1) * th, sv1 = std::max(uv.v0, uv.v1) * th;
    at.src = {int(std::lround(su0)), int(std::lround(sv0)),
              std::max(1, int(std::lround(su1 - su0))), std::max(1, int(std::lround(sv1 - sv0)))};
    bool flipH = (m.a * l.w < 0) != (uv.u0 > uv.u1);
    bool flipV = (m.d * l.h < 0) != (uv.v0 > uv.v1);
    at.flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    return at;
}

void SdlPainter::mixPlacement(const Affine& m, const Rect& l, const UvRect& uv, Color tint, int tw,
                              int th) {
    Placement at = place(m, l, uv, tw, th);
    SDL_Rect box = boxOf(at.dst.x, float(height_) - at.dst.y - at.dst.h, at.dst.x + at.dst.w,
                         float(height_) - at.dst.y);
    if (!software_ || !at.axisAligned) {
        mix(m), mix(l), mix(uv), mix(tint);
        return endDraw(box);
    }
    // A software target draws an unturned quad into whole pixels (it truncates the rectangle's
    // position and size) with 8-bit colours: a quad that moved less than a pixel looks the same.
    mix(at.onTarget);
    if (!at.onTarget) return endDraw({0, 0, 0, 0});
    int rect[4] = {int(at.dst.x), int(at.dst.y), int(at.dst.w), int(at.dst.h)};
    mix(rect);
    mix(at.src);
    mix(at.flip);
    mix(sdlColor(tint));
    endDraw(box);
}

void SdlPainter::quad(const void* texture, const Affine& m, const Rect& l, const UvRect& uv,
                      Color tint) {
    // The textures this painter hands out (texts) are its own.
    drawQuad(sdlTexture(texture), m, l, uv, tint, false, nullptr);
}

bool SdlPainter::coversTarget(const PictureData* pic, int level, const Affine& m, const Rect& l,
                              const UvRect& uv, Color tint, int tw, int th) const {
    // A picture whose level is known to be opaque, at full alpha, unturned and unclipped, over
    // every pixel of the target: the target then takes its pixels whatever was under them. (Only
    // a level already made is known: the frame after a picture first shows can tell.)
    if (dryClipped_ || sdlColor(tint).a != 255) return false;
    auto it = pictures_.find(PictureKey{pic->serial, level, 0, 0});
    if (it == pictures_.end() || !it->second.texture || !it->second.opaque) return false;
    const Placement at = place(m, l, uv, tw, th);
    if (!at.onTarget || !at.axisAligned) return false;
    // The rectangle the target draws into: it truncates position and size.
    const int x = int(at.dst.x), y = int(at.dst.y);
    return x <= 0 && y <= 0 && x + int(at.dst.w) >= width_ && y + int(at.dst.h) >= height_;
}

void SdlPainter::drawQuad(SDL_Texture* texture, const Affine& m, const Rect& l, const UvRect& uv,
                          Color tint, bool opaque, const PictureSource* from) {
    if (tint.a <= 0.0f) return;
    int tw = 0, th = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (dry_) return mix(4), mix(texture), mixPlacement(m, l, uv, tint, tw, th);
    Placement at = place(m, l, uv, tw, th);
    if (!at.onTarget) return;
    ++stats_.quads;
    SDL_Color c = sdlColor(tint);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    if (at.axisAligned) {
        // Unturned quads go as rectangle copies: the fastest path of every renderer, and the one
        // whose sampling the software renderer filters.
        SDL_FRect dst = at.dst;
        if (!texture) {
            SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r_, &dst);
            return;
        }
        SDL_Rect src = at.src;
        int flip = at.flip;
        // The part of the texture the target reads: the source rectangle within the texture.
        SDL_Rect whole{0, 0, tw, th}, part{};
        if (from && software_ && SDL_IntersectRect(&src, &whole, &part) && part.w <= 0xffff &&
            part.h <= 0xffff) {
            // The rectangle the target draws into: it truncates position and size.
            int w = int(dst.w), h = int(dst.h);
            SDL_Rect at{int(dst.x), int(dst.y), w, h};
            if (w > 0 && h > 0 && (w != part.w || h != part.h || flip != 0)) {
                // A scaled picture. The target scales one that crosses its edge into a surface of
                // its full size first, and one that crosses the clip only in the part inside (its
                // pixels then differ): such pictures are scaled here where they land, exactly as
                // the whole scale has them. One drawn alike in two frames running is copied from
                // a scaled copy kept for it. A mirrored one is the mirror image of its unmirrored
                // scale, pixel for pixel (the target's own mirroring goes through a surface of a
                // fixed channel order, so its blending would differ from one target to another).
                SDL_Rect target{0, 0, width_, height_}, visible{}, inRegion{};
                if (clip_.w > 0) SDL_IntersectRect(&target, &clip_, &target);
                if (!SDL_IntersectRect(&at, &target, &visible)) return;
                PictureKey key{from->picture->serial,
                               from->level,
                               w,
                               h,
                               0,
                               part.x,
                               part.y,
                               part.w,
                               part.h,
                               visible.x - at.x,
                               visible.y - at.y,
                               visible.w,
                               visible.h,
                               flip};
                bool all = visible.w == w && visible.h == h;
                bool inside = !regionSet_ || (SDL_IntersectRect(&at, &region_, &inRegion) &&
                                              inRegion.w == w && inRegion.h == h);
                if (flip != 0 || !all || !inside || scaledEntry(key, *from->entry)) {
                    copyScaledWindow(key, *from->entry, c, visible);
                    return;
                }
            }
        }
        // An opaque picture drawn untinted covers what is under it: a plain copy, no blending.
        bool plain = opaque && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        if (plain) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyExF(r_, texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        if (plain) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return;
    }
    if (texture && copyTurned(texture, at, uv, tw, th, c,
                              opaque && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255))
        return;
    Vec2 t[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {{at.corners[i].x, float(height_) - at.corners[i].y}, c, {t[i].x, t[i].y}};
    triangles(texture, v, 4, kQuadIndices, 6);
}

bool SdlPainter::copyTurned(SDL_Texture* texture, const Placement& at, const UvRect& uv, int tw,
                            int th, SDL_Color tint, bool plain) {
    if (!pixels_ || tw < 1 || th < 1) return false;
    Uint32 format = 0;
    int access = 0;
    render::ChannelOrder from, to;
    if (SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || !channelOrder(format, from) ||
        !channelOrder(pixels_->format->format, to))
        return false;
    // Texel positions: corner 0 shows (u0, v1), corner 1 (u1, v1), corner 3 (u0, v0); on the
    // target y runs down.
    auto onTarget = [&](Vec2 p) { return Vec2{p.x, float(height_) - p.y}; };
    Vec2 p0 = onTarget(at.corners[0]), p1 = onTarget(at.corners[1]), p3 = onTarget(at.corners[3]);
    const float s0 = uv.u0 * float(tw), s1 = uv.u1 * float(tw);
    const float t0 = uv.v1 * float(th), t1 = uv.v0 * float(th);
    if (std::fabs(s1 - s0) < 1e-6f || std::fabs(t1 - t0) < 1e-6f) return true;
    render::TurnedPlacement place;
    place.alongS = (p1 - p0) * (1.0f / (s1 - s0));
    place.alongT = (p3 - p0) * (1.0f / (t1 - t0));
    place.origin = p0 - place.alongS * s0 - place.alongT * t0;
    place.s0 = s0, place.s1 = s1, place.t0 = t0, place.t1 = t1;
    SDL_Rect clip{0, 0, width_, height_};
    if (SDL_RenderIsClipEnabled(r_)) SDL_RenderGetClipRect(r_, &clip);
    // Nothing to do for a picture wholly outside the clip (the other parts of a partial frame).
    SDL_Rect box{int(std::floor(at.dst.x)) - 1, int(std::floor(at.dst.y)) - 1,
                 int(std::ceil(at.dst.w)) + 3, int(std::ceil(at.dst.h)) + 3};
    if (!SDL_HasIntersection(&box, &clip)) return true;
    return onPixels(texture, to, [&](const Uint8* texels, int pitch, render::TargetPixels& out) {
        render::copyTurned({texels, pitch, tw, th}, from, place, {tint.r, tint.g, tint.b, tint.a},
                           !plain, {clip.x, clip.y, clip.w, clip.h}, out);
    });
}

template <typename Draw>
bool SdlPainter::onPixels(SDL_Texture* texture, const render::ChannelOrder& order, Draw&& draw) {
    void* texels = nullptr;
    int pitch = 0;
    // What the target queued before this picture lands first.
    SDL_RenderFlush(r_);
    if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return false;
    bool locked = SDL_MUSTLOCK(pixels_);
    if (locked && SDL_LockSurface(pixels_) != 0) {
        SDL_UnlockTexture(texture);
        return false;
    }
    render::TargetPixels out{static_cast<std::uint8_t*>(pixels_->pixels), pixels_->pitch,
                             pixels_->w, pixels_->h, order};
    draw(static_cast<const Uint8*>(texels), pitch, out);
    if (locked) SDL_UnlockSurface(pixels_);
    SDL_UnlockTexture(texture);
    return true;
}

void SdlPainter::triangles(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices,
                           int indexCount) {
    if (!software_) {
        SDL_RenderGeometry(r_, texture, v, count, indices, indexCount);
        return;
    }
    // The software renderer reads two triangles that make a rectangle as a rectangle copy and then
    // loses a quarter turn of their texture coordinates; one triangle a call keeps them apart.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        SDL_Vertex tri[3] = {v[indices[i]], v[indices[i + 1]], v[indices[i + 2]]};
        SDL_RenderGeometry(r_, texture, tri, 3, nullptr, 0);
    }
}

int SdlPainter::levelFor(const PictureData* pic, const Affine& m, const Rect& l,
                         const UvRect& uv) const {
    const int rw = pic->rasterWidth, rh = pic->rasterHeight;
    if (rw <= 0 || rh <= 0) return 0;
    float screenW = std::hypot(m.a, m.b) * std::fabs(l.w),
          screenH = std::hypot(m.c, m.d) * std::fabs(l.h);
    float texW = std::fabs(uv.u1 - uv.u0) * float(rw), texH = std::fabs(uv.v1 - uv.v0) * float(rh);
    if (screenW < 1 || screenH < 1) return 0;
    float ratio = std::min(texW / screenW, texH / screenH);
    int level = 0;
    while (ratio >= 2.0f && level < kMaxLevels && (rw >> (level + 1)) >= 1 &&
           (rh >> (level + 1)) >= 1) {
        ratio /= 2;
        ++level;
    }
    return level;
}

SdlPainter::PictureEntry* SdlPainter::levelEntry(const PictureData* pic, int level) {
    if (!pic || pic->serial == 0) return nullptr;
    PictureEntry& e = pictures_[PictureKey{pic->serial, level, 0, 0}];
    e.used = frame_;
    if (e.texture || e.failed) return e.texture ? &e : nullptr;
    e.failed = true;
    ++stats_.pictureUploads;
    // Room first, so that a new scene's pictures replace the last one's rather than pile on them
    // until the frame ends.
    makeRoom(false,
             (long long)std::max(1, pic->rasterWidth >> level) *
                 std::max(1, pic->rasterHeight >> level) * 4,
             kTextureBudget);
    SurfacePtr full = decodePicturePixels(*pic);
    if (!full) return nullptr;
    SurfacePtr cur = std::move(full);
    for (int i = 0; i < level && cur; ++i) cur = SurfacePtr(halved(cur.get()));
    if (!cur) return nullptr;
    e.opaque = allOpaque(cur.get());
    e.texture = make(cur.get(), true);
    if (!e.texture) return nullptr;
    e.failed = false;
    e.width = cur->w;
    e.height = cur->h;
    e.bytes = (long long)cur->w * cur->h * 4;
    textureBytes_ += e.bytes;
    return &e;
}

SdlPainter::PictureEntry* SdlPainter::scaledEntry(const PictureKey& key, PictureEntry& source) {
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.used = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    // Only a picture drawn so in the world's previous frame too is worth a copy: one that a tween
    // scales or fades makes none, and neither do screenshots taken frames apart.
    seen_.insert(key);
    if (!seenBefore_.count(key)) return nullptr;
    long long bytes = (long long)key.winW * key.winH * 4;
    if (!roomForScaled(bytes)) return nullptr;
    // Untinted: it is drawn with the tint as the target applies it (see copyScaledWindow).
    SDL_Texture* t = windowTexture(key, source);
    if (!t) return nullptr;
    PictureEntry& e = pictures_[key];
    e = {t, key.winW, key.winH, source.opaque, false, true, frame_, bytes};
    scaledBytes_ += bytes;
    ++stats_.scaledCopies;
    return &e;
}

SDL_Texture* SdlPainter::windowTexture(const PictureKey& key, PictureEntry& source) {
    // In the picture's own format, written in place: no surface besides the texture's.
    SDL_Texture* t =
        SDL_CreateTexture(r_, format_, SDL_TEXTUREACCESS_STREAMING, key.winW, key.winH);
    if (!t) return nullptr;
    if (!fillWindow(key, source, t)) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

bool SdlPainter::fillWindow(const PictureKey& key, PictureEntry& source, SDL_Texture* into) {
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(source.texture, nullptr, &from, &fromPitch) != 0) return false;
    SDL_Rect rows{0, 0, key.winW, key.winH};
    bool done = SDL_LockTexture(into, &rows, &to, &toPitch) == 0;
    if (done) {
        const auto* part = static_cast<const Uint8*>(from) + key.srcY * fromPitch + key.srcX * 4;
        render::scaleLinearWindow({part, fromPitch, key.srcW, key.srcH}, {key.width, key.height},
                                  key.window(), static_cast<Uint8*>(to), toPitch);
        SDL_UnlockTexture(into);
    }
    SDL_UnlockTexture(source.texture);
    return done;
}

bool SdlPainter::layWindow(const PictureKey& key, PictureEntry& source, SDL_Color tint,
                           const SDL_Rect& at) {
    render::ChannelOrder from, to;
    Uint32 format = 0;
    if (!pixels_ || SDL_QueryTexture(source.texture, &format, nullptr, nullptr, nullptr) != 0 ||
        !channelOrder(format, from) || !channelOrder(pixels_->format->format, to))
        return false;
    SDL_Rect clip{0, 0, width_, height_};
    if (SDL_RenderIsClipEnabled(r_)) SDL_RenderGetClipRect(r_, &clip);
    return onPixels(source.texture, to,
                    [&](const Uint8* texels, int pitch, render::TargetPixels& out) {
                        const Uint8* part = texels + key.srcY * pitch + key.srcX * 4;
                        render::layScaledWindow({part, pitch, key.srcW, key.srcH}, from,
                                                {key.width, key.height}, key.window(),
                                                {tint.r, tint.g, tint.b, tint.a},
                                                {clip.x, clip.y, clip.w, clip.h}, at.x, at.y, out);
                    });
}

void SdlPainter::copyScaledWindow(const PictureKey& key, PictureEntry& source, SDL_Color tint,
                                  const SDL_Rect& visible) {
    // The window is untinted and in the picture's own format, and is copied with the tint, the
    // alpha and the blending the target would give its full-size scale: the same pixels.
    bool plain = source.opaque && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    auto copy = [&](SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
        SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_RenderCopy(r_, texture, &src, &dst);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    };
    // Within a region only the region's part of it.
    PictureKey part = key;
    SDL_Rect shown = visible;
    if (regionSet_) {
        if (!SDL_IntersectRect(&visible, &region_, &shown)) return;
        part.winX += shown.x - visible.x;
        part.winY += shown.y - visible.y;
        part.winW = shown.w;
        part.winH = shown.h;
    }
    // A tinted one is laid straight over the target's pixels, the target's arithmetic done here:
    // cheaper than the target's tinted copy even of a copy kept, and it needs none.
    if (!(tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) &&
        layWindow(part, source, tint, shown))
        return;
    if (PictureEntry* e = scaledEntry(key, source)) {
        if (e->texture) copy(e->texture, {0, 0, visible.w, visible.h}, visible);
        return;
    }
    // Drawn once at this size (a tween is scaling it): made for this draw only.
    // Otherwise the target copies it a band of rows at a time, through one texture kept for it:
    // no window larger than a band is ever made.
    const int bandRows = std::clamp(int(kBandBytes / (4ll * part.winW)), 1, part.winH);
    if (band_ && (bandWidth_ < part.winW || bandHeight_ < bandRows)) {
        SDL_DestroyTexture(band_);
        band_ = nullptr;
    }
    if (!band_) {
        bandWidth_ = std::max(part.winW, width_);
        bandHeight_ = std::max(bandRows, int(kBandBytes / (4ll * bandWidth_)));
        band_ =
            SDL_CreateTexture(r_, format_, SDL_TEXTUREACCESS_STREAMING, bandWidth_, bandHeight_);
        if (!band_) return;
        SDL_SetTextureScaleMode(band_, SDL_ScaleModeLinear);
    }
    for (int y = 0; y < part.winH; y += bandRows) {
        PictureKey rows = part;
        rows.winY = part.winY + y;
        rows.winH = std::min(bandRows, part.winH - y);
        // The copy queued from the band before reads it: run it before the band is written again.
        SDL_RenderFlush(r_);
        if (!fillWindow(rows, source, band_)) return;
        copy(band_, {0, 0, rows.winW, rows.winH}, {shown.x, shown.y + y, rows.winW, rows.winH});
    }
    SDL_RenderFlush(r_);
}

SDL_Texture* SdlPainter::pictureTexture(const PictureData* pic, int level) {
    PictureEntry* e = levelEntry(pic, level);
    return e ? e->texture : nullptr;
}

void SdlPainter::picture(const PictureData* pic, const Affine& m, const Rect& l, const UvRect& uv,
                         Color tint) {
    if (!pic || tint.a <= 0.0f) return;
    int level = levelFor(pic, m, l, uv);
    if (dry_) {
        // The level's size, as halving the raster gives it.
        int tw = pic->rasterWidth, th = pic->rasterHeight;
        for (int i = 0; i < level; ++i) tw = std::max(1, tw / 2), th = std::max(1, th / 2);
        if (coversTarget(pic, level, m, l, uv, tint, tw, th)) cover();
        return mix(5), mix(pic->serial), mix(level), mixPlacement(m, l, uv, tint, tw, th);
    }
    PictureEntry* e = levelEntry(pic, level);
    if (!e) return;
    PictureSource from{pic, level, e};
    drawQuad(e->texture, m, l, uv, tint, e->opaque, &from);
}

void SdlPainter::mesh(const PictureData* pic, const std::vector<MeshVertex>& vs,
                      const std::vector<int>& indices) {
    if (vs.empty() || indices.empty()) return;
    if (dry_) {
        mix(6);
        mix(pic ? pic->serial : 0);
        mixBytes(vs.data(), vs.size() * sizeof(MeshVertex));
        mixBytes(indices.data(), indices.size() * sizeof(int));
        float x0 = vs[0].position.x, x1 = x0, y0 = vs[0].position.y, y1 = y0;
        for (const MeshVertex& v : vs) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return endDraw(boxOf(x0, y0, x1, y1));
    }
    SDL_Texture* t = pic ? pictureTexture(pic, 0) : nullptr;
    if (pic && !t) return;
    std::vector<SDL_Vertex> out(vs.size());
    for (size_t i = 0; i < vs.size(); ++i)
        out[i] = {{vs[i].position.x, float(height_) - vs[i].position.y},
                  sdlColor(vs[i].color),
                  {vs[i].uv.x, vs[i].uv.y}};
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    triangles(t, out.data(), int(out.size()), indices.data(), int(indices.size()));
    stats_.triangles += int(indices.size() / 3);
}

void SdlPainter::ellipse(const Affine& m, const Rect& l, Color tint) {
    if (tint.a <= 0) return;
    Vec2 c{l.x + l.w / 2, l.y + l.h / 2};
    Vec2 r{l.w / 2, l.h / 2};
    // Enough segments that the edge looks round at its size on screen.
    float px =
        std::max(std::hypot(m.a, m.b) * std::fabs(r.x), std::hypot(m.c, m.d) * std::fabs(r.y));
    int n = std::clamp(int(px / 2), 12, 96);
    std::vector<MeshVertex> vs;
    std::vector<int> idx;
    vs.push_back({m.apply(c), {0, 0}, tint});
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * float(i) / float(n);
        vs.push_back({m.apply({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)}), {0, 0}, tint});
        idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    mesh(nullptr, vs, idx);
}

void SdlPainter::disc(const Affine& m, const Rect& l, Color tint) {
    if (dry_) {
        mix(7), mix(m), mix(l), mix(tint);
        Placement at = place(m, l, {}, 1, 1);
        return endDraw(boxOf(at.dst.x, float(height_) - at.dst.y - at.dst.h, at.dst.x + at.dst.w,
                             float(height_) - at.dst.y));
    }
    if (!disc_) {
        constexpr int kSide = 64;
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                float edge =
                    (1 - std::sqrt(dx * dx + dy * dy)) * kSide / 2;  // pixels inside the rim
                Uint8* px = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                px[0] = px[1] = px[2] = 255;
                px[3] = byte(std::clamp(edge + 0.5f, 0.0f, 1.0f));
            }
        disc_ = make(s, false);
        SDL_FreeSurface(s);
        if (!disc_) return;
    }
    quad(disc_, m, l, {}, tint);
}

const TextTexture* SdlPainter::text(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    std::string key = textKey(request);
    auto it = texts_.find(key);
    if (dry_) {
        // A text not rastered yet is a change in itself.
        if (it == texts_.end()) {
            complete_ = false;
            return nullptr;
        }
        mixBytes(key.data(), key.size());
        return it->second.tex.texture ? &it->second.tex : nullptr;
    }
    if (it == texts_.end()) {
        TextEntry e;
        if (auto s = rasterizeText(request)) {
            e.tex.texture = make(s.get(), false);
            e.tex.width = s->w;
            e.tex.height = s->h;
        }
        ++stats_.textRasters;
        it = texts_.emplace(std::move(key), e).first;
    }
    it->second.used = frame_;
    return it->second.tex.texture ? &it->second.tex : nullptr;
}

std::unique_ptr<render::Renderer> makeSdlRenderer(SDL_Renderer* target, SDL_Surface* pixels) {
    return std::make_unique<render::Renderer>(std::make_unique<SdlPainter>(target, pixels));
}

}  // namespace engine
