// The few calls into the shared services that the lessons and games make everywhere: whether the
// input gate is open, closing it for a moment, a shared sound by name, and the labels of the
// train the open lesson came from. Each does nothing (or answers "open", "none") when its service
// is not in the scene, as in a test of a lesson alone.
// Meets: InputManager, SoundManager, LevelScreenEvent (trainScroll).
#pragma once

#include <string>
#include <vector>

namespace shell {

// The input gate is open, or there is none.
bool InputOpen();
// Closes the input gate for `seconds` (a lesson button's pause).
void DelayInput(float seconds);
// Plays a shared sound by name (SoundManager::PlaySound).
void PlaySound(const char* name);
// The wagon labels of the train the open lesson came from, or null.
const std::vector<std::string>* OpenTrainLabels();

}  // namespace shell
