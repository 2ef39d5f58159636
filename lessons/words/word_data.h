// WordData (content names it `DataGetAndFeel`): builds the word lesson for the selected item.
//
// It sits on the letters' parent (the object WordPopIn knows as `allCharactorTF`, with the
// row layout that lines the letters up). ResetStart upper-cases the selected item name (and
// stores that back into the selection), loads the item's record by category into
// GameController::spellDataHolder, schedules the spoken name after the fade and the spelled-word
// sound 3 s later (it is played after completion; calls still due from a previous item are
// cancelled first), creates one letter (a clone of `charPrefab`,
// named by its one character) per character of the name, and schedules the pop-in after the fade.
// A name character that the letter table lacks is a content error: it is logged and left out.
// Meets: GameController (the record), TransitionEffect (transitionTime), ATOZDATA (letters),
// WordPopIn (FeelData), WordOutline (spellCharacterArr, this object's sound source).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class CharController;
class GameController;

class WordData : public engine::Component {
    ENGINE_COMPONENT_NAMED(WordData, "DataGetAndFeel")
  public:
    std::string spell;  // the item name as spelled here (upper case)
    engine::Ref<GameController> gc;
    engine::Template charPrefab;                 // the draggable letter (authored)
    engine::Ref<CharController> charController;  // the letter created last
    engine::Ref<engine::AudioSource> spellAudioSource;
    std::string firstIndex;                   // carried
    std::vector<char16_t> spellCharacterArr;  // the letters to be placed, in order

    inline static engine::Ref<WordData> instance;

    void ResetStart();
    void SoundPlay();
    void LateCall();
    void FeelData();

    void awake() override;
    void start() override;

    static void describe(engine::Schema<WordData>& s) {
        s.field("charPrefab", &WordData::charPrefab)
            .method("ResetStart", &WordData::ResetStart)
            .method("SoundPlay", &WordData::SoundPlay)
            .method("LateCall", &WordData::LateCall)
            .method("FeelData", &WordData::FeelData);
    }
};
