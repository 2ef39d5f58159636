/*
 * Runs a small state machine that poses an object's tree from clips and starts skeletal
 * animations. motionStep() tries the transitions, advances the clocks, applies the clip and fires
 * its events, while enter() is the one place that changes the current state and restarts its
 * clocks. Event handlers may call play() in the middle of a step, so enter() bumps serial_, and
 * motionStep() compares it after firing events and abandons the old state when it has changed.
 */
#include "engine/motion/state_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/motion/skeleton_figure.h"

namespace engine {

void AnimatorState::describe(Schema<AnimatorState>& s) {
    s.field("name", &AnimatorState::name)
        .field("clip", &AnimatorState::clip)
        .field("loop", &AnimatorState::loop)
        .field("speed", &AnimatorState::speed)
        .field("next", &AnimatorState::next)
        .field("figureAnimation", &AnimatorState::figureAnimation)
        .field("figureLoop", &AnimatorState::figureLoop);
}

int StateAnimator::find(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string StateAnimator::currentState() const {
    return current_ >= 0 && current_ < static_cast<int>(states.size())
               ? states[static_cast<size_t>(current_)].name
               : std::string();
}

float StateAnimator::normalizedTime() const {
    if (current_ < 0) return 0;
    float len = states[static_cast<size_t>(current_)].clip.length();
    return len > 0 ? time_ / len : 1.0f;
}

void StateAnimator::enter(int state) {
    current_ = state;
    time_ = 0;
    loopTime_ = 0;
    // Lies before the clip's start, so the first event range also takes in time 0.
    lastTime_ = -1;
    ++serial_;
    if (state < 0) {
        binding_.unbind();
        return;
    }
    AnimatorState& s = states[static_cast<size_t>(state)];
    binding_.bind(&s.clip, &object());
    binding_.apply(0);
    if (!s.figureAnimation.empty()) {
        SkeletonFigure* figure = nullptr;
        for (auto& c : object().components()) {
            auto* f = dynamic_cast<SkeletonFigure*>(c.get());
            if (!f || c->state().destroyed) continue;
            // The first live figure is used unless one of kind StateMachine is present, which
            // takes precedence; among several of those the last wins.
            if (!figure || f->kind() == FigureKind::StateMachine) figure = f;
        }
        if (figure)
            figure->setAnimation(0, s.figureAnimation, s.figureLoop);
        else
            logLine("StateAnimator on " + object().path() + ": no skeletal figure for state " +
                    s.name);
    }
}

bool StateAnimator::play(const std::string& state) {
    int i = find(state);
    if (i < 0) {
        logLine("StateAnimator on " + object().path() + ": no state '" + state + "'");
        return false;
    }
    enter(i);
    return true;
}

void StateAnimator::setTrigger(const std::string& name) {
    bool used = false;
    for (auto& t : transitions) used = used || t.trigger == name;
    if (!used)
        logLine("StateAnimator on " + object().path() + ": no transition takes the trigger '" +
                name + "'");
    // Held once however often it is set, so one transition uses it up. A name no transition takes
    // is logged but still stored.
    if (!isTriggerSet(name)) triggers_.push_back(name);
}

void StateAnimator::resetTrigger(const std::string& name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool StateAnimator::isTriggerSet(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void StateAnimator::setBool(const std::string& name, bool value) {
    for (auto& p : parameters)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters.push_back({name, value});
}

bool StateAnimator::getBool(const std::string& name) const {
    for (auto& p : parameters)
        if (p.name == name) return p.value;
    return false;
}

// Reads time_, which does not wrap, so a looping 2 s clip counts as ended from time 2 on, in later
// loops too. A clip of zero length has ended at once.
bool StateAnimator::clipEnded() const {
    if (current_ < 0) return true;
    const AnimatorState& s = states[static_cast<size_t>(current_)];
    float len = s.clip.length();
    if (s.looping() && len > 0) return time_ >= len - 1e-6f;  // the end of its first loop
    return time_ >= len - 1e-6f;
}

bool StateAnimator::takeTransition() {
    std::string cur = currentState();
    for (auto& t : transitions) {
        if (!(t.from.empty() || t.from == "*" || t.from == cur)) continue;
        // Without this, an any-state transition held by a bool would re-enter its own target on
        // each step and keep it at time 0. One with a trigger may still restart the state.
        if (t.to == cur && (t.from.empty() || t.from == "*") && t.trigger.empty()) continue;
        if (t.trigger.empty() && t.boolName.empty() && !t.exitTime) continue;
        if (!t.trigger.empty() && !isTriggerSet(t.trigger)) continue;
        if (!t.boolName.empty() && getBool(t.boolName) != t.value) continue;
        if (t.exitTime && !clipEnded()) continue;
        // A missing target leaves the trigger set and lets later transitions in the list be tried.
        int to = find(t.to);
        if (to < 0) {
            logLine("StateAnimator on " + object().path() +
                    ": a transition goes to the missing state '" + t.to + "'");
            continue;
        }
        if (!t.trigger.empty()) resetTrigger(t.trigger);
        enter(to);
        return true;
    }
    return false;
}

void StateAnimator::onEnable() {
    motion::Service::get().add(motion::Stage::Animators, this);
    // Only triggers are cleared; bool parameters keep their values across a disable and enable.
    triggers_.clear();
    if (states.empty()) return;
    int start = defaultState.empty() ? 0 : find(defaultState);
    if (start < 0) {
        logLine("StateAnimator on " + object().path() + ": no default state '" + defaultState +
                "'");
        start = 0;
    }
    enter(start);
}

void StateAnimator::onDisable() {
    if (auto* s = motion::Service::find()) s->remove(motion::Stage::Animators, this);
}

void StateAnimator::motionStep(const motion::StepTimes& t) {
    if (current_ < 0) return;
    takeTransition();
    // Fetched after takeTransition(), which may have changed current_.
    AnimatorState* s = &states[static_cast<size_t>(current_)];
    float delta = static_cast<float>(t.dt) * speed * s->speed;
    time_ += delta;
    float len = s->clip.length();
    // The end of a clip: a following state, or a transition waiting for the exit time.
    if (!s->looping() && time_ >= len - 1e-6f) {
        // Applies the exact end pose, since time_ has usually run past len.
        binding_.apply(len);
        unsigned serial = serial_;
        binding_.fireEvents(lastTime_, len);
        if (serial != serial_) return;
        // Later steps in the held state then fire the range len to len, not the whole clip again.
        lastTime_ = len;
        // Checked again because the clip ended only in this step. Transitions therefore win over
        // `next`, and an exit-time one need not wait a frame.
        if (takeTransition()) return;
        if (!s->next.empty()) {
            int n = find(s->next);
            // A state whose `next` is itself holds its last pose instead of restarting.
            if (n >= 0 && n != current_) {
                enter(n);
                return;
            }
        }
        return;
    }
    float shown = time_;
    unsigned serial = serial_;
    if (s->looping() && len > 0) {
        loopTime_ += delta;
        bool wrapped = false;
        // Each pass over the end fires the rest of that loop. With len 1, lastTime_ and loopTime_
        // at 0.9 and a delta of 1.3, loopTime_ becomes 2.2: events fire for 0.9 to 1, then for a
        // full loop, and the 0.2 left is posed and fired below.
        while (loopTime_ >= len) {
            binding_.fireEvents(lastTime_, len);
            if (serial != serial_) return;
            loopTime_ -= len;
            lastTime_ = -1;
            wrapped = true;
        }
        shown = loopTime_;
        if (wrapped && takeTransition()) return;
    }
    binding_.apply(shown);
    binding_.fireEvents(lastTime_, shown);
    // After a handler changes state, the -1 set by enter() must survive, or the new state would
    // miss its opening events.
    if (serial == serial_) lastTime_ = shown;
}

ENGINE_REGISTER_COMPONENT(StateAnimator);

}  // namespace engine
