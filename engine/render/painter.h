// The renderer's drawing primitives and caches (internal to engine/render).
//
// Everything is drawn as quads or triangle lists in screen space (pixels, origin lower-left, y up);
// the painter flips y for the target. Picture textures are kept per decoded surface and per
// reduction level: a picture drawn much smaller than its raster is sampled from a copy halved as
// often as needed, so small pictures stay smooth (the software renderer samples the nearest texel).
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/math.h"
#include "engine/platform/sdl_text.h"
#include "engine/render/renderer.h"

namespace engine::render {

// A texture region in normalised coordinates with v = 0 at the top of the picture.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A text raster ready to draw: its texture and its size in pixels.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

struct MeshVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // normalised, v = 0 at the top
    Color color;
};

class Painter {
  public:
    explicit Painter(SDL_Renderer* target);
    ~Painter();

    void beginFrame();
    void endFrame();
    FrameStats& stats() { return stats_; }
    void clearCaches();
    int height() const { return height_; }
    int width() const { return width_; }

    void clear(Color c);
    void fillScreen(Color c);
    // Clips drawing to a screen rectangle (empty: no clip).
    void setClip(const Rect* screenRect);

    // A quad: `local` (a rectangle in some object's space) through `toScreen`. A null texture draws
    // a plain colour.
    void quad(SDL_Texture* texture, const Affine& toScreen, const Rect& local, const UvRect& uv,
              Color tint);
    // A picture's quad, sampled from the reduction level that suits its size on screen.
    void picture(const PictureData* picture, const Affine& toScreen, const Rect& local,
                 const UvRect& uv, Color tint);
    // An ellipse filling `local` in a plain colour.
    void ellipse(const Affine& toScreen, const Rect& local, Color tint);
    // A soft-edged disc filling `local` (a cached texture: cheap enough for many particles).
    void disc(const Affine& toScreen, const Rect& local, Color tint);
    // Triangles of a textured mesh (skeletal parts, particles).
    void mesh(const PictureData* picture, const std::vector<MeshVertex>& vertices,
              const std::vector<int>& indices);

    // The texture of a text raster (cached), or null for an empty text or a missing font.
    const TextTexture* text(const TextRequest& request);

    // The texture of a picture at a reduction level (0: as decoded), or null without pixels.
    SDL_Texture* pictureTexture(const PictureData* picture, int level = 0);

  private:
    struct PictureEntry {
        std::shared_ptr<void> keep;  // holds the surface, so its address cannot be reused meanwhile
        std::vector<SDL_Surface*> reduced;  // level 1, 2...
        std::vector<SDL_Texture*> levels;   // level 0, 1, 2...
        long long used = 0;
        bool failed = false;  // an upload failed (logged once): the picture is not drawn
    };
    struct TextEntry {
        TextTexture tex;
        long long used = 0;
    };
    void triangles(SDL_Texture* texture, const SDL_Vertex* v, int count, const int* indices,
                   int indexCount);
    int levelFor(const PictureData* picture, const Affine& toScreen, const Rect& local,
                 const UvRect& uv) const;
    void evict();

    SDL_Renderer* r_;
    bool software_ = false;
    int width_ = 0, height_ = 0;
    long long frame_ = 0;
    FrameStats stats_;
    std::unordered_map<const void*, PictureEntry> pictures_;
    std::unordered_map<std::string, TextEntry> texts_;
    SDL_Texture* disc_ = nullptr;
};

// The cache key of a text request.
std::string textKey(const TextRequest& r);

}  // namespace engine::render
