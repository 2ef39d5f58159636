#include "engine/render/renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/render/painter.h"
#include "engine/render/scene_draw.h"
#include "engine/render/sprite_renderer.h"

namespace engine::render {

struct Renderer::Impl {
    explicit Impl(std::unique_ptr<Painter> p) : owned(std::move(p)), painter(*owned) {}
    std::unique_ptr<Painter> owned;
    Painter& painter;
    FrameStats last;
    bool drawn = false;  // a frame with a known signature was drawn
    std::uint64_t signature = 0;
    std::vector<PixelRect> region;  // where the last frame was drawn (empty: everywhere)
    bool partial = true;
};

Renderer::Renderer(std::unique_ptr<Painter> painter)
    : impl_(std::make_unique<Impl>(std::move(painter))) {}
Renderer::~Renderer() = default;

const FrameStats& Renderer::lastFrame() const {
    return impl_->last;
}
void Renderer::clearCaches() {
    impl_->painter.clearCaches();
}

Affine cameraToScreen(const Camera& cam) {
    // The scale is pixels per world unit and the offset is where the world origin lands. With 0.5
    // units per pixel and the origin at (640, 360), k is 2 and the point (10, 20) maps to (660,
    // 400).
    float k = 1.0f / cam.unitsPerPixel();
    Vec2 o = cam.worldToScreen({0, 0, 0});
    return {k, 0, 0, k, o.x, o.y};
}

void drawSprite(Painter& p, const SpriteRenderer& s, const Affine& view) {
    const PictureData* pic = s.picture.data();
    if (!pic) return;
    Vec2 size = s.drawSize();
    Rect local{-size.x / 2, -size.y / 2, size.x, size.y};
    UvRect uv;
    // Flipping exchanges texture coordinates, so the quad itself stays where it is.
    if (s.flipX) std::swap(uv.u0, uv.u1);
    if (s.flipY) std::swap(uv.v0, uv.v1);
    p.picture(pic, view * s.object().localToWorld(), local, uv, s.color);
}

// What a frame draws, gathered from the world and put in drawing order once: the signature and
// every part of a partly drawn frame go through the same plan.
struct FramePlan {
    SceneDrawList list;
    std::vector<std::vector<const DrawItem*>> perCamera;  // list.cameras' items, in order
    // The frame's steps, in order, are its first clear, each camera's background and items, and
    // the overlay canvases. Those before firstShown are hidden under a later step's cover of the
    // whole target (learnt while the signature is taken) and are not drawn.
    size_t firstShown = 0;
};

namespace {

void planFrame(World& world, FramePlan& plan) {
    SceneDrawList& list = plan.list;
    gatherDrawList(world, list);
    std::stable_sort(list.cameras.begin(), list.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* cam : list.cameras) {
        std::vector<const DrawItem*>& items = plan.perCamera.emplace_back();
        for (const DrawItem& it : list.worldItems) items.push_back(&it);
        for (const DrawItem& it : list.cameraCanvases)
            if (it.camera == cam) items.push_back(&it);
        std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            if (a->z != b->z) return a->z > b->z;
            return a->hierarchy < b->hierarchy;
        });
    }
    std::stable_sort(list.overlayCanvases.begin(), list.overlayCanvases.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.sortingOrder != b.sortingOrder)
                             return a.sortingOrder < b.sortingOrder;
                         return a.hierarchy < b.hierarchy;
                     });
}

// Draws the plan's steps from firstShown on. Learning (a signature being taken), it draws them all
// and finds firstShown: the last step that covered the whole target.
void paint(FramePlan& plan, Painter& p, bool learn = false) {
    if (learn) plan.firstShown = 0;
    size_t step = 0;
    auto run = [&](auto&& draw) {
        if (step >= plan.firstShown || learn) draw();
        if (learn && p.takeCover()) plan.firstShown = step;
        ++step;
    };
    run([&] { p.clear({0, 0, 0, 1}); });
    const SceneDrawList& list = plan.list;
    for (size_t c = 0; c < list.cameras.size(); ++c) {
        const Camera* cam = list.cameras[c];
        if (cam->clearBackground) run([&] { p.fillScreen(cam->backgroundColor); });
        Affine view = cameraToScreen(*cam);
        for (const DrawItem* it : plan.perCamera[c])
            run([&] { drawItem(p, list, *it, view, cam); });
    }
    for (const DrawItem& it : list.overlayCanvases)
        run([&] { drawItem(p, list, it, Affine{}, nullptr); });
}

// Plans the frame and takes its signature (learning what a cover hides); false when the frame
// needs something not made yet.
bool planAndSign(World& world, Painter& p, FramePlan& plan, std::uint64_t& signature) {
    planFrame(world, plan);
    p.beginSignature();
    paint(plan, p, true);
    return p.endSignature(signature);
}

}  // namespace

bool Renderer::drawFrameIfChanged(World& world) {
    Painter& p = impl_->painter;
    FramePlan plan;
    std::uint64_t signature = 0;
    bool complete = planAndSign(world, p, plan, signature);
    if (complete && impl_->drawn && signature == impl_->signature) return false;
    std::vector<PixelRect> changed;
    if (complete && impl_->drawn && impl_->partial && p.changedRegion(changed)) {
        // Only where something changed; the rest of the target still shows the frame before.
        p.beginFrame(world.time().frameCount());
        for (const PixelRect& r : changed) {
            p.setRegion(&r);
            paint(plan, p);
        }
        p.setRegion(nullptr);
        p.endFrame();
        impl_->last = p.stats();
        impl_->region = changed;
        p.keepShownSignature();
        impl_->signature = signature;
        return true;
    }
    drawWholeShown(world, plan, complete, signature);
    return true;
}

void Renderer::drawShownFrame(World& world) {
    FramePlan plan;
    std::uint64_t signature = 0;
    bool complete = planAndSign(world, impl_->painter, plan, signature);
    drawWholeShown(world, plan, complete, signature);
}

void Renderer::drawWholeShown(World& world, FramePlan& plan, bool complete,
                              std::uint64_t signature) {
    Painter& p = impl_->painter;
    drawPlanned(world, plan);
    if (!complete) {
        // What was missing was made by drawing: now the signature can be taken.
        p.beginSignature();
        paint(plan, p, true);
        complete = p.endSignature(signature);
    }
    p.keepShownSignature();
    impl_->drawn = complete;
    impl_->signature = signature;
}

void Renderer::setPartialFrames(bool on) {
    impl_->partial = on;
}

const std::vector<PixelRect>& Renderer::lastRegion() const {
    return impl_->region;
}

void Renderer::drawFrame(World& world) {
    FramePlan plan;
    planFrame(world, plan);
    drawPlanned(world, plan);
}

void Renderer::drawPlanned(World& world, FramePlan& plan) {
    Painter& p = impl_->painter;
    p.beginFrame(world.time().frameCount());
    paint(plan, p);
    p.endFrame();
    impl_->last = p.stats();
    impl_->drawn = false;
    impl_->region.clear();
}

}  // namespace engine::render
