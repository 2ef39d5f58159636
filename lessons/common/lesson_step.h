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
// Stepping walks the open train (the wagon labels of the train the lesson was opened from): the
// open item is the wagon whose label is the item's (the word lessons' few items whose content key
// differs from their label are mapped), matched exactly or else regardless of case; Next opens the
// wagon after it and Previous the one before, and at the train's ends there is nothing to step to
// (the kinds that show it hide the button there).
//
// Leaving the lesson (the back button, Escape, the closing panel) is one path for every kind too.
// Meets: FeedbackManager (EndAnswer), the kinds' lesson controllers (which name their parts),
// GameController (SceneUnLoad), InputManager (the gate).
#pragma once

#include <functional>
#include <optional>
#include <string>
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

// The content key of the item `step` wagons along the open train from the open item (+1 Next,
// -1 Previous); nothing when there is no train, the open item is not on it, or the step would
// leave the train.
std::optional<std::string> NeighbourOfOpenItem(int step);

// Where the open item stands on the open train: whether it is the first wagon (Previous has no
// item) and the last (Next has none). Without a train the item is both; an item not on the train
// is neither (its buttons stay, though they open nothing).
struct TrainEnds {
    bool first = true;
    bool last = true;
};
TrainEnds OpenItemEnds();

// How a kind's Next, Previous and Restart presses go; the kinds differ in these only.
struct StepPress {
    float inputDelay = 2;  // seconds the input gate stays closed after a press
    bool logged = true;    // the press is logged ("next_clicked", "previous_clicked",
                           // "reload_clicked", with the item it was pressed on)
};

// A Next (+1) or Previous (-1) press, or Restart (0). Nothing while the input gate is closed;
// otherwise the press is logged (when the kind logs it), the gate closes for `how.inputDelay` and
// the click sounds. When there is an item to open (Restart: the open one; Next and Previous: its
// neighbour along the open train) it becomes the open item and `rebuild` builds it; at the ends of
// the train nothing more happens. Returns whether `rebuild` ran.
bool PressLessonStep(int step, const StepPress& how, const std::function<void()>& rebuild);

// The lesson buttons' animated figures (under the object tagged "Open") stop taking touches while
// the item is rebuilt, so that only the buttons themselves answer. Returns that group, if any.
engine::Object* StopButtonFiguresTakingTouches();

// Ends the open item's work (see above). Every drop target in the scene counts as an owner too.
void EndLessonItem(const LessonItemParts& parts);

// Leaves the open lesson for the home screen. Only while input is open: a second press while the
// lesson is already leaving changes nothing. The gate closes, the click sounds, and when the home
// screen is already the active scene the gate opens again and nothing else happens. Otherwise
// `stopOwn` stops what the kind itself plays (its voice, its clip) and the active scene unloads.
// `who` names the caller in the log line when there is no controller to leave with.
void LeaveLesson(std::string_view who, const std::function<void()>& stopOwn);
