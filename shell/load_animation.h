// LoadAnimation: keeps the transition's canvas for the whole run and plays its opening animation.
//
// It marks its object persistent when created (it sits on the root of the transition canvas, so
// the circle transition outlives the splash), and playReturnAnimation plays the state
// "TransitionOpen" of the state animator `returnAnim`, for authored content to call.
// Meets: TransitionEffect (same object), engine/motion (the state animator).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/motion/state_animator.h"

class LoadAnimation : public engine::Component {
    ENGINE_COMPONENT(LoadAnimation)
  public:
    static constexpr const char* kReturnState = "TransitionOpen";

    engine::Ref<engine::StateAnimator> returnAnim;

    void playReturnAnimation();

    void awake() override;

    static void describe(engine::Schema<LoadAnimation>& s) {
        s.field("returnAnim", &LoadAnimation::returnAnim)
            .method("playReturnAnimation", &LoadAnimation::playReturnAnimation);
    }
};
