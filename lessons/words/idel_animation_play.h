// IdelAnimationPlay: the word lesson's idle timer that brings a random letter alive.
// (Being written: only what other components already call is declared so far.)
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/words/char_animation.h"

class IdelAnimationPlay : public engine::Component {
    ENGINE_COMPONENT(IdelAnimationPlay)
  public:
    inline static engine::Ref<IdelAnimationPlay> instance;
    // The letters that may come alive; a placed letter is removed.
    inline static std::vector<engine::Ref<CharAnimation>> allcharlist;
    inline static engine::Ref<CharAnimation> currentpic;

    void ResetTime();   // the finger pressed or dragged a letter
    void ResetValue();  // the word-lesson reset, before the new letters exist
    void ResetStrat();  // the word-lesson reset, after the new letters exist

    static void describe(engine::Schema<IdelAnimationPlay>&) {}
};
