// TrainStop: holds the engine's global time scale at `timeScall` every frame while it is active,
// whatever else set it. The scene that carries it decides when the world runs slower or faster.
// Meets: engine time (every scaled wait, tween and animation follows the scale).
#pragma once

#include "engine/core/component.h"
#include "engine/core/schema.h"

class TrainStop : public engine::Component {
    ENGINE_COMPONENT(TrainStop)
  public:
    float timeScall = 1;

    void update() override;

    static void describe(engine::Schema<TrainStop>& s) {
        s.field("timeScall", &TrainStop::timeScall);
    }
};
