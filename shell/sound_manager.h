// SoundManager: the app's named UI sounds ("WordSelect", "NumberClick", "SettingButtonClick",
// "SettingClick", "PopUpClose"), played by name from anywhere.
//
// Content lists the sounds in `allsoundsArr`: a name and the sound source that holds its clip and
// volume. The names are looked up in `audioDict`, built from the list in its order when the player
// first becomes active (or at the first PlaySound, should that come earlier). PlaySound starts the
// named source from its beginning, a playing one restarts, and sends the trace line `sound NAME`.
// A name that is not registered plays nothing and goes to the log; a name listed twice is a content
// error: the first entry keeps it and the log says so.
//
// The first SoundManager created registers itself as `instance`. It must sit in a scene that stays
// loaded for the whole run (the home scene), since the home screen and the lessons play through it.
// Meets: the home screen, lessons, games and the parent gate (callers); engine/audio.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
  public:
    struct AllSound {
        std::string nameSound;
        engine::Ref<engine::AudioSource> soundAudioSource;
        static void describe(engine::Schema<AllSound>& s) {
            s.field("nameSound", &AllSound::nameSound)
                .field("soundAudioSource", &AllSound::soundAudioSource);
        }
    };

    static inline engine::Ref<SoundManager> instance;

    std::vector<AllSound> allsoundsArr;
    std::map<std::string, engine::Ref<engine::AudioSource>> audioDict;

    void PlaySound(std::string name);
    void StopSound(std::string name);
    // Stops every registered source, in list order.
    void StopAll();
    void Mute();
    void UnMute();

    void awake() override;
    void start() override;

    static void describe(engine::Schema<SoundManager>& s) {
        s.field("allsoundsArr", &SoundManager::allsoundsArr)
            .method("PlaySound", &SoundManager::PlaySound)
            .method("StopSound", &SoundManager::StopSound)
            .method("StopAll", &SoundManager::StopAll)
            .method("Mute", &SoundManager::Mute)
            .method("UnMute", &SoundManager::UnMute);
    }

  private:
    void buildDict();
    engine::AudioSource* registered(const std::string& name, const char* what);
    void setMute(bool on);

    bool built_ = false;
};
