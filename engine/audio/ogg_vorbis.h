// Ogg Vorbis clips: the content build ships voices and sound effects compressed, about a tenth of
// their 16-bit size, and a clip is decoded only when it is first played.
//
// parseOgg() reads just the stream's headers and its exact length (the Ogg stream counts every
// sample, so a clip is exactly as long as the WAV it was made from, to the sample: the lessons'
// timing and the headless trace depend on that). The file's bytes wait in an EncodedClip until the
// mixer first asks for the samples; they are then decoded once, the bytes are let go, and every
// later play reads the same samples. A headless run never decodes at all.
// Takes one logical Vorbis stream, mono or stereo, at any rate up to ten minutes long. A file it
// cannot use gives no clip and the reason; a file whose audio breaks off or is damaged past its
// headers plays what could be decoded and silence for the rest, keeps its length, and logs once.
// Meets: loadClip (audio_clip.h), which picks this for "<path>.ogg"; libvorbisfile, which stays
// behind this file.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct ClipData;

class EncodedClip {
  public:
    EncodedClip(std::vector<unsigned char> bytes, std::size_t frames, int channels)
        : bytes_(std::move(bytes)), frames_(frames), channels_(channels) {}
    std::size_t frames() const { return frames_; }
    bool decoded() const;
    // The samples (frames() * channels values), decoded on the first call. `label` names the clip
    // in the log line if decoding fails part way.
    std::span<const std::int16_t> samples(const std::string& label);

  private:
    std::vector<unsigned char> bytes_;
    std::size_t frames_;
    int channels_;
    std::vector<std::int16_t> samples_;
    mutable std::mutex mutex_;
    bool done_ = false;
};

// Reads the headers and length of an Ogg Vorbis file. Null, and `why`, when it is not a file this
// reader takes. The returned clip has no samples yet; its `encoded` part holds the bytes.
std::shared_ptr<ClipData> parseOgg(std::vector<unsigned char> bytes, std::string& why);

}  // namespace engine
