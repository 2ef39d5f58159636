/*
 * Checks Ogg Vorbis bytes held in memory and decodes them to 16-bit samples on demand, within a
 * memory budget shared by the clips. parseOgg() opens the stream once for its format and length,
 * then moves the bytes into an EncodedClip without decoding any sound. The first samples() call
 * opens the same bytes again, fills the clip's buffer under its lock and then registers it with
 * DecodedClips, which may empty the clips used longest ago. An emptied clip has its done_ flag
 * cleared, so its next samples() call decodes again.
 */
#include "engine/audio/ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr double kLongestSeconds = 600;

// libvorbisfile reads through these, from the bytes in memory and never past them.
struct Reader {
    std::span<const unsigned char> bytes;
    std::size_t at = 0;
};

std::size_t readBytes(void* out, std::size_t size, std::size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    if (size == 0) return 0;
    // Only whole items are copied: with 10 bytes left and a size of 4, a request for 5 items gets
    // 2 and leaves 2 bytes unread.
    std::size_t n = std::min(count, (r->bytes.size() - r->at) / size);
    std::memcpy(out, r->bytes.data() + r->at, n * size);
    r->at += n * size;
    return n;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                            : static_cast<ogg_int64_t>(r->bytes.size());
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    ogg_int64_t to = base + offset;
    // An offset equal to the size is allowed, since libvorbisfile seeks to the end to find the
    // stream's length.
    if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
    r->at = static_cast<std::size_t>(to);
    return 0;
}

long tellBytes(void* source) {
    return static_cast<long>(static_cast<Reader*>(source)->at);
}

// There is no close callback because the Reader only views the bytes. The seek callback is what
// makes the stream seekable, which parseOgg() requires for the length.
const ov_callbacks kCallbacks{readBytes, seekBytes, nullptr, tellBytes};

// An open stream over bytes in memory; closed when it goes.
class Stream {
  public:
    explicit Stream(std::span<const unsigned char> bytes) : reader_{bytes} {
        open_ = ov_open_callbacks(&reader_, &file_, nullptr, 0, kCallbacks) == 0;
    }
    ~Stream() {
        // ov_clear() is only for a successful open; after a failed one the library has already
        // released its state.
        if (open_) ov_clear(&file_);
    }
    // file_ keeps the address of reader_, so a copy would read through the other object's Reader
    // and clear the same decoder state twice.
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    bool open() const { return open_; }
    OggVorbis_File* get() { return &file_; }

  private:
    Reader reader_;
    OggVorbis_File file_{};
    bool open_ = false;
};

std::string describe(long code) {
    switch (code) {
        case OV_HOLE:
            return "a gap in the data";
        case OV_EBADLINK:
            return "a damaged stream";
        case OV_EINVAL:
            return "unreadable headers";
        default:
            return "error " + std::to_string(code);
    }
}

}  // namespace

// Every clip that holds decoded samples, with the bytes they hold, under one lock. A clip's own
// lock is never waited for while this one is held (only tried), so the two cannot deadlock.
struct DecodedClips {
    std::mutex mutex;
    std::set<EncodedClip*> held;
    long long bytes = 0;
    // 4 MB is 4194304 bytes, or about 23.8 seconds of stereo at 44100 Hz (176400 bytes a second).
    long long budget = 4ll << 20;
    unsigned long long clock = 0;

    static DecodedClips& get() {
        static DecodedClips d;
        return d;
    }
    // Counts requests rather than time; a clip never asked for keeps 0 and so ranks as the oldest.
    unsigned long long tick() {
        std::lock_guard lock(mutex);
        return ++clock;
    }
    // `clip` now holds `size` bytes; the least recently used others give theirs back while all
    // hold more than the budget.
    void add(EncodedClip* clip, long long size) {
        std::lock_guard lock(mutex);
        held.insert(clip);
        bytes += size;
        // The loop also ends when no other clip is left or the oldest one is busy in another
        // thread. The total then stays above the budget until a later add() tries again, so one
        // clip larger than the whole budget is still kept.
        while (bytes > budget) {
            EncodedClip* oldest = nullptr;
            for (EncodedClip* c : held)
                if (c != clip && (!oldest || c->lastUse_ < oldest->lastUse_)) oldest = c;
            if (!oldest || !oldest->mutex_.try_lock()) break;
            bytes -= static_cast<long long>(oldest->samples_.size() * sizeof(std::int16_t));
            // Swapping with an empty vector frees the memory, where clear() would keep the
            // capacity.
            std::vector<std::int16_t>().swap(oldest->samples_);
            oldest->done_ = false;
            held.erase(oldest);
            oldest->mutex_.unlock();
        }
    }
    void remove(EncodedClip* clip, long long size) {
        std::lock_guard lock(mutex);
        // A clip that was never decoded, or was already emptied, is not in the set, so nothing is
        // subtracted twice.
        if (held.erase(clip)) bytes -= size;
    }
};

long long decodedClipBudget() {
    std::lock_guard lock(DecodedClips::get().mutex);
    return DecodedClips::get().budget;
}
void setDecodedClipBudget(long long bytes) {
    std::lock_guard lock(DecodedClips::get().mutex);
    // Nothing is released here; a lower budget takes effect at the next add().
    DecodedClips::get().budget = bytes;
}
long long decodedClipBytes() {
    std::lock_guard lock(DecodedClips::get().mutex);
    return DecodedClips::get().bytes;
}

EncodedClip::~EncodedClip() {
    DecodedClips::get().remove(this,
                               static_cast<long long>(samples_.size() * sizeof(std::int16_t)));
}

bool EncodedClip::decoded() const {
    std::lock_guard lock(mutex_);
    return done_;
}

std::span<const std::int16_t> EncodedClip::samples(const std::string& label) {
    // Taken before the clip's own lock, so this thread never waits for the shared lock while
    // holding a clip's.
    unsigned long long now = DecodedClips::get().tick();
    std::unique_lock lock(mutex_);
    lastUse_ = now;
    if (done_) return samples_;
    // Set before the outcome is known, so a damaged clip is not decoded afresh at each play. The
    // lock is held until decoding ends, so no other caller sees a half-filled buffer.
    done_ = true;
    const std::size_t want = frames_ * static_cast<std::size_t>(channels_);
    // The zeros are the silence left wherever decoding does not reach.
    samples_.assign(want, 0);
    std::string problem;
    std::size_t got = 0;
    {
        Stream s(bytes_);
        if (!s.open()) problem = "the stream cannot be opened again";
        // The decoder's bytes are copied straight into 16-bit integers, so they must come in the
        // machine's own byte order.
        int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
        char buffer[8192];
        while (s.open() && got < want) {
            int section = 0;
            long n = ov_read(s.get(), buffer, sizeof buffer, bigEndian, 2, 1, &section);
            if (n == 0) break;
            if (n == OV_HOLE) continue;  // lost a page: go on with the next one
            if (n < 0) {
                problem = describe(n);
                break;
            }
            const vorbis_info* info = ov_info(s.get(), section);
            if (!info || info->channels != channels_) {
                problem = "the channel count changes part way";
                break;
            }
            // n counts bytes, two to a value: 4096 bytes are 2048 values, cut to 1000 if only 1000
            // are still wanted.
            std::size_t values = std::min(static_cast<std::size_t>(n) / 2, want - got);
            std::memcpy(samples_.data() + got, buffer, values * 2);
            got += values;
        }
    }
    if (problem.empty() && got < want) problem = "the audio ends early";
    if (!problem.empty() && !damageLogged_) {
        damageLogged_ = true;
        // Values become frames first: 44100 stereo values are 22050 frames, which is 25 % of an
        // 88200-frame clip. The lower bound of 1 avoids dividing by zero for an empty clip.
        double at = double(got / static_cast<std::size_t>(channels_)) /
                    double(std::max<std::size_t>(1, frames_)) * 100.0;
        logLine("sound clip " + label + ": decoding stopped at " + std::to_string(int(at)) +
                " % of it (" + problem + "); the rest is silent");
    }
    std::span<const std::int16_t> out = samples_;
    long long size = static_cast<long long>(samples_.size() * sizeof(std::int16_t));
    lock.unlock();
    // Called only after a fresh decode, so the clip's bytes are counted once for each time its
    // buffer is filled.
    DecodedClips::get().add(this, size);
    return out;
}

std::shared_ptr<ClipData> parseOgg(std::vector<unsigned char> bytes, std::string& why) {
    auto fail = [&why](std::string reason) {
        why = std::move(reason);
        return nullptr;
    };
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0)
        return fail("not an Ogg file");
    int channels = 0;
    long rate = 0;
    ogg_int64_t frames = 0;
    {
        // The inner block closes the stream before the bytes it reads from are moved into the
        // EncodedClip below.
        Stream s(bytes);
        if (!s.open()) return fail("not an Ogg Vorbis stream, or its headers are damaged");
        if (!ov_seekable(s.get())) return fail("its length cannot be read");
        if (ov_streams(s.get()) != 1) return fail("more than one stream in the file");
        const vorbis_info* info = ov_info(s.get(), -1);
        if (!info) return fail("no stream information");
        channels = info->channels;
        rate = info->rate;
        frames = ov_pcm_total(s.get(), -1);
    }
    if (channels != 1 && channels != 2)
        return fail(std::to_string(channels) + " channels (only mono and stereo)");
    if (rate < 1 || rate > 768000) return fail("sample rate " + std::to_string(rate));
    if (frames < 0) return fail("its length cannot be read");
    // Compared as doubles, so the product cannot overflow an integer. At 44100 Hz the limit is
    // 26460000 frames, and a clip of exactly that length is accepted.
    if (double(frames) > kLongestSeconds * double(rate))
        return fail("longer than " + std::to_string(int(kLongestSeconds)) + " seconds");

    auto d = std::make_shared<ClipData>();
    d->sampleRate = static_cast<int>(rate);
    d->channels = channels;
    d->encoded =
        std::make_shared<EncodedClip>(std::move(bytes), static_cast<std::size_t>(frames), channels);
    return d;
}

}  // namespace engine
