// LetterNumberLesson (content names it `OnLoad`): the controller of the alphabet and number
// lesson scenes ("PlayScreenAlphabet" for the capital and small letters, "PlayScreenNumbers" for
// the numbers).
//
// When the scene opens, and again whenever the lesson switches item in place (AllDateReset), it
// has the open lesson kind (the one registered for the selected train) build the item the wagon
// label names. A letter lesson clones the
// letter's template ("CreateObjects/" + label, small letters "CreateObjects_Small/" + label) onto
// the lesson canvas, two places before the canvas's last two children (the feedback characters and
// the exit slider stay drawn over it). A template holds its three drop targets as children 0-2 and
// their three pieces as children 3-5, in the order of the letter's sound record ("SoundAlphabet/" +
// the capital letter: letter sound, first word, second word), whose entries it hands to them. The
// item's record ("SpellDataHolderAlphabet\" + the capital letter) goes to the GameController.
// Half a transition time later the pop-in starts (PiecePopIn).
//
// When every piece is in place and the feedback character has cheered, the answer feedback calls
// FadeInAnimation; 2 s later the lesson's top layer hides, the canvas renders through the lesson
// camera and the item's explanation clip is cloned (in small-letter lessons its texts are shown in
// lower case). Next, previous and reload step along the train the lesson was opened from and
// rebuild it in place (AllDateReset); next hides on the train's last letter and previous on its
// first. Back (the back button, the Escape key, the exit slider) leaves the lesson.
//
// A number lesson's own sequence (the number phase, the addition, the number sentence) is the
// number kind's NumberSequence (number_sequence.h), made for each item; what differs between the
// kinds is asked of the open kind (piece_lesson_kind.h). Meets: PiecePopIn, PieceTarget and the
// pieces, FeedbackManager (through the lesson kind), StopAll (camera, final sound, the clip's
// timeline), CloseEvent, GameController (record, leaving, rebuilds), InputManager, SoundManager,
// EventLog, LevelScreenEvent (selection, the train's labels), TransitionEffect (transitionTime).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "shell/records.h"

class GameController;
class PieceController;
class PieceTarget;

class LetterNumberLesson : public engine::Component {
    ENGINE_COMPONENT_NAMED(LetterNumberLesson, "OnLoad")
  public:
    // Where a letter's template is placed on the canvas (anchored position, canvas units).
    static constexpr float kTemplateY = -318;
    // Room the number sentence leaves at each side for the side buttons (canvas units).
    static constexpr float kSideButtonRoom = 172;

    inline static engine::Ref<LetterNumberLesson> instance;

    // ---- Authored
    engine::Ref<engine::Canvas> playScreenCanvas;
    engine::Ref<engine::Camera> playScreenCamera;
    engine::Ref<engine::Object> nextBtObj, prevBtObj;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Object> _buttonParentTF;
    engine::Ref<engine::Object> winPaticlesPrefab;
    engine::Ref<engine::AudioSource> finalSoundAudioSource;
    // numbers
    engine::Template particlesPrefab, blankPrefab, _feelAlphabetPrefab, _emptyObjects,
        _equalSignObj;
    engine::Ref<engine::Object> changeParentTF, parentForSizeTF, dupllicateObjectTF;
    engine::Ref<engine::AudioSource> _playOnTopAudioSource;
    float _numberAnimTime = 1;
    float _changeParentSizeForHundred = 1200;

    // ---- Run-time state
    engine::Ref<GameController> gc;
    std::string _nameOfLoadObject;
    std::shared_ptr<const SoundData> soundData;  // a letter's sounds
    engine::Ref<engine::AudioSource> completeAudioSource;
    engine::Template spellCompletePrefab;                 // the item's explanation clip
    engine::Ref<engine::Object> spellCompleteObjPrefab;   // the clip on screen, once it exists
    engine::Ref<engine::Object> allAboveObj;              // the top layer (tag "AllAbove")
    engine::Ref<engine::Object> previousObj, currentObj;  // last piece released / touched
    std::vector<engine::Ref<engine::Object>> blankimgobjectsArr;  // the drop targets
    // The open kind's own part of the item, when it has one (the number kind's sequence).
    engine::Ref<engine::Component> itemSequence;

    // Whether the open kind's pieces carry fill pictures (the number lesson).
    static bool isNumberLesson();
    // Whether the open lesson is in its number phase (before the addition).
    static bool isNumberPhase();

    // ---- The lesson
    void AssignValueStart();
    void FeelData();
    void LateCall();
    void LoadTimeLineAfterSometimesInNumbers();
    // The answer feedback's completion event.
    void FadeInAnimation();
    void SetTimeLine();
    void DisableData();

    // ---- Navigation
    void OnNextButtonClick();
    void OnPreviousButtonClick();
    void OnReloadClick();
    void OnClickBackScreen();
    void DataResetForNextPrevious();

    // ---- The letter kind's item
    void BuildLetter(bool small);
    // Shows the letter's clip; a small letter's clip shows its texts in small case.
    void ShowLetterClip(bool small);
    // ---- The number kind's item: the row's sound becomes the number's spoken name.
    void TakeItemVoice();

    // ---- Steps the number scene names (its sequence takes them)
    void InvokeParticles();
    void SetAlphaOneAnim();
    void SetParentOfRightSideObject();
    void SetAfterEqualLerpSet();

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    static void describe(engine::Schema<LetterNumberLesson>& s) {
        s.field("playScreenCanvas", &LetterNumberLesson::playScreenCanvas)
            .field("playScreenCamera", &LetterNumberLesson::playScreenCamera)
            .field("nextBtObj", &LetterNumberLesson::nextBtObj)
            .field("prevBtObj", &LetterNumberLesson::prevBtObj)
            .field("restartButton", &LetterNumberLesson::restartButton)
            .field("_buttonParentTF", &LetterNumberLesson::_buttonParentTF)
            .field("winPaticlesPrefab", &LetterNumberLesson::winPaticlesPrefab)
            .field("finalSoundAudioSource", &LetterNumberLesson::finalSoundAudioSource)
            .field("particlesPrefab", &LetterNumberLesson::particlesPrefab)
            .field("blankPrefab", &LetterNumberLesson::blankPrefab)
            .field("_feelAlphabetPrefab", &LetterNumberLesson::_feelAlphabetPrefab)
            .field("_emptyObjects", &LetterNumberLesson::_emptyObjects)
            .field("_equalSignObj", &LetterNumberLesson::_equalSignObj)
            .field("changeParentTF", &LetterNumberLesson::changeParentTF)
            .field("parentForSizeTF", &LetterNumberLesson::parentForSizeTF)
            .field("dupllicateObjectTF", &LetterNumberLesson::dupllicateObjectTF)
            .field("_playOnTopAudioSource", &LetterNumberLesson::_playOnTopAudioSource)
            .field("_numberAnimTime", &LetterNumberLesson::_numberAnimTime)
            .field("_changeParentSizeForHundred", &LetterNumberLesson::_changeParentSizeForHundred)
            .method("AssignValueStart", &LetterNumberLesson::AssignValueStart)
            .method("FeelData", &LetterNumberLesson::FeelData)
            .method("LateCall", &LetterNumberLesson::LateCall)
            .method("LoadTimeLineAfterSometimesInNumbers",
                    &LetterNumberLesson::LoadTimeLineAfterSometimesInNumbers)
            .method("FadeInAnimation", &LetterNumberLesson::FadeInAnimation)
            .method("SetTimeLine", &LetterNumberLesson::SetTimeLine)
            .method("OnNextButtonClick", &LetterNumberLesson::OnNextButtonClick)
            .method("OnPreviousButtonClick", &LetterNumberLesson::OnPreviousButtonClick)
            .method("OnReloadClick", &LetterNumberLesson::OnReloadClick)
            .method("OnClickBackScreen", &LetterNumberLesson::OnClickBackScreen)
            .method("InvokeParticles", &LetterNumberLesson::InvokeParticles)
            .method("SetAlphaOneAnim", &LetterNumberLesson::SetAlphaOneAnim)
            .method("SetParentOfRightSideObject", &LetterNumberLesson::SetParentOfRightSideObject)
            .method("SetAfterEqualLerpSet", &LetterNumberLesson::SetAfterEqualLerpSet);
    }

  private:
    void PlaceTemplate(engine::Object& row);
    void HandSounds(engine::Object& row);
    // The common steps of next and previous: `step` is +1 or -1.
    void Step(int step);
    void StopButtonFigures();
};
