// SpellChacker: one outline (drop target) of the word lesson.
// (Being written: only what other components already call is declared so far.)
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"

class SpellChacker : public engine::Component {
    ENGINE_COMPONENT(SpellChacker)
  public:
    inline static bool alldone = false;  // the word is complete
    inline static engine::Ref<SpellChacker> instance;

    // Called by the answer feedback when the cheering answer has played.
    void CompleteEvents();

    static void describe(engine::Schema<SpellChacker>&) {}
};
