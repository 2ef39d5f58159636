/*
 * Puts one SDL output device behind the AudioDevice interface and hands it to the mixer. The
 * constructor settles once whether there is sound: after a failure device_ stays 0, queue() drops
 * its samples and queuedFrames() answers 0, so the same calls work with or without a device.
 * Otherwise samples wait in SDL's queue, and queuedFrames() tells how many are still to be played.
 */
#include "engine/platform/sdl_audio.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class SdlAudioDevice : public AudioDevice {
  public:
    SdlAudioDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine(std::string("sound: no audio subsystem (") + SDL_GetError() +
                    "); playing silently");
            return;
        }
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = nullptr;  // queue mode: the mixer pushes from the main thread
        SDL_AudioSpec have{};
        // Only the rate may differ from the request, so a frame stays two floats and kFrameBytes
        // holds; the rate obtained is read back from `have`.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0) {
            logLine(std::string("sound: no sound device (") + SDL_GetError() +
                    "); playing silently");
            return;
        }
        rate_ = have.freq;
        // SDL opens a device paused; without this call the queue would grow and nothing would be
        // heard.
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlAudioDevice() override {
        if (device_) SDL_CloseAudioDevice(device_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool isOpen() const override { return device_ != 0; }
    int sampleRate() const override { return rate_; }
    std::size_t queuedFrames() const override {
        // SDL counts bytes: at 8 bytes a frame, 8192 queued bytes are 1024 frames.
        return device_ ? SDL_GetQueuedAudioSize(device_) / kFrameBytes : 0;
    }
    void queue(const float* frames, std::size_t count) override {
        if (!device_ || count == 0) return;
        if (SDL_QueueAudio(device_, frames, static_cast<Uint32>(count * kFrameBytes)) != 0 &&
            !complained_) {
            complained_ = true;  // once: a failing device would otherwise fill the log every frame
            logLine(std::string("sound: the device refused samples (") + SDL_GetError() + ")");
        }
    }

  private:
    static constexpr std::size_t kFrameBytes = 2 * sizeof(float);
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    // Separate from device_, because the subsystem may have started although no device opened, and
    // it must still be shut down.
    bool initialised_ = false;
    bool complained_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> openSdlAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}

namespace audio {
void useSdlMixer() {
    detail::installDevice(openSdlAudioDevice());
}
}  // namespace audio

}  // namespace engine
