/*
 * Colours the group's emitters once, at start: the selected item's name is checked to be a number,
 * its digits are turned into a list of materials, and only when that list is complete are the
 * emitters given theirs.
 */
#include "lessons/words/random_particles.h"

#include <algorithm>

#include "engine/core/log.h"
#include "shell/level_screen_event.h"

namespace {

// A number item's name is its decimal digits and nothing else.
bool IsDecimalNumber(const std::string& s) {
    // std::all_of is true for an empty string, so the empty name is turned away separately; a name
    // of more than nine characters is not taken as a number.
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void RandomParticles::start() {
    const std::string name = LevelScreenEvent::loadObject;
    if (!IsDecimalNumber(name)) return;

    _count = static_cast<int>(name.size());
    usingmaterialsArr.clear();
    for (char c : name) {
        auto digit = static_cast<size_t>(c - '0');
        if (digit >= allmaterialsArr.size()) {
            engine::logLine("RandomParticles on " + object().path() +
                            ": allmaterialsArr has no material for the digit " + std::string(1, c));
            usingmaterialsArr.clear();
            return;
        }
        usingmaterialsArr.push_back(allmaterialsArr[digit]);
    }

    // The group's emitters are its children, in order.
    const bool oneForAll = usingmaterialsArr.size() == 1;
    // The index counts children without an emitter too. For "47", child 0 takes material 4, child
    // 1 material 7, and an emitter at child 2 is logged and ends the loop.
    for (int i = 0; i < object().childCount(); ++i) {
        auto* p = object().child(i)->getComponent<engine::ParticleSystem>();
        if (!p) continue;
        if (oneForAll) {
            p->setMaterial(usingmaterialsArr[0]);
        } else if (static_cast<size_t>(i) < usingmaterialsArr.size()) {
            p->setMaterial(usingmaterialsArr[static_cast<size_t>(i)]);
        } else {
            engine::logLine("RandomParticles on " + object().path() +
                            ": more emitters than the number " + name + " has digits");
            break;
        }
    }
}

ENGINE_REGISTER_COMPONENT(RandomParticles);
