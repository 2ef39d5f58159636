// Ogg Vorbis clips: the content build ships voices and sound effects compressed, about a tenth of
// their 16-bit size, and a clip is decoded only when it is first played.
//
// parseOgg() reads just the stream's headers and its exact length (the Ogg stream counts every
// sample, so a clip is exactly as long as the WAV it was made from, to the sample: the lessons'
// timing and the headless trace depend on that). The file's bytes (about a tenth of the samples)
// stay in an EncodedClip; the samples are decoded when the mixer first asks for them, and later
// plays read the same samples. Decoded samples are held within a budget of their own: once all
// decoded clips hold more than decodedClipBudget() bytes, the least recently played give their
// samples back (never the clip being decoded), and decode again if they are played again. A
// headless run never decodes at all.
// Takes one logical Vorbis stream, mono or stereo, at any rate up to ten minutes long. A file it
// cannot use gives no clip and the reason; a file whose audio breaks off or is damaged past its
// headers plays what could be decoded and silence for the rest, keeps its length, and logs once.
// Meets: loadClip (audio_clip.h), which picks this for "<path>.ogg"; libvorbisfile, which stays
// behind this file.
#pragma once

#include <atomic>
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
    ~EncodedClip();
    EncodedClip(const EncodedClip&) = delete;
    EncodedClip& operator=(const EncodedClip&) = delete;
    std::size_t frames() const { return frames_; }
    // Whether the samples are held now.
    bool decoded() const;
    // The samples (frames() * channels values), decoded when they are not held. `label` names the
    // clip in the log line if decoding fails part way. The span stays valid until the next call
    // of samples() on any clip (which may decode, and so let another clip's samples go).
    std::span<const std::int16_t> samples(const std::string& label);

  private:
    friend struct DecodedClips;
    std::vector<unsigned char> bytes_;
    std::size_t frames_;
    int channels_;
    std::vector<std::int16_t> samples_;
    mutable std::mutex mutex_;
    bool done_ = false;
    bool damageLogged_ = false;
    std::atomic<unsigned long long> lastUse_{0};  // when the samples were last asked for
};

// Bytes of decoded samples all clips may hold together (default 4 MB), and what they hold now.
long long decodedClipBudget();
void setDecodedClipBudget(long long bytes);
long long decodedClipBytes();

// Reads the headers and length of an Ogg Vorbis file. Null, and `why`, when it is not a file this
// reader takes. The returned clip has no samples yet; its `encoded` part holds the bytes.
std::shared_ptr<ClipData> parseOgg(std::vector<unsigned char> bytes, std::string& why);

}  // namespace engine
