// The WAV reader.
#include <span>

#include "engine/audio/audio_clip.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string why;
    auto clip = engine::parseWav(std::span<const unsigned char>(data, size), why);
    if (clip) {
        // The channel test comes first because the remainder below divides by that count.
        if (clip->channels != 1 && clip->channels != 2) __builtin_trap();
        if (clip->sampleRate < 1) __builtin_trap();
        // The samples must fill whole frames: 7 values in two channels leave a remainder of 1 and
        // trap.
        if (clip->samples.size() % static_cast<std::size_t>(clip->channels) != 0) __builtin_trap();
    } else if (why.empty()) {
        __builtin_trap();
    }
    fuzz::endRun();
    return 0;
}
