// Bgmovement: the drifting clouds of the home backdrop. The cloud layer is a texture that repeats
// sideways; every frame its texture rectangle moves left by `_constantSpeedForCloud` x
// `_multiplayerForCloud` texture units, and is kept at y 0, width 1 and height 1. The step is per
// frame, not per second: it is tuned for the home screen's 60 frames a second.
// Meets: the cloud RawImage of the home scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/graphic.h"

class Bgmovement : public engine::Component {
    ENGINE_COMPONENT(Bgmovement)
  public:
    engine::Ref<engine::RawImage> _cloudRawImage;
    float _constantSpeedForCloud = 0;
    float _multiplayerForCloud = 1;

    void update() override;

    static void describe(engine::Schema<Bgmovement>& s) {
        s.field("_cloudRawImage", &Bgmovement::_cloudRawImage)
            .field("_constantSpeedForCloud", &Bgmovement::_constantSpeedForCloud)
            .field("_multiplayerForCloud", &Bgmovement::_multiplayerForCloud);
    }
};
