// Animate: the word lesson's final panel.
// (Being written: only what other components already call is declared so far.)
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class Animate : public engine::Component {
    ENGINE_COMPONENT(Animate)
  public:
    inline static engine::Ref<Animate> instance;
    engine::Ref<engine::AudioSource> finalAudioSource;  // holds the item's closing explanation

    static void describe(engine::Schema<Animate>&) {}
};
