/*
 * Turns the authored list into a name-to-source map once and serves every operation from that map.
 * Each operation calls buildDict() first, so a call that comes before start() still finds its
 * sounds. Playing and stopping by name share registered(), which logs a failure and returns null;
 * StopAll() and setMute() walk the whole set and skip missing sources silently.
 */
#include "shell/sound_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

ENGINE_REGISTER_COMPONENT(SoundManager);

void SoundManager::awake() {
    // A later copy neither replaces the first nor is destroyed.
    if (!instance) instance = this;
}

void SoundManager::start() {
    buildDict();
}

void SoundManager::buildDict() {
    if (built_) return;
    // Not reset here, so entries added to allsoundsArr after the first build are not picked up.
    built_ = true;
    audioDict.clear();
    for (const AllSound& s : allsoundsArr) {
        if (audioDict.count(s.nameSound)) {
            engine::logLine("SoundManager on " + object().name() + ": the sound " +
                            engine::jsonQuote(s.nameSound) +
                            " is listed twice; the first entry plays");
            continue;
        }
        audioDict.emplace(s.nameSound, s.soundAudioSource);
    }
}

engine::AudioSource* SoundManager::registered(const std::string& name, const char* what) {
    buildDict();
    auto it = audioDict.find(name);
    if (it == audioDict.end()) {
        engine::logLine(std::string("SoundManager: cannot ") + what + " " +
                        engine::jsonQuote(name) + ": no sound of that name");
        return nullptr;
    }
    // A known name can still give null: the entry stays in the map when its source is destroyed.
    engine::AudioSource* source = it->second.get();
    if (!source)
        engine::logLine(std::string("SoundManager: cannot ") + what + " " +
                        engine::jsonQuote(name) + ": its sound source is gone");
    return source;
}

void SoundManager::PlaySound(std::string name) {
    engine::AudioSource* source = registered(name, "play");
    if (!source) return;
    engine::trace("sound " + name);
    source->play();  // from the beginning, also when it is playing
}

void SoundManager::StopSound(std::string name) {
    if (engine::AudioSource* source = registered(name, "stop")) source->stop();
}

void SoundManager::StopAll() {
    buildDict();
    for (const AllSound& s : allsoundsArr) {
        auto it = audioDict.find(s.nameSound);
        // Only the entry that holds the name (a duplicate's source was never registered).
        if (it != audioDict.end() && it->second == s.soundAudioSource && it->second)
            it->second->stop();
    }
}

void SoundManager::Mute() {
    setMute(true);
}
void SoundManager::UnMute() {
    setMute(false);
}

void SoundManager::setMute(bool on) {
    buildDict();
    for (auto& [name, source] : audioDict)
        if (source) source->mute = on;
}
