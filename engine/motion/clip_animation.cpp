/*
 * Plays one clip of a list on the component's object, stepped by the motion service while the
 * component is enabled. Starting a clip binds it and shows its first pose; each step then advances
 * the time, applies the pose and fires the events passed since the last step. Events run after the
 * pose and may start or stop clips, so a step checks for that before touching its state again.
 */
#include "engine/motion/clip_animation.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

// With duplicate names the first clip wins. The pointer goes into `clips` and is invalid once that
// vector reallocates.
const AnimationClip* ClipAnimation::findClip(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool ClipAnimation::play() {
    if (clips.empty()) {
        logLine("ClipAnimation on " + object().path() + ": no clips");
        return false;
    }
    return play(clip.empty() ? clips.front().name : clip);
}

bool ClipAnimation::play(const std::string& name) {
    const AnimationClip* c = findClip(name);
    if (!c) {
        logLine("ClipAnimation on " + object().path() + ": no clip '" + name + "'");
        return false;
    }
    current_ = static_cast<int>(c - clips.data());
    // Marks a new start even when the same clip is played again, which the index alone would not
    // show.
    ++serial_;
    binding_.bind(c, &object());
    time_ = 0;
    // A negative last time lets the first step fire events at time 0.
    lastTime_ = -1;
    playing_ = true;
    binding_.apply(0);
    return true;
}

void ClipAnimation::stop() {
    playing_ = false;
}

bool ClipAnimation::isPlaying(const std::string& name) const {
    return playing_ && current_ >= 0 && clips[static_cast<size_t>(current_)].name == name;
}

std::string ClipAnimation::currentClip() const {
    return current_ >= 0 && current_ < static_cast<int>(clips.size())
               ? clips[static_cast<size_t>(current_)].name
               : std::string();
}

void ClipAnimation::setTime(float t) {
    // Making both times equal skips the events up to and including `t`. The playing flag is
    // untouched, so a stopped clip only changes its pose.
    time_ = std::max(0.0f, t);
    lastTime_ = time_;
    binding_.apply(time_);
}

void ClipAnimation::onEnable() {
    motion::Service::get().add(motion::Stage::Clips, this);
    if (playAutomatically && !clips.empty()) play();
}

void ClipAnimation::onDisable() {
    if (auto* s = motion::Service::find()) s->remove(motion::Stage::Clips, this);
}

void ClipAnimation::motionStep(const motion::StepTimes& t) {
    if (!playing_ || current_ < 0 || current_ >= static_cast<int>(clips.size())) return;
    const AnimationClip& c = clips[static_cast<size_t>(current_)];
    // If `clips` has been reallocated, the bound address no longer matches and the targets are
    // resolved again.
    if (binding_.clip() != &c) binding_.bind(&c, &object());
    float len = c.length();
    unsigned serial = serial_;
    auto interrupted = [&] { return !playing_ || serial_ != serial; };
    time_ += static_cast<float>(t.dt) * speed;
    // The length test matters: with length 0 the loop below would never end.
    if (c.loop && len > 0) {
        // Every loop passes its events; the pose is the time within the loop.
        while (time_ >= len) {
            // For example, length 1.5, last time 1.4 and a step of 0.3 reach 1.7: events up to 1.5
            // fire, time becomes 0.2, then events from 0 to 0.2 fire.
            binding_.fireEvents(lastTime_, len);
            if (interrupted()) return;
            time_ -= len;
            lastTime_ = -1;
        }
        binding_.apply(time_);
        float now = time_;
        binding_.fireEvents(lastTime_, now);
        // After a new play() the last time is already reset to -1 and must not be overwritten.
        if (!interrupted()) lastTime_ = now;
        return;
    }
    bool ending = time_ >= len - 1e-6f;
    float shown = ending ? len : time_;  // the last pose exactly, whatever the rounding of time
    binding_.apply(shown);
    binding_.fireEvents(lastTime_, shown);
    if (interrupted()) return;
    lastTime_ = shown;
    // Cleared only after the events, so a handler at the end still sees the clip as playing.
    if (ending) playing_ = false;
}

ENGINE_REGISTER_COMPONENT(ClipAnimation);

}  // namespace engine
