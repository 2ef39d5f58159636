#include "shell/transition_effect.h"

#include "engine/motion/tween.h"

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
