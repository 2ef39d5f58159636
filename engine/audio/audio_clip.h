// Sound clips: audio files that content names by clip path.
//
// A clip path is "voices/<id>" (the spoken lines) or "sfx/<name>" (the sound effects); it names
// the file content/audio/<path>.ogg, or content/audio/<path>.wav where there is no .ogg, which the
// content build makes from the voice and sound manifests. A clip is shared: every AudioClip made
// from the same path refers to the same samples while any of them is alive (the cache holds them
// weakly, so a lesson's voices leave memory with the lesson). A WAV file is decoded into 16-bit
// samples when it is loaded; an Ogg Vorbis file only has its length read then and is decoded the
// first time its samples are asked for (ogg_vorbis.h), so loading a lesson's records costs little
// and a headless run decodes nothing. Either way frames() and length() are exact from the start.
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

class EncodedClip;

struct ClipData {
    std::string path;  // the clip path, e.g. "sfx/Pop"
    std::string file;  // where it was read from; empty for clips made in code
    int sampleRate = 0;
    int channels = 0;                   // 1 or 2
    std::vector<std::int16_t> samples;  // interleaved, frames() * channels values; empty if encoded
    std::shared_ptr<EncodedClip> encoded;  // a compressed clip, decoded on first use; else null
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
    std::size_t frames() const;
    // Seconds, at pitch 1.
    double length() const { return data_ ? double(frames()) / data_->sampleRate : 0.0; }
    // Interleaved, frames() * channels() values. A compressed clip is decoded by the first call.
    std::span<const std::int16_t> samples() const;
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
