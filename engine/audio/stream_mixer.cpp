/*
 * Keeps a list of playing voices and mixes just enough of them to refill the device's queue.
 * start, update and stop only edit the list; sound is produced in advance, which also removes
 * voices that have finished. ids_ and voices_ are parallel, so each insertion or removal must be
 * made in both at the same index.
 */
#include "engine/audio/stream_mixer.h"

#include <algorithm>

namespace engine {

StreamMixer::StreamMixer(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

MixVoice* StreamMixer::find(VoiceId id) {
    auto it = std::find(ids_.begin(), ids_.end(), id);
    return it == ids_.end() ? nullptr : &voices_[static_cast<std::size_t>(it - ids_.begin())];
}

VoiceId StreamMixer::start(const AudioClip& clip, const VoiceParams& params) {
    VoiceId id = audio::detail::newVoiceId();
    MixVoice v;
    v.clip = clip;
    ids_.push_back(id);
    voices_.push_back(std::move(v));
    update(id, params);
    return id;
}

// An id that is no longer in the list is ignored, since a voice may have ended before its owner
// updates it.
void StreamMixer::update(VoiceId voice, const VoiceParams& params) {
    if (MixVoice* v = find(voice)) {
        v->volume = params.volume;
        v->pitch = params.pitch;
        v->loop = params.loop;
        v->paused = params.paused;
    }
}

void StreamMixer::stop(VoiceId voice) {
    auto it = std::find(ids_.begin(), ids_.end(), voice);
    if (it == ids_.end()) return;
    voices_.erase(voices_.begin() + (it - ids_.begin()));
    ids_.erase(it);
}

// The amount mixed follows from the queue, not from the elapsed time. At 48000 Hz the lead is 2880
// frames; with 1000 queued, 1880 are mixed into 3760 floats, two per frame.
void StreamMixer::advance(double) {
    if (!device_ || !device_->isOpen()) return;
    int rate = device_->sampleRate();
    auto lead = static_cast<std::size_t>(kLeadSeconds * rate);
    std::size_t queued = device_->queuedFrames();
    if (queued >= lead) return;
    std::size_t frames = lead - queued;
    buffer_.resize(frames * 2);
    renderMix(voices_, buffer_, rate);
    // Runs from the back so that an erase shifts only entries already checked.
    for (std::size_t i = voices_.size(); i-- > 0;) {
        if (!voices_[i].finished) continue;
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
        ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    device_->queue(buffer_.data(), frames);
}

}  // namespace engine
