#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace detail {

// The sources of one World that hold a voice. It moves their playheads at the start of each frame
// (Input phase: before anything of this frame can start a sound) and hands their settings to the
// mixer at its end (Render phase: after every change this frame made), then lets the mixer mix.
class AudioService {
  public:
    static constexpr const char* kKey = "audio";
    // The same tolerance as the World's waits, so a clip of 1 s ends with a 1 s wait.
    static constexpr double kEps = 1e-6;

    AudioService() {
        World& w = World::current();
        w.addSystem(Phase::Input, [this] { advance(); });
        w.addSystem(Phase::Render, [this] { sync(); });
    }
    // A World torn down without disabling its objects still silences its sources.
    ~AudioService() {
        for (const Entry& e : entries_) audio::mixer().stop(e.voice);
    }
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    void track(AudioSource& s) { entries_.push_back({Ref<AudioSource>(&s), s.voice_}); }
    void untrack(VoiceId voice) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [voice](const Entry& e) { return e.voice == voice; }),
                       entries_.end());
    }

  private:
    struct Entry {
        Ref<AudioSource> source;
        VoiceId voice;
    };

    // A source destroyed without its onDisable (only when a World is torn down) loses its voice.
    AudioSource* live(const Entry& e) {
        AudioSource* s = e.source.get();
        if (s && s->voice_ == e.voice) return s;
        audio::mixer().stop(e.voice);
        untrack(e.voice);
        return nullptr;
    }

    void advance() {
        const Time& t = world().time();
        double dt = t.unscaledDeltaTime();
        std::vector<Entry> snapshot = entries_;  // stopping a source changes entries_
        for (const Entry& e : snapshot) {
            AudioSource* s = live(e);
            if (!s || !s->isPlaying() || s->heldUntilFrame_ == t.frameCount()) continue;
            s->time_ += dt * std::max(0.0f, s->pitch);
            double len = s->playing_.length();
            if (s->time_ + kEps < len) continue;
            if (s->loop && len > 0) {
                s->time_ -= len * std::floor((s->time_ + kEps) / len);
                s->time_ = std::max(0.0, s->time_);
            } else {
                s->stop();
            }
        }
    }

    void sync() {
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            AudioSource* s = live(e);
            if (!s) continue;
            if (!s->current()) {  // its clip was changed while it played
                s->stop();
                continue;
            }
            VoiceParams p = s->params();
            if (p != s->sent_) {
                audio::mixer().update(s->voice_, p);
                s->sent_ = p;
            }
        }
        audio::mixer().advance(world().time().unscaledDeltaTime());
    }

    std::vector<Entry> entries_;
};

}  // namespace detail

VoiceParams AudioSource::params() const {
    VoiceParams p;
    p.volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    p.pitch = std::max(0.0f, pitch);
    p.loop = loop;
    p.paused = state_ == State::Paused;
    return p;
}

void AudioSource::play() {
    if (!clip) return;
    if (!isActiveAndEnabled() || !gameObject()->isLive()) {
        logLine("sound source on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                " cannot play " + clip.path() + ": it is disabled or inactive");
        return;
    }
    stop();
    state_ = State::Playing;
    playing_ = clip;
    time_ = 0;
    heldUntilFrame_ = world().time().frameCount();
    sent_ = params();
    voice_ = audio::mixer().start(clip, sent_);
    world().service<detail::AudioService>(detail::AudioService::kKey).track(*this);
    trace("play " + jsonQuote(clip.path()));
}

void AudioSource::stop() {
    if (voice_) {
        audio::mixer().stop(voice_);
        if (auto* svc = world().findService<detail::AudioService>(detail::AudioService::kKey))
            svc->untrack(voice_);
        voice_ = 0;
    }
    state_ = State::Stopped;
    playing_ = {};
    time_ = 0;
}

void AudioSource::pause() {
    if (isPlaying()) state_ = State::Paused;
}

void AudioSource::unpause() {
    if (!isPaused()) return;
    state_ = State::Playing;
    heldUntilFrame_ = world().time().frameCount();
}

bool AudioSource::isPlaying() const {
    return state_ == State::Playing && current();
}
bool AudioSource::isPaused() const {
    return state_ == State::Paused && current();
}
double AudioSource::time() const {
    return current() ? time_ : 0.0;
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

ENGINE_REGISTER_COMPONENT(AudioSource);

}  // namespace engine
