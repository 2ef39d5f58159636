// SelectTimeline: the timeline scene's controller. The explanation clip player plays its final
// explanation when the clip ends; the scene itself comes with the play-games scenes.
// Meets: StopAll.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class SelectTimeline : public engine::Component {
    ENGINE_COMPONENT(SelectTimeline)
  public:
    inline static engine::Ref<SelectTimeline> instance;
    engine::Ref<engine::AudioSource> explanationClipAS;  // the picked item's closing explanation

    void awake() override {
        if (!instance) instance = this;
    }

    static void describe(engine::Schema<SelectTimeline>& s) {
        s.field("explanationClipAS", &SelectTimeline::explanationClipAS);
    }
};
