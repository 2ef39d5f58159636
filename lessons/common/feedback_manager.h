// FeedbackManager: the answer feedback of every lesson scene (word, alphabet and number lessons).
//
// It answers the child's moves with a cartoon character drawn at random from the authored
// characters: the character comes in at a screen edge (entry animation), plays its main
// animation with a voice line, leaves (exit animation) and is removed. It also holds the mistake
// counters that decide when a wrong-answering character comes; the counting rules themselves are
// run by the lessons' drop targets (the word lesson's outlines, the alphabet/number checker), and
// the word lesson's rules are offered here as CountWrongMove / CountSequenceMove / CountRightMove
// so both sides read the same counters in the same way.
//
// An answer is a chain of stepped routines of this component (entry, main, exit) plus a removal
// timer; stopping every routine of the component stops all of them at once. A removal timer only
// removes the character it was started for, and only if that one still exists.
//
// Content: a lesson scene places {"template": "Feedback/FeedbackManager"} under its lesson canvas;
// `array_character_WrongRightAnims` lists Character_WrongRightAnim records by resource path
// ("Feedback/Lion"). `canvasScaler` may be left out: it is then the scaler of the nearest canvas
// above this object, whose reference resolution sizes the positions.
// Meets: the lesson kinds (LessonKind: whether the task is complete, the completion events), the
// drop target that completed the task (CompletingTarget), Category (the lesson kind).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/tween.h"
#include "engine/ui/canvas.h"
#include "lessons/common/lesson_kind.h"
#include "shell/record_ref.h"
#include "shell/records.h"

class FeedbackManager : public engine::Component {
    ENGINE_COMPONENT(FeedbackManager)
  public:
    // ---- The characters
    RecordRef<Character_WrongRightAnim> character_WrongRightAnims;  // the character now drawn
    std::vector<RecordRef<Character_WrongRightAnim>> array_character_WrongRightAnims;  // authored

    // ---- Mistake counters
    std::int32_t maxWrong = 3;
    std::int32_t maxWrongSequnce = 3;
    std::int32_t wrongCount = 0;
    std::int32_t wrongSequenceCount = 0;
    bool canCountWrong = false;         // armed at the start of every drag
    bool canCountSequnceWrong = false;  // armed at the start of every drag

    // ---- The character on screen and its phase markers
    engine::Ref<engine::SkeletonGraphic> characterGraphics;
    bool isInScreen = false;
    bool isplayRight = false;
    engine::Ref<CompletingTarget> spellChacker;      // the outline that completed the word
    engine::Ref<CompletingTarget> spellChacker_New;  // never set, only cleared here
    bool isPlayWrongOut = false;
    bool iscompleteevent = false;
    bool isNumberDrag = false;  // the number task is complete (set by the number lesson)
    std::int32_t sideChar = 0;  // 0 right edge, 1 left edge (mirrored), 2 bottom edge
    engine::Ref<engine::Object> currentCartoon;
    std::int32_t whichAnimPlay = 0;  // 0 right, 1 wrong, 2 wrong sequence
    bool isAnimChange = false;
    bool inAnimationplay = false;
    bool outAnimationPlay = false;
    bool canPlayRight = false;
    bool oneTimePlayAnother = false;
    bool isRightOutPlay = false;
    bool resetRightAnim = false;
    std::int32_t whichCategory = 0;
    engine::Ref<engine::AudioSource> wrongrightSound;

    // ---- Placement and timing
    float screenGap = 100;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Vec2 origionalScale{0.6f, 0.6f};
    std::int32_t playAnim = 0;
    float outValue = 225;
    float totalTime = 0;
    float inTime = 0;
    float animPlayTime = 0;
    float outTime = 0;
    std::int32_t chooseAnimation = 0;
    float maxRandom = -50;

    inline static engine::Ref<FeedbackManager> instance;

    // ---- Interface
    // Brings a new character: (true, 0) cheering, (false, 1) wrong, (false, 2) wrong sequence.
    void SetGenerateCharacterAccordingCategory(bool valueAnim, std::int32_t categoryAnimation);
    // Turns the character on screen into a cheering one in place.
    void SetRightAnimation();
    // The task is complete: makes sure a cheering character answers.
    void characterManager();
    // If the character on screen is cheering: stops every routine and removes it at once.
    void MethodForStopCoroutine();
    // The completion events of the alphabet and number lessons.
    void CompleteEventsNumberAndAlphabets();
    // The lesson steps to another item: every phase, pending call and removal timer ends, the
    // character on screen goes with its voice, and the counters start from nothing.
    void EndAnswer();
    void ResetWrong();
    void ResetSequence();
    // Back to a fresh lesson item; leaves a character on screen, pending routines, the
    // wrong-sequence counter and its arming flag alone.
    void ResetVariables();
    // Deferred-call target after a slide-out: the next cheering character comes.
    void AfterOneSecond();

    // The word lesson's counting rules, run by its outlines (WordOutline::CheckWrongCount,
    // CheckSequence, CheckRightCount) on `instance`; each does nothing without an instance.
    static void CountWrongMove();
    // Every counted wrong or out-of-order drop of any lesson: it goes into the item's progress.
    static void NoteWrongDrop();
    static void CountSequenceMove();
    static void CountRightMove();

    // ---- Steps of an answer (public so lessons' tests can see the phases; not called by others)
    void SetSidePositions();
    void SetBottomPositions();
    void RightAnimation();          // prepares a cheering answer
    void WrongAnimation();          // prepares a wrong answer
    void SequenceWrongAnimation();  // prepares a wrong-sequence answer

    engine::Routine AfterCompleteInRight(float Duration, std::int32_t chooseAnim);
    engine::Routine AfterCompleteAnimRight(float Duration, std::int32_t chooseAnim);
    engine::Routine afterCompleteRightOut(float Duration, std::int32_t chooseAnim);
    engine::Routine AfterCompleteInWrong(float Duration, std::int32_t chooseAnim);
    engine::Routine AfterCompleteAnimWrong(float Duration, std::int32_t chooseAnim);
    engine::Routine afterCompleteWrongOut(float Duration, std::int32_t chooseAnim);
    engine::Routine DestroyCartoonCharacter(float timeDestoy,
                                            engine::Ref<engine::Object> characterObject);

    // Whether the lesson's task is complete (the completion flag of the lesson kind).
    bool TaskComplete() const;

    void awake() override;
    void start() override;
    void onDisable() override;

    static void describe(engine::Schema<FeedbackManager>& s) {
        s.field("array_character_WrongRightAnims",
                &FeedbackManager::array_character_WrongRightAnims)
            .field("maxWrong", &FeedbackManager::maxWrong)
            .field("maxWrongSequnce", &FeedbackManager::maxWrongSequnce)
            .field("screenGap", &FeedbackManager::screenGap)
            .field("canvasScaler", &FeedbackManager::canvasScaler)
            .field("origionalScale", &FeedbackManager::origionalScale)
            .field("outValue", &FeedbackManager::outValue)
            .field("maxRandom", &FeedbackManager::maxRandom)
            .method("ResetVariables", &FeedbackManager::ResetVariables)
            .method("AfterOneSecond", &FeedbackManager::AfterOneSecond)
            .method("SetRightAnimation", &FeedbackManager::SetRightAnimation)
            .method("characterManager", &FeedbackManager::characterManager)
            .method("MethodForStopCoroutine", &FeedbackManager::MethodForStopCoroutine);
    }

  private:
    // Draws chooseAnim, sets up the figure and position and starts the entry phase of `kind`.
    void PrepareAnswer(const std::vector<FeedbackAnimation>& list, std::int32_t kind);
    // Plays the answer's voice on wrongrightSound (nothing for a missing answer).
    void PlayVoice(const FeedbackAnimation* answer);
    // Cheering entry `index`, or entry 0 when out of range (logged once per manager).
    const FeedbackAnimation* CheeringEntry(std::int32_t index);
    void RemoveCharacterNow();
    void RunCompletionStep();
    engine::Vec2 ReferenceResolution() const;
    bool SlideOver() const;
    bool WrongExitPending(const engine::Object* character) const;

    bool loggedCheeringFallback_ = false;
    // The wrong exit phase now running and the character it is for; its removal timer waits for it.
    engine::RoutineHandle wrongOutRoutine_;
    engine::Ref<engine::Object> wrongOutCartoon_;
    engine::TweenHandle slideTween_;
    bool slideEnded_ = false;
};
