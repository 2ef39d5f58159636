// The mixer with a sound device: mixes every voice into the device from the main thread.
//
// Once a frame (advance) it tops the device's queue up to kLeadSeconds of sound: at 60 frames a
// second a frame plays about 17 ms, so the queue never runs dry unless a frame takes more than the
// lead, and a sound started in a frame is heard at most the lead later. Mixing on the main thread
// keeps the voices in one place with no lock; the device only plays what it was given.
// A voice that plays to its end drops out by itself; a stopped one drops out at once (what is
// already queued still plays, a few milliseconds).
// With a device that could not be opened nothing is mixed and everything is silent.
// Meets: Mixer (mixer.h), renderMix (mix.h), AudioDevice (audio_device.h).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mix.h"
#include "engine/audio/mixer.h"

namespace engine {

class StreamMixer : public Mixer {
  public:
    static constexpr double kLeadSeconds = 0.06;

    explicit StreamMixer(std::unique_ptr<AudioDevice> device);
    VoiceId start(const AudioClip& clip, const VoiceParams& params) override;
    void update(VoiceId voice, const VoiceParams& params) override;
    void stop(VoiceId voice) override;
    void advance(double realSeconds) override;
    std::size_t voiceCount() const override { return voices_.size(); }
    AudioDevice& device() { return *device_; }

  private:
    MixVoice* find(VoiceId id);

    std::unique_ptr<AudioDevice> device_;
    std::vector<VoiceId> ids_;      // in starting order; a handful at a time
    std::vector<MixVoice> voices_;  // voices_[i] is ids_[i]
    std::vector<float> buffer_;
};

}  // namespace engine
