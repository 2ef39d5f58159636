// A sound output: where finished stereo samples go. The SDL backend (engine/platform/sdl_audio.h)
// is the real one; tests use their own.
//
// The device is fed from the main thread, once a frame, by queueing samples ahead of what it is
// playing (see StreamMixer), so no lock and no audio thread of ours is involved.
// Header only, so that the platform module can implement it without linking the audio module.
#pragma once

#include <cstddef>

namespace engine {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // False when no device could be opened: everything plays silently (it was logged once).
    virtual bool isOpen() const = 0;
    // Frames per second the device plays.
    virtual int sampleRate() const = 0;
    // Stereo frames queued and not yet played.
    virtual std::size_t queuedFrames() const = 0;
    // Appends interleaved stereo frames (left, right, ...) in [-1, 1].
    virtual void queue(const float* frames, std::size_t count) = 0;
};

}  // namespace engine
