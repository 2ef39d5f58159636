// ClipAnimation: plays authored clips (clip.h) on its object and the objects below it.
//
// One clip plays at a time, from time 0, at `speed` x the scaled frame time, in the motion phase
// (after tweens, so it wins over a tween of the same value). play() shows the clip's first pose at
// once. A non-looping clip holds its last pose when it ends and stops playing; a looping one plays
// until stopped. stop() leaves the objects as they are. While the component is disabled (or its
// object inactive) nothing moves; when it is enabled again with playAutomatically set it plays
// its default clip from the start.
// Content: {"type": "ClipAnimation", "clips": [CLIP, ...], "clip": "NAME", "playAutomatically":
// true} where "clip" names the default clip (the first one when empty). Bindable: Play,
// PlayClip(name), Stop.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/schema.h"
#include "engine/motion/clip.h"
#include "engine/motion/motion_service.h"

namespace engine {

class ClipAnimation : public Component, public motion::Player {
    ENGINE_COMPONENT(ClipAnimation)
  public:
    std::vector<AnimationClip> clips;
    std::string clip;
    bool playAutomatically = true;
    float speed = 1;

    void Play() { play(); }
    void PlayClip(std::string name) { play(name); }
    void Stop() { stop(); }

    bool play();  // the default clip
    bool play(const std::string& name);
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(const std::string& name) const;
    // The clip playing (or last played), "" before any.
    std::string currentClip() const;
    float time() const { return time_; }
    // Shows the current clip at time t (without events) and goes on from there.
    void setTime(float t);
    const AnimationClip* findClip(const std::string& name) const;

    void onEnable() override;
    void onDisable() override;
    void motionStep(const motion::StepTimes& t) override;

    static void describe(Schema<ClipAnimation>& s) {
        s.field("clips", &ClipAnimation::clips)
            .field("clip", &ClipAnimation::clip)
            .field("playAutomatically", &ClipAnimation::playAutomatically)
            .field("speed", &ClipAnimation::speed)
            .method("Play", &ClipAnimation::Play)
            .method("PlayClip", &ClipAnimation::PlayClip)
            .method("Stop", &ClipAnimation::Stop);
    }

  private:
    ClipBinding binding_;
    int current_ = -1;
    float time_ = 0;
    float lastTime_ = -1;
    bool playing_ = false;
    unsigned serial_ = 0;  // counts plays, so a step notices that an event started another
};

}  // namespace engine
