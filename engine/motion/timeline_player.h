// TimelinePlayer: plays an authored timeline of tracks over `duration` seconds and signals its end.
//
// Tracks (each on a `target` object; none means the player's own object):
//   activation  the target is active while start <= time < end (to the end of the timeline when
//               `end` reaches it, so a held timeline keeps it on);
//   clip        an inline clip (clip.h) on the target's tree, shown at (time - start) from `start`
//               on, holding its last pose after `end`;
//   figure      at `start`, the target's skeletal figure plays `animation` on track 0 (`loop`);
//               from then on the figure keeps its own time (its time scale slows it, not the
//               timeline);
//   sound       at `start`, the clip at resource path `sound` plays (through the sound cue player
//               the audio side installs; see setSoundCuePlayer).
// Markers call their bound methods when the time passes them; `onEnd` runs when the time reaches
// `duration`. Then, by `wrap`: "hold" (default) stays at the end, still playing, until stopped;
// "loop" starts again from 0 (markers, triggers and onEnd run again each time round); "none"
// stops, leaving everything as it stands.
// Time: scaled frame time x `speed` (unscaled with updateUnscaled), in the motion phase before the
// tweens. play() starts from time 0 at once: the tracks are set for time 0 and triggers at 0 run
// in the call. stop() stops where it is (objects keep their state) and rewinds the time to 0.
// `playOnAwake` plays it when its object first becomes active. A timeline without a duration lasts
// until the end of its last track.
// Content:
//   {"type": "TimelinePlayer", "duration": 6,
//    "tracks": [{"kind": "activation", "target": "Car", "start": 0, "end": 2},
//               {"kind": "figure", "target": "Cat", "start": 1, "animation": "Jump"},
//               {"kind": "sound", "start": 0.5, "sound": "voices/cat"}],
//    "markers": [{"time": 3, "signal": [BINDING, ...]}],
//    "onEnd": [{"target": ".", "method": "StopEvent"}]}
// Bindable: Play, Stop, Pause, Resume.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/schema.h"
#include "engine/motion/clip.h"
#include "engine/motion/motion_service.h"

namespace engine {

enum class TimelineTrackKind { Activation, Clip, Figure, Sound };
enum class TimelineWrap { Hold, Loop, None };
enum class PlayState { Stopped, Playing, Paused };

template <>
struct FieldCodec<TimelineTrackKind, void> {
    static void decode(const Json& j, TimelineTrackKind& out, LoadContext& ctx);
    static void copy(const TimelineTrackKind& s, TimelineTrackKind& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<TimelineWrap, void> {
    static void decode(const Json& j, TimelineWrap& out, LoadContext& ctx);
    static void copy(const TimelineWrap& s, TimelineWrap& d, const CloneMap&) { d = s; }
};

struct TimelineTrack {
    TimelineTrackKind kind = TimelineTrackKind::Activation;
    Ref<Object> target;
    float start = 0;
    float end = -1;  // negative: to the end of the timeline
    AnimationClip clip;
    std::string animation;
    bool loop = false;
    std::string sound;
    float volume = 1;
    static void describe(Schema<TimelineTrack>& s) {
        s.field("kind", &TimelineTrack::kind)
            .field("target", &TimelineTrack::target)
            .field("start", &TimelineTrack::start)
            .field("end", &TimelineTrack::end)
            .field("clip", &TimelineTrack::clip)
            .field("animation", &TimelineTrack::animation)
            .field("loop", &TimelineTrack::loop)
            .field("sound", &TimelineTrack::sound)
            .field("volume", &TimelineTrack::volume);
    }
};

struct TimelineMarker {
    float time = 0;
    Signal signal;
    static void describe(Schema<TimelineMarker>& s) {
        s.field("time", &TimelineMarker::time).field("signal", &TimelineMarker::signal);
    }
};

class TimelinePlayer : public Component, public motion::Player {
    ENGINE_COMPONENT(TimelinePlayer)
  public:
    float duration = 0;
    bool playOnAwake = true;
    bool updateUnscaled = false;
    float speed = 1;
    TimelineWrap wrap = TimelineWrap::Hold;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineMarker> markers;
    Signal onEnd;

    // Runs from code when the end is reached (after the onEnd bindings).
    std::function<void()> onEndListener;

    void Play() { play(); }
    void Stop() { stop(); }
    void Pause() { pause(); }
    void Resume() { resume(); }

    void play();
    void stop();
    void pause();
    void resume();
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    double time() const { return time_; }
    // Jumps to time t and sets the tracks there (triggers in between do not run).
    void setTime(double t);
    // The authored duration, or the end of the last track.
    float length() const;

    // Plays a timeline's sound cue: (the track's target object, the clip's resource path, volume).
    using SoundCuePlayer =
        std::function<void(Object& target, const std::string& clip, float volume)>;
    static void setSoundCuePlayer(SoundCuePlayer p);

    void onEnable() override;
    void onDisable() override;
    void motionStep(const motion::StepTimes& t) override;

    static void describe(Schema<TimelinePlayer>& s) {
        s.field("duration", &TimelinePlayer::duration)
            .field("playOnAwake", &TimelinePlayer::playOnAwake)
            .field("updateUnscaled", &TimelinePlayer::updateUnscaled)
            .field("speed", &TimelinePlayer::speed)
            .field("wrap", &TimelinePlayer::wrap)
            .field("tracks", &TimelinePlayer::tracks)
            .field("markers", &TimelinePlayer::markers)
            .field("onEnd", &TimelinePlayer::onEnd)
            .method("Play", &TimelinePlayer::Play)
            .method("Stop", &TimelinePlayer::Stop)
            .method("Pause", &TimelinePlayer::Pause)
            .method("Resume", &TimelinePlayer::Resume);
    }

  private:
    void evaluate(double from, double to, bool triggers);
    Object* targetOf(const TimelineTrack& t);

    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
    bool playedOnAwake_ = false;
    bool ended_ = false;  // this play has reached its end (a held timeline stays there)
    unsigned serial_ = 0;
    std::vector<ClipBinding> bindings_;
};

}  // namespace engine
