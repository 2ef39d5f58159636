/*
 * Judges the pieces dropped on the outlines and turns the last right drop into the lesson's
 * completion. CheckPlacement sends a piece to Right or Wrong and then calls CompletionTest, which
 * schedules SpellIsComlt once everything is filled. The targets work on one shared LessonProgress:
 * start raises `targets`, Right raises `placed`, and completion is the moment the two are equal.
 * Where letters and numbers differ, the open PieceLessonKind is asked, with a fallback for when
 * none is open.
 */
#include "lessons/alphabet_numbers/piece_target.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "engine/ui/input.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_animation.h"
#include "lessons/alphabet_numbers/piece_controller.h"
#include "lessons/alphabet_numbers/piece_drag.h"
#include "lessons/alphabet_numbers/piece_idle_prompt.h"
#include "lessons/alphabet_numbers/piece_lesson_kind.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_progress.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"
#include "shell/level_screen_event.h"
#include "shell/main_screen.h"

namespace {
// A phase's targets are gone: the next phase counts afresh.
void resetCounts(LessonProgress& p) {
    // `complete` is not cleared with the counts; onEnable does that when the next targets are
    // switched on.
    p.completionRun = false;
    p.shortcutUsed = false;
    p.nextSlot = 0;
    p.nextSibling = 0;
    p.placed = 0;
    p.targets = 0;
    p.slotsCounted = false;
}

engine::AudioSource* childSource(engine::Object* parent, const char* name) {
    engine::Object* o = parent ? parent->find(name) : nullptr;
    return o ? o->getComponent<engine::AudioSource>() : nullptr;
}

// What the open kind looks like (the letters' look when no letter or number lesson is open).
const PieceLessonKind::Look& lookOf(const PieceLessonKind* kind) {
    static const PieceLessonKind::Look kLetters = [] {
        PieceLessonKind::Look look;
        look.rejectsUp = look.spaceCompletes = look.cheersAtLastDrop = true;
        return look;
    }();
    return kind ? kind->look() : kLetters;
}
}  // namespace

// The match is exact: piece "A" belongs on "Blank_A" and on no other name.
bool PieceTarget::Belongs(const std::string& pieceName, const std::string& targetName) {
    return targetName == kTargetPrefix + pieceName;
}

void PieceTarget::awake() {
    image_ = object().getComponent<engine::Image>();
}

void PieceTarget::onEnable() {
    LessonProgress& p = progress();
    p.cheerMayCome = true;
    p.complete = false;
}

void PieceTarget::start() {
    currectSoundAudioSource = object().getComponent<engine::AudioSource>();
    engine::Object* audio = engine::world().findWithTag("audio");
    errorSoundAudioSource = childSource(audio, "AudioSourceErrorSound");
    cmltSoundAudioSource = childSource(audio, "AudioSourceCmltSound");
    if (!errorSoundAudioSource || !cmltSoundAudioSource)
        engine::logLine(
            "SpellCheckerAlphabetNumber: the \"audio\" object or its sound children are missing");
    gc = GameController::instance;
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    if (GameController* controller = gc.get())
        if (controller->spellDataHolder) {
            spellCmltPrefab = controller->spellDataHolder->spellD.animObj;
            if (lesson) lesson->spellCompletePrefab = spellCmltPrefab;
        }
    LessonProgress& p = progress();
    p.targets += 1;
    if (engine::Object* canvasObj = engine::world().find("CanvasUi"))
        _playScreenCanvas = canvasObj->getComponent<engine::Canvas>();
    allAboveObj = engine::world().findWithTag("AllAbove");
    if (lesson && allAboveObj) lesson->allAboveObj = allAboveObj;
    // The collider becomes a fifth of the outline each way: an outline of 100 by 50 gets 20 by 10,
    // so a piece has to come closer than the outline's edge to touch it.
    if (auto* box = object().getComponent<engine::BoxCollider2D>()) {
        engine::Vec2 size = object().rectSize();
        box->size = {size.x / 5, size.y / 5};
    }

    PieceLessonKind* kind = PieceLessonKind::Open();
    // Without an open kind the slots are 0, 1, 2 in starting order; the sibling index follows that
    // order even when a kind deals slots differently.
    myIndex = kind ? kind->TakeSlot(lesson, p) : p.nextSlot++;
    _siblingIndex = p.nextSibling;
    p.nextSibling += 1;
    if (engine::AudioSource* sound = currectSoundAudioSource.get())
        sound->clip = allSounds.sortSound;
    if (kind && lesson) kind->TargetStarted(*lesson, *this);
}

// The counts are shared, so the first target to be disabled zeroes them for all; the targets of
// one item have to go together.
void PieceTarget::onDisable() {
    if (LessonProgress* p = OpenLesson::Find(&object())) resetCounts(*p);
}

void PieceTarget::update() {
    if (lookOf(PieceLessonKind::Open()).spaceCompletes && !progress().shortcutUsed &&
        engine::Input::getKeyDown(engine::Key::Space)) {
        // Set before the step runs: the flag is shared, so other targets that see the same key
        // press do nothing.
        progress().shortcutUsed = true;
        SpellIsComlt();
    }
}

void PieceTarget::CheckPlacement(engine::Component& other) {
    engine::Object& hit = other.object();
    // A piece can touch with its own collider or with one on a child. Only its own can lead to a
    // catch; the child's can only lead to a rejection.
    bool own;
    if (hit.compareTag("Character"))
        own = true;
    else if (hit.compareTag("fallCal"))
        own = false;
    else
        return;
    engine::Object* piece = own ? &hit : hit.parent();
    auto* drag = piece ? piece->getComponent<PieceDrag>() : nullptr;
    auto* ctrl = piece ? piece->getComponent<PieceController>() : nullptr;
    if (!drag || !ctrl) return;
    // Only a piece that has been let go of is judged, and only by where it comes to rest.
    if (!Judges(other, *drag)) {
        CompletionTest();
        return;
    }
    // A filled target takes no other piece.
    if (isCharChecked && setFor.get() != piece) {
        Wrong(*piece, *drag);
        return;
    }
    // Two cases below do nothing: a piece that belongs here but touches with its child collider,
    // and a caught piece touching an outline that is not its own.
    bool belongs = Belongs(piece->name(), object().name());
    if (own && belongs) {
        Right(*piece, *drag);
        ctrl->isCatched = true;
    } else if (!belongs && !ctrl->isCatched) {
        Wrong(*piece, *drag);
    }
    CompletionTest();
}

void PieceTarget::CompletionTest() {
    LessonProgress& p = progress();
    // Contacts keep calling this; once `complete` is set, later calls return here, so the
    // completion step is not scheduled again.
    if (p.placed != p.targets || p.completionRun || p.complete) return;
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    PieceLessonKind* kind = PieceLessonKind::Open();
    if (kind && lesson) kind->LastPiecePlaced(*lesson);
    p.complete = true;
    Singleton<EventLog>::Instance()->LogEventWith(
        "dragging_completed", "user_actions", "dragging_completed/" + LevelScreenEvent::loadObject);
    if (lookOf(kind).cheersAtLastDrop) {
        if (FeedbackManager* fm = FeedbackManager::instance.get())
            fm->characterManager();
        else
            engine::logLine("SpellCheckerAlphabetNumber: no FeedbackManager to cheer the lesson");
    }
    invoke("SpellIsComlt", allSounds.sortSound ? allSounds.sortSound.length() : 0.0);
}

void PieceTarget::Wrong(engine::Object& /*piece*/, PieceDrag& drag) {
    FeedbackManager::CountWrongMove();
    // Letter pieces always go up, away from the row; digits away from the target's centre.
    RejectPiece(drag, errorSoundAudioSource.get(), push,
                /*alwaysUp=*/lookOf(PieceLessonKind::Open()).rejectsUp);
}

void PieceTarget::Right(engine::Object& piece, PieceDrag& drag) {
    // A repeated contact of the caught piece ends here; otherwise `placed` would rise twice and
    // could reach `targets` with an outline still empty.
    if (isCharChecked) return;
    FeedbackManager::CountRightMove();
    if (engine::AudioSource* sound = currectSoundAudioSource.get()) sound->play();
    setFor = &piece;
    PieceIdlePrompt::Forget(piece.getComponent<PieceAnimation>());
    isCharChecked = true;
    // The image stops taking pointer input and the colliders of the piece and its first child go
    // off, so it no longer meets other outlines.
    if (auto* image = piece.getComponent<engine::Image>()) image->raycastTarget = false;
    if (auto* box = piece.getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
    if (engine::Object* first = piece.child(0))
        if (auto* box = first->getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    // The kind is told before `placed` rises: for the first piece of a phase the count is still 0
    // during PiecePlaced.
    if (PieceLessonKind* kind = PieceLessonKind::Open(); kind && lesson)
        kind->PiecePlaced(*lesson, piece, myIndex);
    progress().placed += 1;
    drag.newPos = object().position();
    drag.isOnOf = false;
    if (engine::Image* image = image_.get()) image->setAlpha(0);
}

void PieceTarget::SpellIsComlt() {
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    LessonProgress& p = progress();
    // One target runs this for the whole scene. The kind is asked even when `lesson` is null, so
    // PhaseComplete has to allow for that. With no kind open the flag is set here, since
    // CompletionTest and the idle prompt read it.
    if (PieceLessonKind* kind = PieceLessonKind::Open())
        kind->PhaseComplete(lesson, *this, p);
    else
        p.completionRun = true;
    OpenLesson::CastOf(object()).PlayAll();
    // Found by tag across the world, so this one target also hides the other outlines.
    for (engine::Object* blank : engine::world().findAllWithTag("Blank"))
        if (auto* image = blank->getComponent<engine::Image>()) image->setEnabled(false);
}

ENGINE_REGISTER_COMPONENT(PieceTarget);
