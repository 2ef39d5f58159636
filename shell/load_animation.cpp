/*
 * Keeps the owning object across scene loads and starts its opening animation on request. A
 * missing animator or an unknown state ends in a log line, so the caller gets no result to check.
 */
#include "shell/load_animation.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

ENGINE_REGISTER_COMPONENT(LoadAnimation);

void LoadAnimation::awake() {
    engine::Object::dontDestroyOnLoad(gameObject());
}

void LoadAnimation::playReturnAnimation() {
    if (!returnAnim) {
        engine::logLine("LoadAnimation.playReturnAnimation: no animator in returnAnim");
        return;
    }
    if (!returnAnim->play(kReturnState))
        engine::logLine(
            std::string("LoadAnimation.playReturnAnimation: the animator has no state ") +
            kReturnState);
}
