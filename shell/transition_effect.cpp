#include "shell/transition_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/motion/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

ENGINE_REGISTER_COMPONENT(TransitionEffect);

void TransitionEffect::awake() {
    if (!instance) instance = this;
}

void TransitionEffect::PlayEffectsTransition() {
    cover(false);
}

void TransitionEffect::PlayEffectsTransitionWithLoadObject() {
    cover(true);
}

void TransitionEffect::cover(bool showLoading) {
    for (auto& c : circlesArr)
        if (c) c->setLocalScale({0, 0, 0});
    for (size_t i = 0; i < circlesArr.size(); ++i) {
        engine::Object* circle = circlesArr[i].get();
        if (!circle) continue;
        const float s = static_cast<float>(i) + 3;
        // From zero explicitly: a cover started while another transition still runs must restart
        // from nothing (the screen opens for a moment), and the newer tween writes last each frame.
        engine::Ref<engine::Object> target(circle);
        auto t = engine::tween::value(circle, 0, s, transitionTime, [target](float v) {
                     if (target) target->setLocalScale({v, v, 0});
                 }).ease(engine::Ease::InQuad);
        if (showLoading) {
            engine::Ref<engine::Object> loading = loadingObj;
            t.onComplete([loading] {
                if (loading && !loading->activeSelf()) loading->setActive(true);
            });
        }
    }
}

void TransitionEffect::PlayEffectsTransitionReverse() {
    for (auto& c : circlesArr)
        if (c)
            engine::tween::scale(c.get(), engine::Vec3{0, 0, 0}, transitionTime)
                .ease(engine::Ease::OutQuad);
}

bool TransitionEffect::hidesScreen(const engine::Object& circle) {
    if (!circle.activeInHierarchy()) return false;
    const auto* image = circle.getComponent<engine::Image>();
    const engine::PictureData* picture = image ? image->sprite.data() : nullptr;
    if (!picture || picture->rasterWidth <= 0 || image->color.a < 1.0f) return false;
    // The picture is a disc filling its rectangle. Its edge is soft over a texel or two of the
    // raster, and filtering reads one texel further: the opaque part is that much smaller.
    const engine::Rect r = engine::ui::screenRect(circle);
    const float texel = r.w / float(picture->rasterWidth);
    const float opaque = std::min(r.w, r.h) / 2 - 3 * texel - 2;
    if (!(opaque > 0)) return false;
    const engine::Vec2 c = r.center();
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const float dx = std::max(std::fabs(c.x), std::fabs(w - c.x));
    const float dy = std::max(std::fabs(c.y), std::fabs(h - c.y));
    return dx * dx + dy * dy <= opaque * opaque;
}

void TransitionEffect::lateUpdate() {
    for (auto& circle : circlesArr) {
        if (!circle) continue;
        auto* image = circle->getComponent<engine::Image>();
        if (!image) continue;
        // Drawn later: a later sibling under the same parent.
        bool hidden = false;
        for (auto& other : circlesArr)
            if (other && other.get() != circle.get() && other->parent() == circle->parent() &&
                other->siblingIndex() > circle->siblingIndex() && hidesScreen(*other)) {
                hidden = true;
                break;
            }
        if (image->enabled() == hidden) image->setEnabled(!hidden);
    }
}
