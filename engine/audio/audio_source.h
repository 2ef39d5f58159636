// A sound source: plays one clip at a time on its object, with volume, pitch, loop and mute.
//
// Rules (they are what the lessons' timing leans on):
// - play() starts `clip` from its beginning, also when it is playing already, and sends the trace
//   line `play "CLIP"` (the clip path). With no clip it does nothing and sends nothing. A source
//   that is disabled or on an inactive object does not play (logged).
// - Time is real (unscaled) time: a global time scale of 0 does not hold a sound. The playhead
//   (time(), seconds into the clip) moves by the frame's unscaled time x pitch, from the frame
//   after play(); a source at pitch 2 finishes after half the clip's length. A clip that is not
//   looping stops in the first frame whose time reaches its end, so a routine that waits the
//   clip's length (real time) sees isPlaying() false when it resumes. A looping clip wraps.
// - stop() ends playing and puts the playhead back to 0; pause() holds it where it is (isPlaying()
//   reads false) and unpause() goes on from there.
// - volume is clamped to 0..1, pitch below 0 counts as 0 (the sound holds still). `mute` silences
//   the source without stopping its time. Changes to these fields and to `loop` apply from the next
//   frame on, whenever they are made.
// - Giving the source another clip while it plays stops it (isPlaying() reads false at once).
// - playOnAwake: plays each time the source becomes enabled and active (the scene starts, the
//   object is switched on). Disabling the source or its object stops it.
// Authored fields: "clip" (a clip path), "volume", "pitch", "loop", "mute", "playOnAwake". Bound
// methods for content (named like the other engine components' ones): "Play", "Stop", "Pause",
// "UnPause".
// Meets: the process's mixer (mixer.h), which makes the sound; the trace (`play "CLIP"`).
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"
#include "engine/core/schema.h"

namespace engine {

namespace detail {
class AudioService;
}

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
  public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    void play();
    void stop();
    void pause();
    void unpause();
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip being played (or held by pause); 0 when stopped.
    double time() const;

    void onEnable() override;
    void onDisable() override;

    static void describe(Schema<AudioSource>& s) {
        s.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("loop", &AudioSource::loop)
            .field("mute", &AudioSource::mute)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .method("Play", &AudioSource::play)
            .method("Stop", &AudioSource::stop)
            .method("Pause", &AudioSource::pause)
            .method("UnPause", &AudioSource::unpause);
    }

  private:
    friend class detail::AudioService;
    enum class State { Stopped, Playing, Paused };
    VoiceParams params() const;
    bool current() const { return state_ != State::Stopped && clip == playing_; }

    State state_ = State::Stopped;
    AudioClip playing_;  // the clip play() started; `clip` may have been changed since
    double time_ = 0;
    long long heldUntilFrame_ = -1;  // the playhead stands still in this frame (it just started)
    VoiceId voice_ = 0;
    VoiceParams sent_;
};

}  // namespace engine
