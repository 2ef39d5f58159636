/*
 * Counts wrong drops and, when a limit is reached, brings a character whose answer runs as a chain
 * of timed routines: entry, main part, exit. Each phase starts the next, while a separate timer
 * removes the figure after the total time. A right drop can switch a scolding character to
 * cheering, which stops all routines and starts a shorter chain with a new timer. When the task is
 * complete, a wrong exit slides the figure out and brings a cheering one, whose chain runs the
 * completion step. The phases and the public calls coordinate through the shared flags and
 * currentCartoon.
 */
#include "lessons/common/feedback_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/tween.h"
#include "engine/platform/platform.h"
#include "shell/category.h"
#include "shell/game_controller.h"

using engine::Object;
using engine::Routine;
using engine::Vec2;
using engine::Vec3;

namespace {

// With no current lesson kind this is false, and PrepareAnswer then draws its answer at random.
bool CheersWithFirstAnswer() {
    LessonKind* kind = LessonKind::Current();
    return kind && kind->CheersWithFirstAnswer();
}

// Anchors and pivot of a rect all at `p`.
void PinTo(Object& o, Vec2 p) {
    // With both anchors on one point the rect does not stretch with its parent, and its anchored
    // position is the offset of its pivot from that point.
    auto& r = o.rect();
    r.anchorMin = p;
    r.anchorMax = p;
    r.pivot = p;
}

// The character's scale in the plane. Its depth scale stays as the figure template has it: a
// depth scale of 0 flattens the picture parts away in our renderer (the shapes would still show),
// and depth means nothing else on a canvas.
Vec3 FlatScale(const Object& o, float x, float y) {
    return {x, y, o.localScale().z};
}

}  // namespace

// ---- Life ------------------------------------------------------------------------------------

void FeedbackManager::awake() {
    // The first manager to wake becomes the shared instance; a later one does not replace it while
    // it exists.
    if (!instance) instance = this;
    // Scenes normally leave the scaler to us: the lesson canvas this object sits on owns it, and
    // its reference resolution is what the edge positions are measured in.
    if (!canvasScaler) canvasScaler = object().getComponentInParent<engine::CanvasScaler>();
    if (!canvasScaler)
        engine::logLine("FeedbackManager on " + object().name() +
                        ": no canvas scaler above it; positions use the canvas size");
}

void FeedbackManager::start() {
    wrongrightSound = object().getComponent<engine::AudioSource>();
    if (!wrongrightSound)
        engine::logLine("FeedbackManager on " + object().name() +
                        ": no sound source on its object; the answers play no voice");
}

void FeedbackManager::onDisable() {
    ResetVariables();
}

// ---- Counting (the word lesson's rules) ---------------------------------------------------------

void FeedbackManager::CountWrongMove() {
    FeedbackManager* fm = instance.get();
    if (!fm || !fm->canCountWrong) return;
    // Disarmed until the next drag begins. A piece resting on a target is judged again every
    // physics step, and without this one drop would be counted many times.
    fm->canCountWrong = false;
    NoteWrongDrop();
    fm->wrongCount += 1;
    // Each kind of mistake resets the other's count, so only an unbroken run reaches a limit:
    // wrong, wrong-sequence, wrong leaves this count at 1.
    fm->wrongSequenceCount = 0;
    // While a character is on screen the count is kept, not cleared, so a limit passed meanwhile
    // brings the next character at the first counted wrong move after it has gone.
    if (fm->wrongCount >= fm->maxWrong && !fm->isInScreen) {
        fm->SetGenerateCharacterAccordingCategory(false, 1);
        fm->wrongCount = 0;
    }
}

void FeedbackManager::CountSequenceMove() {
    FeedbackManager* fm = instance.get();
    if (!fm || !fm->canCountSequnceWrong) return;
    // This has its own arming flag, so one drag may count one wrong move and one wrong-sequence
    // move.
    fm->canCountSequnceWrong = false;
    NoteWrongDrop();
    fm->wrongCount = 0;
    fm->wrongSequenceCount += 1;
    if (fm->wrongSequenceCount >= fm->maxWrongSequnce && !fm->isInScreen) {
        fm->SetGenerateCharacterAccordingCategory(false, 2);
        fm->wrongCount = 0;
        fm->wrongSequenceCount = 0;
    }
}

void FeedbackManager::NoteWrongDrop() {
    if (GameController* gc = GameController::instance.get()) gc->visit.WrongDrop();
}

void FeedbackManager::CountRightMove() {
    FeedbackManager* fm = instance.get();
    if (!fm) return;
    fm->wrongCount = 0;
    fm->wrongSequenceCount = 0;
    if (!fm->isInScreen) return;
    // During the entry the switch is only noted, and AfterCompleteInWrong acts on it when the
    // entry ends. During the main part it happens at once. During a wrong exit it is dropped, and
    // oneTimePlayAnother limits it to one per character.
    if (fm->inAnimationplay)
        fm->canPlayRight = true;
    else if (!fm->outAnimationPlay && fm->oneTimePlayAnother)
        fm->SetRightAnimation();
}

// ---- Bringing a character -----------------------------------------------------------------------

void FeedbackManager::SetGenerateCharacterAccordingCategory(bool valueAnim,
                                                            std::int32_t categoryAnimation) {
    // With nothing authored there is nobody to bring; say so instead of drawing from nothing,
    // and leave the state as it was so that later moves are still counted normally.
    if (array_character_WrongRightAnims.empty()) {
        engine::logLine("FeedbackManager on " + object().name() +
                        ": no feedback characters listed");
        return;
    }

    // All phase flags start afresh for the new character, so a switch noted for the previous one
    // cannot carry over. isInScreen is raised before the figure exists, hence each failure below
    // has to lower it again.
    inAnimationplay = false;
    outAnimationPlay = false;
    canPlayRight = false;
    resetRightAnim = false;
    oneTimePlayAnother = true;
    isInScreen = true;
    isplayRight = valueAnim;
    whichAnimPlay = categoryAnimation;

    // The draw is used directly as an index, so it relies on the upper bound being excluded.
    whichCategory = engine::platform().random().range(
        0, static_cast<int>(array_character_WrongRightAnims.size()));
    character_WrongRightAnims = array_character_WrongRightAnims[whichCategory];

    if (!character_WrongRightAnims || !character_WrongRightAnims->catoonCharacter) {
        engine::logLine("FeedbackManager on " + object().name() + ": feedback character " +
                        std::to_string(whichCategory) + " has no figure");
        isInScreen = false;
        return;
    }

    currentCartoon = character_WrongRightAnims->catoonCharacter.instantiate(&object());
    characterGraphics = currentCartoon
                            ? currentCartoon->getComponentInChildren<engine::SkeletonGraphic>(true)
                            : nullptr;
    if (!characterGraphics) {
        engine::logLine("FeedbackManager on " + object().name() +
                        ": the figure of feedback character '" + character_WrongRightAnims.path() +
                        "' has no skeleton graphic");
        // No removal timer has been started yet, so the figure must be taken away here.
        if (currentCartoon) Object::destroyImmediate(currentCartoon.get());
        currentCartoon = nullptr;
        isInScreen = false;
        return;
    }
    characterGraphics->advance(0);

    // valueAnim decides first: the category number only tells wrong (1) from wrong-sequence
    // (anything else) when it is false.
    if (valueAnim)
        RightAnimation();
    else if (categoryAnimation == 1)
        WrongAnimation();
    else
        SequenceWrongAnimation();
    if (!currentCartoon) return;  // the answer could not be prepared (logged)

    // Started after the answer is prepared, because totalTime is worked out there. The timer gets
    // its own reference to this figure.
    startRoutine(DestroyCartoonCharacter(totalTime, currentCartoon));
}

void FeedbackManager::RightAnimation() {
    PrepareAnswer(character_WrongRightAnims->feedbackAnimations_Right, 0);
}
void FeedbackManager::WrongAnimation() {
    PrepareAnswer(character_WrongRightAnims->feedbackAnimations_Wrong, 1);
}
void FeedbackManager::SequenceWrongAnimation() {
    PrepareAnswer(character_WrongRightAnims->feedbackAnimations_SequenceWrong, 2);
}

// Picks one entry of `list`, places the figure, queues its three animations and starts the
// matching phase chain. `kind` is 0 for cheering, 1 for wrong and 2 for wrong-sequence.
void FeedbackManager::PrepareAnswer(const std::vector<FeedbackAnimation>& list, std::int32_t kind) {
    if (list.empty()) {
        // A character without answers of this kind: take it away again at once rather than
        // leave a figure on screen that nothing will ever remove.
        engine::logLine("FeedbackManager: feedback character '" + character_WrongRightAnims.path() +
                        "' has no " +
                        (kind == 0   ? "cheering"
                         : kind == 1 ? "wrong"
                                     : "wrong-sequence") +
                        " answers");
        // The caller recognises this failure by currentCartoon being empty afterwards, and then
        // starts no timer.
        RemoveCharacterNow();
        isInScreen = false;
        return;
    }

    std::int32_t chooseAnim = 0;
    if (!CheersWithFirstAnswer())
        chooseAnim = engine::platform().random().range(0, static_cast<int>(list.size()));

    if (kind == 0) {
        chooseAnimation = chooseAnim;
        playAnim = chooseAnim;
    } else if (kind == 1) {
        chooseAnimation = chooseAnim;
    } else {
        // The stored index is fixed at 1 whatever was drawn. It matters only for a later switch:
        // CheeringEntry(1) gives the second cheering answer, or the first when there is just one.
        chooseAnimation = 1;
    }

    const FeedbackAnimation& e = list[chooseAnim];
    engine::SkeletonGraphic& g = *characterGraphics;
    g.startingAnimation = e.inAnimation.name;

    if (e.detectSide == side::bottom)
        SetBottomPositions();
    else
        SetSidePositions();

    // Kept in fields because the later phases read them when they start, long after this method
    // has returned.
    inTime = e.inAnimation.duration();
    animPlayTime = e.animationName.duration();
    outTime = e.outAnimation.duration();

    g.initialize();
    // The first call starts the entry on track 0 and the next two queue behind it. The routines
    // wait the same lengths in the same order, so voice and flags stay in step with the picture.
    g.setAnimation(0, e.inAnimation.name, g.startingLoop);
    g.addAnimation(0, e.animationName.name, g.startingLoop, 0);
    g.addAnimation(0, e.outAnimation.name, g.startingLoop, 0);

    // For example 1 s in, 2 s of answer and 0.5 s out make 3.5 s, after which the timer removes
    // the figure.
    totalTime = inTime + animPlayTime + outTime;

    if (kind == 0)
        startRoutine(AfterCompleteInRight(inTime, chooseAnim));
    else
        startRoutine(AfterCompleteInWrong(inTime, chooseAnim));
}

// ---- Positions ---------------------------------------------------------------------------------

Vec2 FeedbackManager::ReferenceResolution() const {
    // Falls back from the scaler to the root canvas and then to this object's own rect, so a
    // missing scaler shifts positions but does not stop the answer.
    if (canvasScaler) return canvasScaler->referenceResolution;
    if (auto* canvas = engine::ui::rootCanvasOf(object())) return canvas->gameObject()->rectSize();
    return object().rectSize();
}

void FeedbackManager::SetSidePositions() {
    Object* o = currentCartoon.get();
    if (!o) return;
    Vec2 r = ReferenceResolution();
    auto& random = engine::platform().random();
    // 1 is the left edge and 0 the right; SetBottomPositions uses 2. afterCompleteWrongOut reads
    // the value to choose the way out.
    sideChar = random.range(0, 2);
    // Measured from the middle of the edge, where the anchor sits: with a reference height of 1080
    // the lowest position is -540, and maxRandom is the upper bound.
    float y = random.range(-r.y * 0.5f, maxRandom);
    if (sideChar == 1) {
        PinTo(*o, {0, 0.5f});
        o->setAnchoredPosition({0, y});
        // The negative x scale mirrors the figure, so one drawing serves both edges.
        o->setLocalScale(FlatScale(*o, -origionalScale.x, origionalScale.y));
    } else {
        PinTo(*o, {1, 0.5f});
        o->setAnchoredPosition({0, y});
        o->setLocalScale(FlatScale(*o, origionalScale.x, origionalScale.y));
    }
}

void FeedbackManager::SetBottomPositions() {
    Object* o = currentCartoon.get();
    if (!o) return;
    Vec2 r = ReferenceResolution();
    sideChar = 2;
    PinTo(*o, {0.5f, 0});
    // Keeps screenGap free at both corners: a width of 1920 and a gap of 200 give -760 to 760
    // around the middle.
    float x = engine::platform().random().range(screenGap - r.x * 0.5f, r.x * 0.5f - screenGap);
    o->setAnchoredPosition({x, 0});
    o->setLocalScale(FlatScale(*o, origionalScale.x, origionalScale.y));
}

// ---- Voices ------------------------------------------------------------------------------------

const FeedbackAnimation* FeedbackManager::CheeringEntry(std::int32_t index) {
    // Null means there is nothing to cheer with, either because no character is chosen or because
    // its list is empty. Callers must be ready for that.
    if (!character_WrongRightAnims) return nullptr;
    const auto& list = character_WrongRightAnims->feedbackAnimations_Right;
    if (list.empty()) return nullptr;
    if (index >= 0 && index < static_cast<std::int32_t>(list.size())) return &list[index];
    // The index comes from another list (a wrong answer's draw, or 1 after a wrong-sequence
    // answer); a character authored with fewer cheering answers cheers with its first one.
    if (!loggedCheeringFallback_) {
        // Logged once per manager, since the same fallback can recur with every answer.
        loggedCheeringFallback_ = true;
        engine::logLine("FeedbackManager: feedback character '" + character_WrongRightAnims.path() +
                        "' has no cheering answer " + std::to_string(index) +
                        "; its first cheering answer is used");
    }
    return &list[0];
}

// A missing answer or sound source is passed over in silence, so the phases run on without a
// voice.
void FeedbackManager::PlayVoice(const FeedbackAnimation* answer) {
    if (!answer || !wrongrightSound) return;
    wrongrightSound->clip = answer->FeedBackSound;
    wrongrightSound->play();
}

// ---- Cheering phases ---------------------------------------------------------------------------

Routine FeedbackManager::AfterCompleteInRight(float Duration, std::int32_t chooseAnim) {
    // Raised for the length of the entry; the voice starts only when the figure has arrived.
    inAnimationplay = true;
    co_await engine::wait(Duration);
    inAnimationplay = false;
    PlayVoice(CheeringEntry(chooseAnimation));
    startRoutine(AfterCompleteAnimRight(animPlayTime, chooseAnim));
}

Routine FeedbackManager::AfterCompleteAnimRight(float Duration, std::int32_t chooseAnim) {
    isRightOutPlay = false;
    co_await engine::wait(Duration);
    // The first chance to complete the task, once the main cheer is over. If the task is finished
    // only during the exit, afterCompleteRightOut tries again.
    RunCompletionStep();
    startRoutine(afterCompleteRightOut(outTime, chooseAnim));
}

Routine FeedbackManager::afterCompleteRightOut(float Duration, std::int32_t /*chooseAnim*/) {
    outAnimationPlay = false;
    // Marks the exit phase. Only a characterManager call that falls within it asks for another
    // cheering character.
    isRightOutPlay = true;
    co_await engine::wait(Duration);
    isRightOutPlay = false;
    outAnimationPlay = true;
    // A repeat requested during the exit takes precedence over the completion step, which the new
    // character's own chain will reach.
    if (resetRightAnim) {
        resetRightAnim = false;
        SetGenerateCharacterAccordingCategory(true, 0);
    } else if (!iscompleteevent) {
        RunCompletionStep();
    }
}

// ---- Completion --------------------------------------------------------------------------------

bool FeedbackManager::TaskComplete() const {
    LessonKind* kind = LessonKind::Current();
    return kind && kind->TaskComplete(*this);
}

void FeedbackManager::RunCompletionStep() {
    // Does nothing until the kind reports the task complete, so the phases can call it without
    // checking first.
    if (!TaskComplete()) return;
    if (LessonKind* kind = LessonKind::Current()) kind->CompleteTask(*this);
}

void FeedbackManager::CompleteEventsNumberAndAlphabets() {
    // Set before the kind's events run, so whatever they reach already sees the completion as
    // done. ResetVariables clears it.
    iscompleteevent = true;
    if (LessonKind* kind = LessonKind::Current())
        kind->CompletionEvents(*this);
    else
        engine::logLine("FeedbackManager: no lesson kind for the completion events");
}

// ---- Wrong phases ------------------------------------------------------------------------------

Routine FeedbackManager::AfterCompleteInWrong(float Duration, std::int32_t chooseAnim) {
    inAnimationplay = true;
    co_await engine::wait(Duration);
    inAnimationplay = false;
    // A right drop made during the entry has waited for this moment, so the figure goes straight
    // from arriving to cheering without the wrong voice.
    if (canPlayRight) {
        canPlayRight = false;
        if (oneTimePlayAnother) {
            oneTimePlayAnother = false;
            SetRightAnimation();  // stops this routine too: nothing may follow
            co_return;
        }
    }
    if (character_WrongRightAnims) {
        const auto& list = whichAnimPlay == 1
                               ? character_WrongRightAnims->feedbackAnimations_Wrong
                               : character_WrongRightAnims->feedbackAnimations_SequenceWrong;
        // For a wrong-sequence answer chooseAnimation holds the fixed 1 meant for cheering, so the
        // voice comes from the first entry of that list.
        std::int32_t index = whichAnimPlay == 1 ? chooseAnimation : 0;
        if (index >= 0 && index < static_cast<std::int32_t>(list.size())) PlayVoice(&list[index]);
    }
    isPlayWrongOut = false;
    startRoutine(AfterCompleteAnimWrong(animPlayTime, chooseAnim));
}

Routine FeedbackManager::AfterCompleteAnimWrong(float Duration, std::int32_t chooseAnim) {
    outAnimationPlay = false;
    co_await engine::wait(Duration);
    // In this chain the flag is true while the exit plays, which is how CountRightMove knows that
    // it is too late to switch.
    outAnimationPlay = true;
    isPlayWrongOut = true;
    // The figure and its routine are recorded together so that WrongExitPending can tell whether
    // the exit under way belongs to the figure a timer holds.
    wrongOutCartoon_ = currentCartoon;
    wrongOutRoutine_ = startRoutine(afterCompleteWrongOut(outTime, chooseAnim));
}

Routine FeedbackManager::afterCompleteWrongOut(float Duration, std::int32_t /*chooseAnim*/) {
    co_await engine::wait(Duration);
    outAnimationPlay = false;
    Object* cartoon = currentCartoon.get();
    Vec2 p = cartoon ? cartoon->anchoredPosition() : Vec2{};
    // Only one axis moves: a figure at a side keeps its height and one at the bottom keeps its x.
    Vec2 target = sideChar == 0   ? Vec2{outValue, p.y}
                  : sideChar == 1 ? Vec2{-outValue, p.y}
                                  : Vec2{p.x, -outValue};
    if (!TaskComplete()) co_return;  // the removal timer takes the character away
    if (!cartoon) {
        // The figure is already gone, but the cheering character still has to follow after the
        // same one-second pause.
        RemoveCharacterNow();
        invoke("AfterOneSecond", 1);
        co_return;
    }
    // Set only by the tween's completion, so after the wait it tells a finished slide from one
    // that ended silently. That way AfterOneSecond is scheduled once in either case.
    slideEnded_ = false;
    engine::TweenHandle slide = engine::tween::anchorPos(cartoon, target, 1.0f)
                                    .ease(engine::Ease::InSine)
                                    .linkTo(this)
                                    .onComplete([this] {
                                        slideEnded_ = true;
                                        RemoveCharacterNow();
                                        invoke("AfterOneSecond", 1);
                                    });
    // Stay until the slide has ended, so that the character's removal timer (which waits for
    // this phase) cannot take the character away halfway. Should the character vanish some
    // other way, the tween ends silently; the next cheering character must come all the same.
    slideTween_ = slide;
    auto slideOver = engine::until([this] { return SlideOver(); });
    co_await slideOver;
    if (!slideEnded_) {
        RemoveCharacterNow();
        invoke("AfterOneSecond", 1);
    }
}

bool FeedbackManager::SlideOver() const {
    return !slideTween_.isActive();
}

// True only for the very figure whose exit routine is still running; a null or different figure
// gives false, so its timer does not wait.
bool FeedbackManager::WrongExitPending(const Object* character) const {
    return character && wrongOutCartoon_.get() == character && wrongOutRoutine_.running();
}

// ---- Switching to cheering, the task's end -----------------------------------------------------

void FeedbackManager::SetRightAnimation() {
    // Looked up before anything is stopped, because a failure must leave the running answer with
    // its timers.
    const FeedbackAnimation* e = CheeringEntry(chooseAnimation);
    if (!e) {
        // Nothing to cheer with: keep the answer that is playing rather than stop its timers.
        engine::logLine(
            "FeedbackManager: the character on screen has no cheering answer to switch to");
        return;
    }
    // This ends the old removal timer along with the wrong phases, so the new timer started at the
    // end is what takes the figure away.
    stopAllRoutines();
    isAnimChange = true;
    inAnimationplay = false;
    oneTimePlayAnother = false;
    engine::SkeletonGraphic* g = characterGraphics.get();
    // Drops what is left of the wrong answer from the track, including its queued exit. No entry
    // is queued since the figure is already there, so 2 s of cheer and 0.5 s out total 2.5 s.
    if (g) g->clearTrack(0);
    whichAnimPlay = 0;
    isInScreen = true;
    isplayRight = true;

    animPlayTime = e->animationName.duration();
    outTime = e->outAnimation.duration();
    totalTime = outTime + animPlayTime;

    if (g) {
        g->addAnimation(0, e->animationName.name, g->startingLoop, 0);
        g->addAnimation(0, e->outAnimation.name, g->startingLoop, 0);
    }
    PlayVoice(e);
    startRoutine(AfterCompleteAnimRight(animPlayTime, chooseAnimation));
    startRoutine(DestroyCartoonCharacter(totalTime, currentCartoon));
}

// Asks for cheering in whatever way the present state allows: with nobody on screen a new
// character comes, and a wrong one that can still switch is left alone. Once the switch is spent
// and the exit has not begun, the main part is cut short by restarting its phase with a wait of 0.
void FeedbackManager::characterManager() {
    if (!isInScreen) {
        SetGenerateCharacterAccordingCategory(true, 0);
        return;
    }
    if (!isplayRight) {
        if (oneTimePlayAnother) return;
        if (!isPlayWrongOut) {
            stopAllRoutines();
            startRoutine(AfterCompleteAnimWrong(0, chooseAnimation));
        }
        return;
    }
    // Before the exit the cheer is still playing and answers the request itself, so nothing is
    // noted.
    if (isRightOutPlay) resetRightAnim = true;
}

void FeedbackManager::MethodForStopCoroutine() {
    // Only a cheering character is cut off; a wrong answer keeps its routines and timer.
    if (!isplayRight) return;
    stopAllRoutines();
    RemoveCharacterNow();
}

// ---- Removal -----------------------------------------------------------------------------------

void FeedbackManager::RemoveCharacterNow() {
    // isInScreen is left as it is. After a slide this keeps counted moves from bringing another
    // character during the second before the cheering one arrives.
    if (Object* o = currentCartoon.get()) Object::destroyImmediate(o);
}

Routine FeedbackManager::DestroyCartoonCharacter(float timeDestoy,
                                                 engine::Ref<Object> characterObject) {
    // The timer works on the figure it was given, not on currentCartoon, so it cannot remove a
    // successor.
    co_await engine::wait(timeDestoy);
    // The wrong exit phase ends at about the same moment; when it is about to slide this same
    // character out, the slide is what removes it.
    if (WrongExitPending(characterObject.get())) {
        auto exitOver =
            engine::until([this, o = characterObject.get()] { return !WrongExitPending(o); });
        // If the slide has removed the figure by now, the reference is empty and isInScreen stays
        // set for AfterOneSecond to clear.
        co_await exitOver;
    }
    if (Object* o = characterObject.get()) {
        isInScreen = false;
        Object::destroyImmediate(o);
    }
}

void FeedbackManager::AfterOneSecond() {
    // Cleared here because the call below returns early when no characters are listed, and the
    // flag would otherwise stay up.
    isInScreen = false;
    outAnimationPlay = false;
    SetGenerateCharacterAccordingCategory(true, 0);
}

// ---- Resets ------------------------------------------------------------------------------------

void FeedbackManager::EndAnswer() {
    // The order matters: routines stop before the tween is killed, so none wakes to schedule
    // another character, and the figure is removed before ResetVariables forgets it. cancelInvoke
    // drops a cheering character still due in AfterOneSecond.
    stopAllRoutines();
    cancelInvoke();
    slideTween_.kill();
    RemoveCharacterNow();
    if (engine::AudioSource* voice = wrongrightSound.get()) voice->stop();
    ResetVariables();
    // ResetVariables leaves the wrong-sequence count and its arming flag alone, so a full end of
    // the answer clears them here.
    wrongSequenceCount = 0;
    canCountSequnceWrong = false;
}

void FeedbackManager::ResetWrong() {
    wrongCount = 0;
}
void FeedbackManager::ResetSequence() {
    wrongSequenceCount = 0;
}

// Returns the fields to their idle values without stopping routines or destroying the figure;
// currentCartoon is merely let go, so a caller that wants the figure gone must remove it first.
void FeedbackManager::ResetVariables() {
    wrongCount = 0;
    whichCategory = 0;
    playAnim = 0;
    sideChar = 0;
    chooseAnimation = 0;
    whichAnimPlay = 0;
    isInScreen = false;
    isplayRight = false;
    iscompleteevent = false;
    isNumberDrag = false;
    isPlayWrongOut = false;
    canCountWrong = false;
    resetRightAnim = false;
    isAnimChange = false;
    inAnimationplay = false;
    outAnimationPlay = false;
    canPlayRight = false;
    oneTimePlayAnother = false;
    spellChacker = nullptr;
    spellChacker_New = nullptr;
    currentCartoon = nullptr;
}

ENGINE_REGISTER_COMPONENT(FeedbackManager);
