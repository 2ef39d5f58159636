/*
 * Keeps the first controller to wake reachable through `instance` until it is disabled, and
 * answers the lesson calls with a log line alone.
 */
#include "lessons/alphabet_numbers/on_load.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/alphabet_numbers/spell_checker_alphabet_number.h"

void OnLoad::awake() {
    if (!instance) instance = this;
}

void OnLoad::onDisable() {
    // Only the holder clears the reference, so disabling a second copy leaves the first one
    // registered.
    if (instance.get() == this) instance = nullptr;
    isThisOne = false;
}

void OnLoad::FadeInAnimation() { engine::logLine("OnLoad: the lesson's end is not built yet"); }

void OnLoad::SetParentOfRightSideObject() {
    engine::logLine("OnLoad: the number sentence is not built yet");
}

void OnLoad::OnClickBackScreen() { engine::logLine("OnLoad: leaving is not built yet"); }

ENGINE_REGISTER_COMPONENT(OnLoad);

namespace {
const bool kResetRegistered = [] {
    engine::World::addStaticReset([] { SpellCheckerAlphabetNumber::iscomplete = false; });
    return true;
}();
}  // namespace
