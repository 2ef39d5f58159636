// The number lesson's sound player for the spoken number sentence. Only its final sound, which the
// answer feedback plays when a number lesson other than 1 is complete, is here yet.
// Meets: FeedbackManager.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"

class soundnumberGameplay : public engine::Component {
    ENGINE_COMPONENT(soundnumberGameplay)
  public:
    inline static engine::Ref<soundnumberGameplay> instance;

    void PlayFinalSound();

    void awake() override;

    static void describe(engine::Schema<soundnumberGameplay>&) {}
};
