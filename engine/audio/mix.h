// The mixing math: playing voices into one stereo stream. Platform-neutral, so that it is tested
// here and the sound device only receives finished samples.
//
// Each voice reads its clip from `position` (in clip frames) forward by pitch x clip rate / output
// rate frames per output frame, interpolating linearly between neighbouring samples, so pitch 2
// plays the clip in half the time an octave higher. Its samples are scaled by its volume and
// added; a mono clip goes to both sides. The sum is clamped to [-1, 1] (several loud voices clip
// rather than wrap). A looping voice wraps to the clip's start; any other voice ends at the clip's
// end and is marked finished. Paused and finished voices add nothing and keep their position.
// Meets: StreamMixer (the only caller in the engine), AudioClip (samples).
#pragma once

#include <span>

#include "engine/audio/audio_clip.h"

namespace engine {

struct MixVoice {
    AudioClip clip;
    double position = 0;  // clip frames from the start
    float volume = 1;     // 0 when muted
    float pitch = 1;      // below 0 counts as 0 (the voice holds still)
    bool loop = false;
    bool paused = false;
    bool finished = false;
};

// Overwrites `out` (interleaved stereo: left, right, left, ...; out.size() / 2 frames at
// `outputRate` frames per second) with the mix of `voices`, and moves the voices on.
void renderMix(std::span<MixVoice> voices, std::span<float> out, int outputRate);

}  // namespace engine
