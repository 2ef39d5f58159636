// Controller: the spinner scene's controller. The explanation clip player tells the spinner's
// flow from a lesson's by whether one exists; the spinner itself comes with the play-games scenes.
// Meets: StopAll.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/schema.h"

class Controller : public engine::Component {
    ENGINE_COMPONENT(Controller)
  public:
    inline static engine::Ref<Controller> instance;

    void awake() override {
        if (!instance) instance = this;
    }

    static void describe(engine::Schema<Controller>&) {}
};
