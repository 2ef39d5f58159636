// Draws a world through a painter, a backend's drawing onto its target: the window's and the
// offscreen screenshot's, so both show
// the same picture.
//
// One frame, in this order:
//   1. the target is cleared to black;
//   2. each active camera, lowest depth first: its background (when it clears), then what it sees,
//      sorted by sorting order (lowest first), then far to near (higher z first), then hierarchy
//      order: world sprites, world skeletal figures and particle systems, and the canvases in
//      camera mode that name this camera (a canvas draws as one item, at its own sorting order and
//      the camera's plane);
//   3. the overlay canvases, by sorting order, then hierarchy order.
// Inside a canvas, its graphics (images, raw images, texts, skeleton graphics) and the particle
// systems on its objects draw in hierarchy order (a parent before its children, children in
// sibling order), so a later sibling covers an earlier one.
// What each thing shows: a picture tinted by its colour (alpha fades it); an image or raw image
// without a picture is a plain rectangle of its colour (a panel or a dimmer); a text is centred
// vertically in its rectangle, wraps between words at its width and is aligned left, centre or
// right; a figure draws its posed parts in slot order; a particle is its material, or a soft disc.
// Screen space is pixels with the origin at the lower-left; the target's y runs downwards, and the
// renderer flips it. The target must be Screen::width() x Screen::height() pixels.
//
// Caches (the painter's): a texture per decoded picture and per distinct text raster (text, font,
// pixel size, wrap, alignment, colour), and scaled copies of steady pictures, each within a byte
// budget. A fade changes only the vertex alpha, so it never re-renders; an entry unused for
// kCacheFrames frames is dropped.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class World;
}

namespace engine::render {

class Painter;
struct FramePlan;

// A rectangle of target pixels, y down from the top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct FrameStats {
    int quads = 0;           // textured or plain quads drawn
    int triangles = 0;       // of skeletal meshes and particles included
    int pictureUploads = 0;  // pictures decoded and turned into textures this frame
    int scaledCopies = 0;    // pictures scaled once to the size they are drawn at (software)
    int textRasters = 0;     // texts rendered this frame
    int cachedPictures = 0;  // textures held after the frame
    int cachedTexts = 0;
    long long textureBytes = 0;  // of the picture textures held after the frame
    long long scaledBytes = 0;   // of the scaled copies among them
    long long textBytes = 0;     // of the text rasters held after the frame
};

class Renderer {
  public:
    static constexpr int kCacheFrames = 600;

    // Draws with `painter`, a backend's drawing onto its target (the SDL one:
    // engine/platform/sdl_painter.h, makeSdlRenderer).
    explicit Renderer(std::unique_ptr<Painter> painter);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame of `world` (the whole target).
    void drawFrame(World& world);
    // The same, only when it would differ from the frame this drew last with this call: what it
    // would draw is gathered first (no pixels are touched), and an identical frame is skipped.
    // True when it drew. A window whose content nothing moves then neither draws nor presents.
    // On a software target, whose pixels stay, only the parts that changed are drawn when that is
    // cheaper (a few rectangles around what moved): lastRegion() says which.
    bool drawFrameIfChanged(World& world);
    // The whole frame, taken as the one on screen: the next drawFrameIfChanged compares with it.
    // For a target whose pixels were drawn over in full (a window uncovered, a screenshot drawn in
    // the window).
    void drawShownFrame(World& world);
    // Whether drawFrameIfChanged may draw a frame in part (default yes).
    void setPartialFrames(bool on);
    // Where the last frame drawn was drawn: empty for the whole target.
    const std::vector<PixelRect>& lastRegion() const;
    const FrameStats& lastFrame() const;
    // Drops every cached texture (after the target's textures were lost, or to free memory).
    void clearCaches();

  private:
    // A whole frame of what was gathered from `world`.
    void drawPlanned(World& world, FramePlan& plan);
    void drawWholeShown(World& world, FramePlan& plan, bool complete, std::uint64_t signature);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
