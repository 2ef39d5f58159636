/*
 * Turns a clip path into shared sample data and hands out AudioClip handles to it. loadClip
 * normalises the path, looks it up in a process-wide map of weak pointers, and on a miss reads the
 * file, picks the parser by extension and records the result under the normalised path. The
 * handles own the data; the map only finds it again while one of them lives. parseWav fills
 * `samples` at once, whereas a clip with `encoded` set answers through that object, so frames()
 * and samples() test it first.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/assets/file_context.h"
#include "engine/audio/ogg_vorbis.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine {
namespace {

// Expired entries stay in the map until their path is loaded again or clearClipCache() runs, so
// finding a key does not mean the clip is still alive.
std::map<std::string, std::weak_ptr<const ClipData>, std::less<>>& cache() {
    static std::map<std::string, std::weak_ptr<const ClipData>, std::less<>> c;
    return c;
}

// Built from single bytes, so it works at unaligned addresses and on any host byte order. The
// caller must have checked that four bytes are there.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::int16_t toSample16(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        std::uint32_t u = le32(p);
        float f;
        std::memcpy(&f, &u, sizeof f);
        // clamp lets a NaN through and lround has no useful result for one, so non-finite values
        // become silence first. Otherwise 0.5 gives 16384 and 2.0 is clamped to 32767.
        if (!std::isfinite(f)) return 0;
        return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        case 8:
            // Moves the midpoint 128 to 0 and widens: 0 becomes -32768 and 255 becomes 32512.
            return static_cast<std::int16_t>((int(p[0]) - 128) * 256);  // 8-bit is unsigned
        case 16:
            return static_cast<std::int16_t>(le16(p));
        case 24:
            // The lowest byte comes first, so skipping it keeps the high part: bytes 56 34 12
            // (hex) give 0x1234. The low bits are cut, not rounded.
            return static_cast<std::int16_t>(le16(p + 1));  // the top 16 of 24 bits
        default:
            return static_cast<std::int16_t>(le16(p + 2));  // 32: the top 16 bits
    }
}

// The clip's file: `base`.ogg, or `base`.wav where there is no .ogg. Like every file the app
// reads, it must be a regular file of a sound's size (readRegularFile): never a FIFO or a device.
std::shared_ptr<ClipData> readClipFile(const std::string& base, std::string& file,
                                       std::string& why) {
    std::string text;
    for (const char* ext : {".ogg", ".wav"}) {
        file = base + ext;
        std::string refused;
        assets::FileRead read =
            assets::readRegularFile(file, assets::fileLimit::kSound, text, &refused);
        // Only a missing file moves the search on to .wav. An .ogg that exists but is refused or
        // does not parse ends it with that reason, so a .wav beside it cannot hide the problem.
        if (read == assets::FileRead::Missing) continue;
        if (read != assets::FileRead::Ok) {
            why = refused;
            return nullptr;
        }
        std::vector<unsigned char> bytes(text.begin(), text.end());
        // Frees the text's buffer before parsing, so the file's bytes are not held twice; clear()
        // could keep the capacity.
        std::string().swap(text);
        auto data = file.ends_with(".ogg") ? parseOgg(std::move(bytes), why) : parseWav(bytes, why);
        if (data) data->file = file;
        return data;
    }
    // The loop left `file` at the .wav name. It is put back because loadClip prefixes the reason
    // with it, and the message then names both candidates.
    file = base + ".ogg";
    why = "no such file (nor " + base + ".wav)";
    return nullptr;
}

}  // namespace

const std::string& AudioClip::path() const {
    static const std::string none;
    return data_ ? data_->path : none;
}

std::size_t AudioClip::frames() const {
    if (!data_) return 0;
    if (data_->encoded) return data_->encoded->frames();
    return data_->samples.size() / static_cast<std::size_t>(data_->channels);
}

// For an uncompressed clip the span points into the shared ClipData, so it is valid only while
// some handle keeps that data alive.
std::span<const std::int16_t> AudioClip::samples() const {
    if (!data_) return {};
    if (data_->encoded)
        return data_->encoded->samples("\"" + data_->path + "\" (" + data_->file + ")");
    return data_->samples;
}

AudioClip AudioClip::fromSamples(std::string path, int sampleRate, int channels,
                                 std::vector<std::int16_t> samples) {
    if ((channels != 1 && channels != 2) || sampleRate < 1) return {};
    auto d = std::make_shared<ClipData>();
    d->path = std::move(path);
    d->sampleRate = sampleRate;
    d->channels = channels;
    // Drops a trailing partial frame: 5 stereo samples become 4. The channel check above has
    // already ruled out a zero divisor.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    d->samples = std::move(samples);
    return AudioClip(std::move(d));
}

std::shared_ptr<ClipData> parseWav(std::span<const unsigned char> b, std::string& why) {
    auto fail = [&why](std::string reason) {
        why = std::move(reason);
        return nullptr;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    const unsigned char* fmt = nullptr;
    std::size_t fmtSize = 0;
    const unsigned char* pcm = nullptr;
    std::size_t pcmSize = 0;
    std::size_t at = 12;
    // Eight bytes must remain for the chunk's id and size. That also keeps `body` within the file,
    // so the unsigned subtraction for `available` cannot wrap.
    while (at + 8 <= b.size()) {
        const unsigned char* id = b.data() + at;
        std::size_t size = le32(id + 4);
        std::size_t body = at + 8;
        std::size_t available = b.size() - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (size > available) return fail("the 'fmt ' chunk runs past the end of the file");
            fmt = b.data() + body;
            fmtSize = size;
        } else if (std::memcmp(id, "data", 4) == 0 && !pcm) {
            // The first data chunk wins. It is only remembered here and converted after the loop,
            // because the format may come in a later chunk.
            pcm = b.data() + body;
            pcmSize = std::min(size, available);
        }
        if (size > available) break;
        // With a body at 20 and a size of 5, the next chunk starts at 26.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!fmt) return fail("no 'fmt ' chunk");
    if (fmtSize < 16) return fail("the 'fmt ' chunk is too short");
    if (!pcm) return fail("no 'data' chunk");

    std::uint16_t format = le16(fmt);
    int channels = le16(fmt + 2);
    std::uint32_t rate = le32(fmt + 4);
    int blockAlign = le16(fmt + 12);
    int bits = le16(fmt + 14);
    if (format == kFormatExtensible) {
        if (fmtSize < 40) return fail("the extensible 'fmt ' chunk is too short");
        format = le16(fmt + 24);  // the first two bytes of the sub-format GUID
    }
    bool isFloat = format == kFormatFloat;
    if (format != kFormatPcm && !isFloat)
        return fail("unsupported encoding " + std::to_string(format) + " (only PCM and float)");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("unsupported sample size of " + std::to_string(bits) + " bits");
    if (channels != 1 && channels != 2)
        return fail(std::to_string(channels) + " channels (only mono and stereo)");
    // The lower bound keeps AudioClip::length() from dividing by zero; the upper one makes the
    // later cast to int lossless.
    if (rate < 1 || rate > 768000) return fail("sample rate " + std::to_string(rate));
    int frameBytes = channels * bits / 8;
    // 16-bit stereo needs 2 * 16 / 8 = 4 bytes. A larger block is accepted and its extra bytes are
    // skipped; a smaller or zero one would break the division and the reads below.
    if (blockAlign < frameBytes) return fail("block size " + std::to_string(blockAlign));

    // An incomplete last block is dropped: 10 bytes in blocks of 4 give 2 frames.
    std::size_t frames = pcmSize / static_cast<std::size_t>(blockAlign);
    auto d = std::make_shared<ClipData>();
    d->sampleRate = static_cast<int>(rate);
    d->channels = channels;
    d->samples.resize(frames * static_cast<std::size_t>(channels));
    int bytesPerSample = bits / 8;
    for (std::size_t f = 0; f < frames; ++f) {
        const unsigned char* p = pcm + f * static_cast<std::size_t>(blockAlign);
        for (int c = 0; c < channels; ++c)
            d->samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                toSample16(p + c * bytesPerSample, bits, isFloat);
    }
    return d;
}

AudioClip loadClip(std::string_view path, std::string& why) {
    std::string reason;
    std::string clean = normaliseAssetPath(path, &reason);
    if (clean.empty()) {
        why = "the path is refused: " + reason;
        return {};
    }
    // lock() checks and takes ownership in one step. An expired entry falls through to a fresh
    // load, which overwrites it.
    if (auto it = cache().find(clean); it != cache().end())
        if (auto alive = it->second.lock()) return AudioClip(std::move(alive));
    std::string file;
    auto data = readClipFile(contentPath("audio/" + clean), file, reason);
    // Failures are not cached, so the next request for this path tries the files again.
    if (!data) {
        why = file + ": " + reason;
        return {};
    }
    data->path = clean;
    // Must come before the move below, which leaves `data` null.
    cache()[clean] = data;
    return AudioClip(std::move(data));
}

AudioClip loadClip(std::string_view path) {
    std::string why;
    AudioClip clip = loadClip(path, why);
    if (!clip) logLine("sound clip \"" + std::string(path) + "\" cannot be loaded: " + why);
    return clip;
}

// Handles already given out keep their samples. Loading the same path afterwards makes separate
// data, so the old and new clips compare unequal.
void clearClipCache() {
    cache().clear();
}

void FieldCodec<AudioClip>::decode(const Json& j, AudioClip& out, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        out = {};
        return;
    }
    if (!j.is_string()) return decodeError(ctx, j, "a sound clip path");
    std::string why;
    // Uses the overload that does not log, so a failure is reported once, through the load
    // context.
    out = loadClip(j.get<std::string>(), why);
    if (!out) ctx.error("no sound clip '" + j.get<std::string>() + "' (" + why + ")");
}

}  // namespace engine
