// The renderer's drawing primitives and caches (the SDL backend of engine/render/painter.h).
//
// Everything is drawn as quads or triangle lists in screen space (pixels, origin lower-left, y up);
// the painter flips y for the target. Picture textures are kept per picture and per reduction
// level: a picture drawn much smaller than its raster is sampled from a copy halved as often as
// needed, so small pictures stay smooth (the software renderer samples the nearest texel). A
// picture's pixels are decoded when a level is first needed and let go once it is uploaded; only
// the levels drawn are held.
// On a software target, a scaled picture is scaled the target's own way (linear_scale.h) but only
// where it lands: the target itself would scale one that crosses its edge (a transition's circles,
// a background wider than the screen) into a surface of its full size first, and one that crosses
// the clip only in the part inside, with other pixels. A picture drawn unturned at the same size
// in two world frames running gets a copy scaled to that size, untinted, so later frames copy it
// (with its tint, as the target tints) instead of filtering it again; an opaque picture drawn
// untinted is copied without blending. Textures unused for render::Renderer::kCacheFrames drawn
// frames are dropped; after a frame, the least recently used reduction levels go first while the
// levels hold more than kTextureBudget bytes; and a scaled copy is made only while the copies,
// those of the frame being drawn included, stay within kScaledCopyBudget bytes (each cache within
// its own budget: copies never push out a level still in use).
// A turned picture on a software target whose surface the painter knows (the window's own, or one
// the caller made and named) is copied straight into that surface in one pass over the pixels it
// covers, each showing the nearest texel (render/turned_copy.h); elsewhere the target's triangles
// draw it.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/math.h"
#include "engine/platform/sdl_text.h"
#include "engine/render/linear_scale.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

using render::MeshVertex;
using render::TextTexture;
using render::UvRect;

class SdlPainter final : public render::Painter {
  public:
    // `pixels`: the surface a software target draws onto, when the caller made it (a window's
    // software target finds its own); turned pictures are then copied straight into it.
    explicit SdlPainter(SDL_Renderer* target, SDL_Surface* pixels = nullptr);
    ~SdlPainter() override;

    // `worldFrame`: the world's frame count, which tells a picture that stays the same size.
    void beginFrame(long long worldFrame) override;
    // Between these two, nothing is drawn, decoded or rastered: every call only adds what it would
    // draw to a signature of the frame. False from endSignature when the frame needs something not
    // made yet (a new text), which always counts as a change.
    void beginSignature() override;
    bool endSignature(std::uint64_t& signature) override;
    // A draw covers the target when it fills the screen or is a picture whose level is known to
    // be opaque, at full alpha, unturned and unclipped, over every pixel of it.
    bool takeCover() override;
    void endFrame() override;
    render::FrameStats& stats() override { return stats_; }
    void clearCaches() override;
    int height() const { return height_; }
    int width() const { return width_; }

    void clear(Color c) override;
    void fillScreen(Color c) override;
    // Clips drawing to a screen rectangle (empty: no clip).
    void setClip(const Rect* screenRect);

    // Partial frames (software targets only, whose pixels stay from one frame to the next):
    // after a signature, the parts of the target where it differs from the signature of the
    // frame on screen (keepShownSignature), as at most kMaxRegions rectangles in target pixels
    // (y down). False when the whole target should be drawn: nothing to compare with, a change
    // of clipping, or changes over most of the target. Draws that came or went (particles) cost
    // only their own rectangles.
    bool changedRegion(std::vector<render::PixelRect>& out) const override;
    void keepShownSignature() override { shownOps_ = ops_; }
    // Confines the drawing between beginFrame and endFrame to a rectangle (null: the whole
    // target). Clearing fills only it; a picture scaled across its edge is scaled as a whole and
    // copied clipped, so the region has the pixels a whole frame has there.
    void setRegion(const render::PixelRect* region) override;
    static constexpr int kMaxRegions = 4;
    // How far ahead the draws of two frames are searched for a match again after a difference.
    static constexpr size_t kLookAhead = 32;

    // A quad: `local` (a rectangle in some object's space) through `toScreen`. A null texture draws
    // a plain colour.
    void quad(const void* texture, const Affine& toScreen, const Rect& local, const UvRect& uv,
              Color tint) override;
    // A picture's quad, sampled from the reduction level that suits its size on screen.
    void picture(const PictureData* picture, const Affine& toScreen, const Rect& local,
                 const UvRect& uv, Color tint) override;
    // An ellipse filling `local` in a plain colour.
    void ellipse(const Affine& toScreen, const Rect& local, Color tint) override;
    // A soft-edged disc filling `local` (a cached texture: cheap enough for many particles).
    void disc(const Affine& toScreen, const Rect& local, Color tint) override;
    // Triangles of a textured mesh (skeletal parts, particles).
    void mesh(const PictureData* picture, const std::vector<MeshVertex>& vertices,
              const std::vector<int>& indices) override;

    // The texture of a text raster (cached), or null for an empty text or a missing font.
    const TextTexture* text(const TextRequest& request) override;

    // The texture of a picture at a reduction level (0: as decoded), or null without pixels.
    SDL_Texture* pictureTexture(const PictureData* picture, int level = 0);
    // Bytes of pixels the picture textures (the reduction levels) hold.
    long long textureBytes() const { return textureBytes_; }

    // Bytes of pixels the scaled copies hold.
    long long scaledBytes() const { return scaledBytes_; }

    static constexpr long long kTextureBudget = 16ll << 20;
    static constexpr long long kScaledCopyBudget = 16ll << 20;

  private:
    // A picture's texture: a reduction level (width and height 0), or a copy of a level scaled to
    // a size on the target.
    struct PictureKey {
        std::uint64_t serial = 0;
        int level = 0, width = 0, height = 0;
        std::uint32_t tint = 0;                      // 0: scaled copies are untinted
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // and the part of the level it shows
        // The part of the scaled picture the copy holds (width 0: all of it).
        int winX = 0, winY = 0, winW = 0, winH = 0;
        int flip = 0;  // SDL_RendererFlip: the copy is of the scaled picture's mirror image
        bool operator==(const PictureKey&) const = default;
        render::ScaledWindow window() const {
            return {winX,
                    winY,
                    winW,
                    winH,
                    (flip & SDL_FLIP_HORIZONTAL) != 0,
                    (flip & SDL_FLIP_VERTICAL) != 0};
        }
    };
    struct PictureKeyHash {
        size_t operator()(const PictureKey& k) const {
            return std::hash<std::uint64_t>()(
                k.serial * 1000003u + std::uint64_t(k.level) * 7919u +
                std::uint64_t(k.width) * 131u + std::uint64_t(k.height) * 31u + k.tint +
                std::uint64_t(k.srcX) * 17u + std::uint64_t(k.srcY) * 13u +
                std::uint64_t(k.srcW) * 11u + std::uint64_t(k.srcH) + std::uint64_t(k.winX) * 7u +
                std::uint64_t(k.winY) * 5u + std::uint64_t(k.winW) * 3u +
                std::uint64_t(k.winH) * 2u + std::uint64_t(k.flip) * 977u);
        }
    };
    struct PictureEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // every pixel has full alpha
        bool failed = false;  // decoding or uploading failed (logged once): not drawn
        bool scaled = false;  // a scaled copy, not a reduction level
        long long used = 0;
        long long bytes = 0;
    };
    struct TextEntry {
        TextTexture tex;
        long long used = 0;
    };
    struct PictureSource {
        const PictureData* picture;
        int level;
        PictureEntry* entry;
    };
    // Where a quad lands on the target, and what it reads of a texture of tw x th pixels.
    struct Placement {
        Vec2 corners[4];           // screen pixels, y up
        bool onTarget = false;     // not wholly off the target and not degenerate
        bool axisAligned = false;  // unturned: drawn as a rectangle copy
        SDL_FRect dst{};           // the rectangle on the target, y down
        SDL_Rect src{};            // the texels it reads
        int flip = 0;              // SDL_RendererFlip
    };
    Placement place(const Affine& m, const Rect& l, const UvRect& uv, int tw, int th) const;
    // Adds to the signature what decides the pixels of a quad: on a software target only what
    // reaches whole pixels.
    void mixPlacement(const Affine& m, const Rect& l, const UvRect& uv, Color tint, int tw, int th);
    // What one draw adds to the signature, and where on the target it may touch (w < 0:
    // anywhere). Bytes mixed between two draws count for the later one.
    struct SignedDraw {
        std::uint64_t hash = 0;
        SDL_Rect box{};
        bool operator==(const SignedDraw& o) const {
            return hash == o.hash && box.x == o.box.x && box.y == o.box.y && box.w == o.box.w &&
                   box.h == o.box.h;
        }
    };
    void endDraw(const SDL_Rect& box);
    void startSignature();
    // A draw that hides everything before it: the signature starts afresh.
    void cover();
    bool coversTarget(const PictureData* pic, int level, const Affine& m, const Rect& l,
                      const UvRect& uv, Color tint, int tw, int th) const;
    SDL_Rect boxOf(float x0, float y0, float x1, float y1) const;
    // Sets the target's clip: `want` (null: none) within the region.
    void applyClip(const SDL_Rect* want);
    void drawQuad(SDL_Texture* texture, const Affine& toScreen, const Rect& local, const UvRect& uv,
                  Color tint, bool opaque, const PictureSource* from);
    void triangles(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices,
                   int indexCount);
    // Copies a turned picture straight into the target's surface (turned_copy.h). False when it
    // cannot (no surface, a texture that cannot be read): the target's triangles draw it then.
    bool copyTurned(SDL_Texture* texture, const Placement& at, const UvRect& uv, int tw, int th,
                    SDL_Color tint, bool plain);
    int levelFor(const PictureData* picture, const Affine& toScreen, const Rect& local,
                 const UvRect& uv) const;
    PictureEntry* levelEntry(const PictureData* picture, int level);
    PictureEntry* scaledEntry(const PictureKey& key, PictureEntry& source);
    bool roomForScaled(long long bytes);
    // Drops the least recently drawn levels (or scaled copies) not drawn in this frame until those
    // held and `adding` bytes more are within `budget`; true when they are.
    bool makeRoom(bool scaled, long long adding, long long budget);
    // A texture of the key's window of the level's part scaled to the key's size (untinted).
    SDL_Texture* windowTexture(const PictureKey& key, PictureEntry& source);
    // Writes that window into the top-left of a streaming texture at least its size.
    bool fillWindow(const PictureKey& key, PictureEntry& source, SDL_Texture* into);
    // Lays that window, tinted, straight over the target's surface with its top-left at `at`
    // (linear_scale.h). False when it cannot (no surface, an unreadable texture).
    bool layWindow(const PictureKey& key, PictureEntry& source, SDL_Color tint, const SDL_Rect& at);
    // Runs `draw(texels, pitch, target)` with the texture's pixels and the target surface's, after
    // what the target queued before; false when either cannot be reached.
    template <typename Draw>
    bool onPixels(SDL_Texture* texture, const render::ChannelOrder& order, Draw&& draw);
    // Draws a picture scaled across the target's edge: only what lands within `visible`.
    void copyScaledWindow(const PictureKey& key, PictureEntry& source, SDL_Color tint,
                          const SDL_Rect& visible);
    // A texture of RGBA32 pixels (reordered in place), readable when asked for: the target's
    // own kind on a hardware target.
    SDL_Texture* make(SDL_Surface* rgba, bool readable);
    void drop(PictureEntry& e);
    void evict();
    void keepWithinBudget();

    void mixBytes(const void* data, size_t size);
    template <typename T>
    void mix(const T& v) {
        mixBytes(&v, sizeof v);
    }

    SDL_Renderer* r_;
    SDL_Surface* givenPixels_ = nullptr;
    SDL_Surface* pixels_ = nullptr;  // the software target's surface this frame, when known
    bool dry_ = false, complete_ = true;
    bool covered_ = false;     // a cover since takeCover was last asked
    bool dryClipped_ = false;  // a clip is set, as the signature follows the draws
    std::uint64_t signature_ = 0;
    std::uint64_t drawHash_ = 0;
    std::vector<SignedDraw> ops_, shownOps_;
    SDL_Rect region_{};
    bool regionSet_ = false;
    bool software_ = false;
    Uint32 format_ = SDL_PIXELFORMAT_RGBA32;  // of a software target's textures

  public:
    bool software() const { return software_; }

  private:
    int width_ = 0, height_ = 0;
    long long frame_ = 0;
    long long worldFrame_ = 0;
    render::FrameStats stats_;
    std::unordered_map<PictureKey, PictureEntry, PictureKeyHash> pictures_;
    long long textureBytes_ = 0;  // of the reduction levels
    long long scaledBytes_ = 0;   // of the scaled copies
    SDL_Rect clip_{};             // the target's clip rectangle (width 0: none)
    std::unordered_set<PictureKey, PictureKeyHash> seen_, seenBefore_;  // scaled copies asked for
    std::unordered_map<std::string, TextEntry> texts_;
    SDL_Texture* disc_ = nullptr;
    // The band of rows through which a picture scaled once is copied (see copyScaledWindow).
    SDL_Texture* band_ = nullptr;
    int bandWidth_ = 0, bandHeight_ = 0;
    static constexpr long long kBandBytes = 512ll << 10;
};

// The cache key of a text request.
std::string textKey(const TextRequest& r);

// A renderer that draws onto `target` (the caller keeps it alive for the renderer's life), and,
// for a software target made on a surface, that surface.
std::unique_ptr<render::Renderer> makeSdlRenderer(SDL_Renderer* target,
                                                  SDL_Surface* pixels = nullptr);

}  // namespace engine
