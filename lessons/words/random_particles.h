// RandomParticles: a group of UI particle emitters that take the colours of a number item's
// digits. When it starts and the selected item is a number, it picks the material of each digit
// from `allmaterialsArr` (indexed by the digit, 0 to 9): a one-digit number gives every emitter of
// the group its digit's material, a longer one gives emitter i (the group's child i) the material
// of digit i. Any other item leaves the authored materials alone. Meets: LevelScreenEvent
// (loadObject, the selected item).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/motion/particle_system.h"

class RandomParticles : public engine::Component {
    ENGINE_COMPONENT(RandomParticles)
  public:
    std::vector<engine::Picture> allmaterialsArr;               // by digit, 0 to 9 (authored)
    std::vector<engine::Picture> usingmaterialsArr;             // the materials chosen
    engine::Ref<engine::ParticleSystem> uiParticleSystem;       // not used
    int number = 0;                                             // not used
    engine::Ref<engine::ParticleSystem> _numberParticleSystem;  // not used
    int _count = 0;                                             // digits of the number

    void start() override;

    static void describe(engine::Schema<RandomParticles>& s) {
        s.field("allmaterialsArr", &RandomParticles::allmaterialsArr)
            .field("uiParticleSystem", &RandomParticles::uiParticleSystem)
            .field("number", &RandomParticles::number);
    }
};
