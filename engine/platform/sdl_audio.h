// The SDL sound device: the only place that touches SDL audio.
//
// It opens the default output as 32-bit float stereo (SDL converts to whatever the hardware
// wants) at the rate the hardware prefers, in queue mode: the mixer pushes samples from the main
// thread (see engine/audio/stream_mixer.h) and SDL's own thread only plays them, so nothing of
// ours runs on the audio thread. When no device can be opened (no sound card, a dummy driver
// refused, a phone with audio blocked) it says so in one log line and the app plays silently;
// timing is unaffected (mixer.h).
// Meets: engine/audio (AudioDevice, the mixer hand-over), the host (calls useSdlMixer at start-up).
#pragma once

#include <memory>

#include "engine/audio/audio_device.h"

namespace engine {

// Opens the default sound output (or a silent stand-in, logged, when there is none).
std::unique_ptr<AudioDevice> openSdlAudioDevice();

namespace audio {
// Makes the process's mixer a StreamMixer on the SDL device (the windowed app calls this once at
// start-up; headless runs keep the HeadlessMixer).
void useSdlMixer();
}  // namespace audio

}  // namespace engine
