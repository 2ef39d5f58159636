/*
 * Keeps the process's single mixer, created on demand, and the headless one that only records
 * voices. A device installed by the platform is picked up lazily, by comparing generation counters
 * on each mixer() call.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/stream_mixer.h"

namespace engine {

// ---- HeadlessMixer
// -------------------------------------------------------------------------------

VoiceId HeadlessMixer::start(const AudioClip& clip, const VoiceParams& params) {
    VoiceId id = audio::detail::newVoiceId();
    voices_[id] = {clip, params};
    return id;
}

void HeadlessMixer::update(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void HeadlessMixer::stop(VoiceId voice) {
    voices_.erase(voice);
}

const HeadlessMixer::Voice* HeadlessMixer::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

// ---- The process's mixer
// -------------------------------------------------------------------------

namespace audio {
namespace {
struct Current {
    std::unique_ptr<Mixer> mixer;
    unsigned generation = 0;
};
Current& current() {
    static Current c;
    return c;
}
}  // namespace

// Fetch the mixer anew for each use: a later call can replace it and destroy the one returned
// before.
Mixer& mixer() {
    Current& c = current();
    detail::PendingDevice& p = detail::pendingDevice();
    if (c.generation != p.generation) {
        c.generation = p.generation;
        // Installing a null device still advances the generation but leaves the present mixer in
        // place.
        if (p.device) c.mixer = std::make_unique<StreamMixer>(std::move(p.device));
    }
    if (!c.mixer) c.mixer = std::make_unique<HeadlessMixer>();
    return *c.mixer;
}

void setMixer(std::unique_ptr<Mixer> m) {
    Current& c = current();
    // Catching up with the generation stops a device installed earlier from replacing `m` at the
    // next mixer() call.
    c.generation = detail::pendingDevice().generation;
    c.mixer = std::move(m);
}

void useHeadlessMixer() {
    setMixer(std::make_unique<HeadlessMixer>());
}

namespace detail {
VoiceId newVoiceId() {
    static VoiceId next = 0;
    // Incremented before use, so the first id is 1 and 0 stays free to mean no voice.
    return ++next;
}
}  // namespace detail

}  // namespace audio
}  // namespace engine
