// The lesson step: what every lesson kind does when the child steps to another item in place
// (Next, Previous, Restart), before the cover comes up and the item is rebuilt behind it.
//
// Everything the old item scheduled or started ends at once, so that none of it can land in the
// new item: the pending calls and stepped routines of the item's own components (the lesson
// controller, its drop targets), the answer feedback (its phases, its removal timers, the
// character on screen and its voice), the explanation clip with its sounds, the closing sound,
// and the tweens on the lesson's top layer, which comes back whole (active, full size). The
// rebuild then builds the new item from nothing, visibly.
//
// Leaving the lesson (the back button, Escape, the closing panel) is one path for every kind too.
// Meets: FeedbackManager (EndAnswer), the kinds' lesson controllers (which name their parts),
// GameController (SceneUnLoad), InputManager (the gate).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

struct LessonItemParts {
    std::vector<engine::Component*> owners;  // their pending calls and routines end
    engine::Object* layer = nullptr;         // the lesson's top layer
    std::vector<engine::Object*> clips;      // the item's explanation clips, destroyed
    std::vector<engine::AudioSource*> sounds;
};

// Ends the open item's work (see above). Every drop target in the scene counts as an owner too.
void EndLessonItem(const LessonItemParts& parts);

// Leaves the open lesson for the home screen. Only while input is open: a second press while the
// lesson is already leaving changes nothing. The gate closes, the click sounds, and when the home
// screen is already the active scene the gate opens again and nothing else happens. Otherwise
// `stopOwn` stops what the kind itself plays (its voice, its clip) and the active scene unloads.
// `who` names the caller in the log line when there is no controller to leave with.
void LeaveLesson(std::string_view who, const std::function<void()>& stopOwn);
