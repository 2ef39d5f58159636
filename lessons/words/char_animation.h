// CharAnimation: the animation controller of one draggable letter of the word lesson.
// (Being written: only what other components already call is declared so far.)
#pragma once

#include <optional>

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/common/static_event.h"

class CharAnimation : public engine::Component {
    ENGINE_COMPONENT(CharAnimation)
  public:
    // Every letter adds its PlayAnim to playAll and its StopAnim to stopAll; made when the first
    // letter starts.
    inline static std::optional<StaticEvent<CharAnimation>> playAll;
    inline static std::optional<StaticEvent<CharAnimation>> stopAll;

    void PlayAnim();
    void StopAnim();

    static void describe(engine::Schema<CharAnimation>&) {}
};
