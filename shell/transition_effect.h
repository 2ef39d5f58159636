// TransitionEffect: the circle transition that hides every change of screen.
//
// A cover grows the circles of `circlesArr` from nothing, all together, circle i to scale i + 3
// over `transitionTime` seconds with a quadratic ease-in (slow start, fast finish); an uncover
// shrinks each from wherever it is to nothing over the same time with a quadratic ease-out. The
// circles are authored so that scale 3 and above covers the screen, so the screen is covered
// `transitionTime` after a cover starts and open again `transitionTime` after an uncover starts;
// other components schedule their work behind the cover against `transitionTime`.
//
// A cover first snaps every circle to zero, so a cover over a covered screen opens it for a moment.
// No operation stops an earlier one's tweens: when two run on a circle, the later one sets its
// scale in every frame until it ends (a reverse started mid-way shrinks from the present size).
//
// A circle that a circle drawn after it hides completely (that one's opaque disc covers the whole
// screen) is not drawn: its pixels could not show, and a circle this size costs a whole screen of
// filtering and blending in every frame it covers. Decided after the tweens moved the circles, in
// every frame.
//
// The first TransitionEffect created registers itself as `instance`.
// Meets: scene flow (GameController), opening a lesson (home), the lessons' resets, the spinner and
// timeline scenes; engine/motion (the tweens).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class TransitionEffect : public engine::Component {
    ENGINE_COMPONENT(TransitionEffect)
  public:
    static inline engine::Ref<TransitionEffect> instance;

    std::vector<engine::Ref<engine::Object>> circlesArr;  // circle i grows to scale i + 3
    float transitionTime = 0.5f;                          // seconds of one cover or uncover
    engine::Ref<engine::Object> loadingObj;               // shown over the cover on request

    // Cover the screen.
    void PlayEffectsTransition();
    // Cover the screen and show the loading indicator once covered (it stays until hidden by
    // whoever asked for it).
    void PlayEffectsTransitionWithLoadObject();
    // Uncover the screen. Leaves the loading indicator alone.
    void PlayEffectsTransitionReverse();

    void awake() override;
    void lateUpdate() override;

    static void describe(engine::Schema<TransitionEffect>& s) {
        s.field("circlesArr", &TransitionEffect::circlesArr)
            .field("transitionTime", &TransitionEffect::transitionTime)
            .field("loadingObj", &TransitionEffect::loadingObj)
            .method("PlayEffectsTransition", &TransitionEffect::PlayEffectsTransition)
            .method("PlayEffectsTransitionWithLoadObject",
                    &TransitionEffect::PlayEffectsTransitionWithLoadObject)
            .method("PlayEffectsTransitionReverse",
                    &TransitionEffect::PlayEffectsTransitionReverse);
    }

  private:
    void cover(bool showLoading);
    // Whether this circle's opaque disc covers every pixel of the screen.
    static bool hidesScreen(const engine::Object& circle);
};
