// WordOutline (content names it `SpellChacker`): one outline (drop target) of the word lesson.
//
// An outline is cloned by its letter (CharController::Dispose) when the sweep reaches the letter,
// and expects that letter (`charact`). Only the outline of the next letter of the word is due
// (`isCanPut`): the right letter released on it snaps in; a wrong letter, the right letter on an
// outline that is not due yet, or any other letter on a filled outline is pushed away (up when it
// was released above the outline's centre, else down) and counted for the feedback characters.
// A letter is judged by the shared rule of every lesson kind (lessons/common/drop_target.h): once
// let go of, by where it comes to rest; the outlines it glides over judge nothing.
//
// Completion: when every letter of the word is in (LessonProgress::placed) and every letter's
// outline exists (`targets` equal to the word's length) the word is complete (`complete`):
// completion sound, win particles, the cheering character; when it has cheered, FeedbackManager
// calls CompleteEvents, which plays the spelled word and then clones the item's explanation clip.
// The outline count must reach the word's length too, because letters can be dragged while the
// sweep is still passing the row: counting only the outlines that exist would complete a word
// whose last outlines have not appeared yet.
//
// The counts are the open lesson's (LessonProgress) and go back to zero when the outlines of an
// item are destroyed.
// Developer shortcuts: the Space key completes the word once per item; an object tagged "debug"
// present when an outline starts gets its button bound to SpellIsComlt.
// Meets: CharController, WordLetterDrag, WordPopIn (blanksArr), WordData (spellCharacterArr,
// the spelled-word sound), GamePlayScreenScripts (canvas, particles, the clip object),
// FeedbackManager (counters, characters, completion), WordIdlePrompt and CharAnimation,
// MainScreen (vibration), EventLog.
#pragma once

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "lessons/common/lesson_kind.h"
#include "lessons/common/lesson_progress.h"
#include "shell/records.h"

class GameController;
class WordLetterDrag;

class WordOutline : public CompletingTarget {
    ENGINE_COMPONENT_NAMED(WordOutline, "SpellChacker")
  public:
    Charact charact;             // the letter this outline expects
    bool isCharChecked = false;  // holds its letter
    float push = 10;             // how far a rejected letter is pushed per physics step
    engine::Ref<engine::Object> allAboveObj;
    engine::Template spellCmltPrefab;    // the item's explanation clip
    engine::Ref<engine::Object> setFor;  // the letter placed here (its identity)
    engine::Ref<GameController> gc;
    bool isCanPut = false;  // the next outline to be filled
    engine::Ref<engine::Image> _charcaterImage;
    engine::Ref<engine::Canvas> _playScreenCanvas;
    engine::Ref<engine::AudioSource> currectSoundAudioSource;
    engine::Ref<engine::AudioSource> errorSoundAudioSource;
    engine::Ref<engine::AudioSource> cmltSoundAudioSource;
    int _totalSet = 0;                                     // carried
    bool _isLc = false, _isSc = false, _isPlaced = false;  // carried

    inline static engine::Ref<WordOutline> instance;  // the outline created last

    // Completes the word.
    void SpellIsComlt();
    // Called by the answer feedback when the cheering answer has played.
    void CompleteEvents() override;
    void AfterOneMin();
    void AfterTwoMin();

    // The counting rules of the answer feedback, on FeedbackManager::instance.
    void CheckWrongCount();
    void CheckSequence();
    void CheckRightCount();

    // The letter `letter` (with its drag component) is pushed away / snaps in.
    void OnWrongPos(engine::Object& letter, WordLetterDrag& drag);
    void OnRightPos(engine::Object& letter, WordLetterDrag& drag);
    // Exactly the outline of the next letter is due.
    void SetCanPut();

    // The placement check (the shared rule of DropTarget says when it runs).
    void CheckPlacement(engine::Component& other) override;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    static void describe(engine::Schema<WordOutline>& s) {
        s.field("push", &WordOutline::push)
            .method("SpellIsComlt", &WordOutline::SpellIsComlt)
            .method("CompleteEvents", &WordOutline::CompleteEvents)
            .method("AfterOneMin", &WordOutline::AfterOneMin)
            .method("AfterTwoMin", &WordOutline::AfterTwoMin)
            .method("SetCanPut", &WordOutline::SetCanPut);
    }

  private:
    bool WordLengthReached() const;
    LessonProgress& progress() const { return OpenLesson::Of(object()); }
};
