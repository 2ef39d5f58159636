// The drawing primitives a frame is drawn with, and the frame's signature (internal to
// engine/render and its backends).
//
// Everything is drawn as quads or triangle lists in screen space (pixels, origin lower-left, y up);
// the backend flips y for its target. Between beginSignature and endSignature nothing is drawn,
// decoded or rastered: every call only adds what it would draw to a signature of the frame, so
// that a frame like the one on screen need not be drawn at all, or, on a target whose pixels stay
// from one frame to the next, only where it changed. The SDL backend:
// engine/platform/sdl_painter.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/render/text_request.h"

namespace engine::render {

// A texture region in normalised coordinates with v = 0 at the top of the picture.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A text raster ready to draw: the backend's texture and its size in pixels.
struct TextTexture {
    const void* texture = nullptr;
    int width = 0, height = 0;
};

struct MeshVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // normalised, v = 0 at the top
    Color color;
};

class Painter {
  public:
    virtual ~Painter() = default;

    // `worldFrame`: the world's frame count, which tells a picture that stays the same size.
    virtual void beginFrame(long long worldFrame) = 0;
    virtual void endFrame() = 0;
    // False from endSignature when the frame needs something not made yet (a new text), which
    // always counts as a change.
    virtual void beginSignature() = 0;
    virtual bool endSignature(std::uint64_t& signature) = 0;
    // During a signature: whether a draw since the last call covered every pixel of the target
    // with pixels that hide what is under them (a fill of the screen, a picture known to be
    // opaque over all of it). What was drawn before it cannot show: the signature starts afresh
    // there, and the frame need not draw it. Asking clears it.
    virtual bool takeCover() { return false; }
    virtual FrameStats& stats() = 0;
    virtual void clearCaches() = 0;

    // Partial frames: after a signature, the parts of the target where it differs from the
    // signature kept by keepShownSignature (the frame on screen), as a few rectangles. False
    // when the whole target should be drawn (always, on a target that does not keep its pixels).
    virtual bool changedRegion(std::vector<PixelRect>& out) const = 0;
    virtual void keepShownSignature() = 0;
    // Confines drawing between beginFrame and endFrame to a rectangle (null: the whole target),
    // with the pixels a whole frame has there.
    virtual void setRegion(const PixelRect* region) = 0;

    virtual void clear(Color c) = 0;
    virtual void fillScreen(Color c) = 0;
    // A quad: `local` (a rectangle in some object's space) through `toScreen`. A null texture
    // draws a plain colour.
    virtual void quad(const void* texture, const Affine& toScreen, const Rect& local,
                      const UvRect& uv, Color tint) = 0;
    // A picture's quad.
    virtual void picture(const PictureData* picture, const Affine& toScreen, const Rect& local,
                         const UvRect& uv, Color tint) = 0;
    // An ellipse filling `local` in a plain colour.
    virtual void ellipse(const Affine& toScreen, const Rect& local, Color tint) = 0;
    // A soft-edged disc filling `local` (cheap enough for many particles).
    virtual void disc(const Affine& toScreen, const Rect& local, Color tint) = 0;
    // Triangles of a textured mesh (skeletal parts, particles).
    virtual void mesh(const PictureData* picture, const std::vector<MeshVertex>& vertices,
                      const std::vector<int>& indices) = 0;
    // The raster of a text (cached), or null for an empty text or a missing font.
    virtual const TextTexture* text(const TextRequest& request) = 0;
};

}  // namespace engine::render
