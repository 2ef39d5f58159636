// The mixer: where the sound sources' playing clips become sound, or are only accounted for.
//
// Timing never depends on the mixer. A source's playhead, its isPlaying() and the moment a clip
// ends follow the world's unscaled frame time in AudioSource itself, the same with a device or
// without, so a headless run and a windowed one agree frame for frame. The mixer is told what the
// sources do (a voice starts, changes volume, pitch, loop or pause, stops) and makes the sound:
//   HeadlessMixer  the default: no device; keeps the voices and their settings, so tests and the
//                  headless runner can see what would be heard;
//   StreamMixer    mixes every voice (renderMix in mix.h) into an AudioDevice, a little ahead of
//                  what the device plays. The SDL backend installs one at start-up with
//                  engine::audio::useSdlMixer() (engine/platform/sdl_audio.h).
// There is one mixer for the process; every World's sources use it.
// Meets: AudioSource (the only caller of start/update/stop), the host (picks the mixer).
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0 is no voice

struct VoiceParams {
    float volume = 1;  // 0..1; 0 while the source is muted
    float pitch = 1;   // 0 or more
    bool loop = false;
    bool paused = false;
    bool operator==(const VoiceParams&) const = default;
};

class Mixer {
  public:
    virtual ~Mixer() = default;
    // A voice playing `clip` from its start. Ids are unique in the process, across mixers.
    virtual VoiceId start(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void update(VoiceId voice, const VoiceParams& params) = 0;
    // Unknown or finished voices are ignored.
    virtual void stop(VoiceId voice) = 0;
    // Once a frame, after the frame's starts, changes and stops, with the frame's unscaled time.
    virtual void advance(double realSeconds) = 0;
    virtual std::size_t voiceCount() const = 0;
};

class HeadlessMixer : public Mixer {
  public:
    struct Voice {
        AudioClip clip;
        VoiceParams params;
    };
    VoiceId start(const AudioClip& clip, const VoiceParams& params) override;
    void update(VoiceId voice, const VoiceParams& params) override;
    void stop(VoiceId voice) override;
    void advance(double) override {}
    std::size_t voiceCount() const override { return voices_.size(); }
    // The voice, or null once it has stopped.
    const Voice* voice(VoiceId id) const;
    const std::map<VoiceId, Voice>& voices() const { return voices_; }

  private:
    std::map<VoiceId, Voice> voices_;
};

namespace audio {

// The process's mixer; a HeadlessMixer unless a device was installed.
Mixer& mixer();
// Replaces the mixer (tests; a host with its own output). Voices of the old one are dropped.
void setMixer(std::unique_ptr<Mixer> m);
// Goes back to a fresh HeadlessMixer.
void useHeadlessMixer();

namespace detail {
VoiceId newVoiceId();

// The hand-over from the platform: useSdlMixer() puts its device here and the next mixer() builds
// a StreamMixer on it. Inline, so the platform module needs nothing of the audio module to link.
struct PendingDevice {
    std::unique_ptr<AudioDevice> device;
    unsigned generation = 0;
};
inline PendingDevice& pendingDevice() {
    static PendingDevice p;
    return p;
}
inline void installDevice(std::unique_ptr<AudioDevice> device) {
    PendingDevice& p = pendingDevice();
    p.device = std::move(device);
    ++p.generation;
}
}  // namespace detail

}  // namespace audio
}  // namespace engine
