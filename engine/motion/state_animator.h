// StateAnimator: named states, each playing a clip (clip.h) on its object's tree, with authored
// transitions taken on triggers, bool parameters or the end of a state's clip.
//
// Content:
//   {"type": "StateAnimator", "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": CLIP, "loop": true},
//               {"name": "open", "clip": "panels/open", "next": "Opened"},
//               {"name": "Cheer", "figureAnimation": "Jump", "figureLoop": false}],
//    "transitions": [{"from": "Idle", "to": "open", "trigger": "Open"},
//                    {"from": "*", "to": "Idle", "bool": "calm", "value": true},
//                    {"from": "open", "to": "Idle", "exitTime": true}],
//    "parameters": [{"name": "calm", "value": false}], "speed": 1}
// A state's clip plays at speed x the state's speed x the scaled frame time, in the motion phase
// (after tweens); "loop" overrides the clip's own flag. A state with "figureAnimation" sets that
// animation on track 0 of the skeletal figure on the same object when it is entered.
// Each step, the transitions from the current state ("*" or "" for any state) are checked in
// order; the first whose conditions hold is taken: its trigger is set (and is then used up), its
// bool has the value, and with exitTime the state's clip has reached its end. A transition with
// no trigger and no bool needs exitTime. A non-looping state with "next" goes there at its end.
// Entering a state shows its clip's first pose in that same step. A trigger stays set until a
// transition uses it or resetTrigger.
// play(state) enters a state now (from its start), whatever the transitions. Enabling the
// component (again) enters the default state (the first state when none is named) and clears the
// triggers, so deactivating and reactivating its object resets it.
// Bindable: Play(state), SetTrigger(name), ResetTrigger(name).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/schema.h"
#include "engine/motion/clip.h"
#include "engine/motion/motion_service.h"

namespace engine {

namespace motion {
// A flag content may leave out: -1 unset, else 0 or 1.
struct OptionalFlag {
    int value = -1;
};
}  // namespace motion

template <>
struct FieldCodec<motion::OptionalFlag> {
    static void decode(const Json& j, motion::OptionalFlag& out, LoadContext& ctx) {
        if (j.is_null())
            out.value = -1;
        else if (j.is_boolean())
            out.value = j.get<bool>() ? 1 : 0;
        else
            decodeError(ctx, j, "true or false");
    }
    static void copy(const motion::OptionalFlag& s, motion::OptionalFlag& d, const CloneMap&) {
        d = s;
    }
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    motion::OptionalFlag loop;  // unset: the clip's own flag
    float speed = 1;
    std::string next;
    std::string figureAnimation;
    bool figureLoop = true;
    bool looping() const { return loop.value < 0 ? clip.loop : loop.value != 0; }
    static void describe(Schema<AnimatorState>& s);
};

struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::string boolName;
    bool value = true;
    bool exitTime = false;
    static void describe(Schema<AnimatorTransition>& s) {
        s.field("from", &AnimatorTransition::from)
            .field("to", &AnimatorTransition::to)
            .field("trigger", &AnimatorTransition::trigger)
            .field("bool", &AnimatorTransition::boolName)
            .field("value", &AnimatorTransition::value)
            .field("exitTime", &AnimatorTransition::exitTime);
    }
};

struct AnimatorBool {
    std::string name;
    bool value = false;
    static void describe(Schema<AnimatorBool>& s) {
        s.field("name", &AnimatorBool::name).field("value", &AnimatorBool::value);
    }
};

class StateAnimator : public Component, public motion::Player {
    ENGINE_COMPONENT(StateAnimator)
  public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorBool> parameters;
    std::string defaultState;
    float speed = 1;

    void Play(std::string state) { play(state); }
    void SetTrigger(std::string name) { setTrigger(name); }
    void ResetTrigger(std::string name) { resetTrigger(name); }

    bool play(const std::string& state);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    // The current state's name ("" before the animator has been enabled).
    std::string currentState() const;
    bool isInState(const std::string& name) const { return currentState() == name; }
    bool hasState(const std::string& name) const { return find(name) >= 0; }
    float stateTime() const { return time_; }
    // Time in the state over its clip's length (1 at the end of a non-looping clip; counts on
    // past 1 for a looping one).
    float normalizedTime() const;

    void onEnable() override;
    void onDisable() override;
    void motionStep(const motion::StepTimes& t) override;

    static void describe(Schema<StateAnimator>& s) {
        s.field("states", &StateAnimator::states)
            .field("transitions", &StateAnimator::transitions)
            .field("parameters", &StateAnimator::parameters)
            .field("defaultState", &StateAnimator::defaultState)
            .field("speed", &StateAnimator::speed)
            .method("Play", &StateAnimator::Play)
            .method("SetTrigger", &StateAnimator::SetTrigger)
            .method("ResetTrigger", &StateAnimator::ResetTrigger);
    }

  private:
    int find(const std::string& name) const;
    void enter(int state);
    bool clipEnded() const;
    bool takeTransition();

    int current_ = -1;
    float time_ = 0;
    float lastTime_ = -1;
    float loopTime_ = 0;
    std::vector<std::string> triggers_;
    ClipBinding binding_;
    unsigned serial_ = 0;
};

}  // namespace engine
