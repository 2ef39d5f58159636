// Sound clips: decoded WAV files that content names by clip path.
//
// A clip path is "voices/<id>" (the spoken lines) or "sfx/<name>" (the sound effects); it names
// the file content/audio/<path>.wav, which the content build makes from the voice and sound
// manifests. A clip is decoded once into 16-bit samples and shared: every AudioClip made from the
// same path refers to the same samples while any of them is alive (the cache holds them weakly, so
// a lesson's voices leave memory with the lesson).
// The reader takes RIFF/WAVE files of PCM at 8, 16, 24 or 32 bits or 32-bit float, plain or
// WAVE_FORMAT_EXTENSIBLE, mono or stereo, at any rate. A file it cannot use gives an empty clip
// and one log line naming the path, the file and the reason; nothing a file holds can crash it.
// A data chunk that claims more bytes than the file has is read as far as it goes (streamed
// writers leave the size unset).
// Meets: AudioSource (plays clips), the mixers (read samples), content fields (FieldCodec below).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/schema.h"

namespace engine {

struct ClipData {
    std::string path;  // the clip path, e.g. "sfx/Pop"
    std::string file;  // where it was read from; empty for clips made in code
    int sampleRate = 0;
    int channels = 0;                   // 1 or 2
    std::vector<std::int16_t> samples;  // interleaved, frames() * channels values
};

class AudioClip {
  public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const ClipData> d) : data_(std::move(d)) {}
    // A clip from samples made in code (tests, generated tones). Empty when the format is not one
    // a clip can hold (channels other than 1 or 2, a rate below 1).
    static AudioClip fromSamples(std::string path, int sampleRate, int channels,
                                 std::vector<std::int16_t> samples);

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& path() const;
    int sampleRate() const { return data_ ? data_->sampleRate : 0; }
    int channels() const { return data_ ? data_->channels : 0; }
    // Samples per channel.
    std::size_t frames() const {
        return data_ ? data_->samples.size() / static_cast<std::size_t>(data_->channels) : 0;
    }
    // Seconds, at pitch 1.
    double length() const { return data_ ? double(frames()) / data_->sampleRate : 0.0; }
    std::span<const std::int16_t> samples() const {
        return data_ ? std::span<const std::int16_t>(data_->samples)
                     : std::span<const std::int16_t>();
    }
    const ClipData* data() const { return data_.get(); }
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }

  private:
    std::shared_ptr<const ClipData> data_;
};

// The clip at a clip path. An empty clip and a log line when it cannot be loaded.
AudioClip loadClip(std::string_view path);
// The same without the log line: `why` says what went wrong.
AudioClip loadClip(std::string_view path, std::string& why);
// Forgets the shared clips (a test that rewrites a file reads it again).
void clearClipCache();

// Decodes the bytes of a WAV file. Null, and `why`, when they are not a WAV file this reader takes.
std::shared_ptr<ClipData> parseWav(std::span<const unsigned char> bytes, std::string& why);

// Content gives a clip as its clip path; null or "" is no clip. A path with no readable file is a
// load error naming the path, and the field stays empty.
template <>
struct FieldCodec<AudioClip> {
    static void decode(const Json& j, AudioClip& out, LoadContext& ctx);
    static void copy(const AudioClip& s, AudioClip& d, const CloneMap&) { d = s; }
};

}  // namespace engine
