// PieceLessonKind: a lesson kind played on the letter and number lesson scenes (LetterNumberLesson
// and its pieces). The letter kind and the number kind (alphabet_number_kind.cpp) share the lesson
// controller, the pieces, their drop targets, the pop-in and the idle prompt; everything in which
// they differ is stated here, by the open kind, and the shared components ask it instead of
// asking which train was opened.
//
// What differs is of two sorts. The look of the kind (Look) is fixed: whether its pieces carry a
// fill picture, how a wrongly dropped piece is pushed, whether the developer shortcut completes
// it, whether the cheering character comes with the last drop. The kind's steps are virtual: how an
// item is built and cleared, what each new drop target and each placed piece counts for, what
// follows the last drop, and how the clip is shown. The number kind keeps its sequence (the number
// phase, the addition, the number sentence) in a NumberSequence on the lesson's object, made for
// each item and gone with it; the letter kind has none. Meets: LetterNumberLesson, PieceTarget,
// PieceController, PieceAnimation, PiecePopIn, PieceIdlePrompt, item_rebuild (this folder);
// LessonKind (lessons/common).
#pragma once

#include "engine/core/object.h"
#include "lessons/common/lesson_kind.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/common/lesson_step.h"

class LetterNumberLesson;
class PieceAnimation;
class PieceController;
class PieceTarget;

class PieceLessonKind : public LessonKind {
  public:
    struct Look {
        // The pieces carry a fill picture (their native size and aspect follow it, and their
        // trigger child keeps its size while the piece grows): the number digits. Otherwise
        // they are the glyph and picture pieces of the item's template.
        bool fillPictures = false;
        // A wrongly dropped piece is always pushed up, away from the row (else away from the
        // target's centre).
        bool rejectsUp = false;
        // The Space key runs the completion step once (a developer shortcut).
        bool spaceCompletes = false;
        // The cheering character is asked for as the last piece lands.
        bool cheersAtLastDrop = false;
    };

    // The kind of the open lesson, when it is a letter or number lesson.
    static PieceLessonKind* Open();

    virtual const Look& look() const = 0;

    // ---- The item
    // Builds the open item on `lesson` (its pieces, targets, record and buttons).
    virtual void BuildItem(LetterNumberLesson& lesson) = 0;
    // After the shared part of the set-up (the pop-in on, the item's row known).
    virtual void ItemBuilt(LetterNumberLesson& lesson) = 0;
    // Adds what the kind's item owns to what a lesson step ends.
    virtual void EndItem(LetterNumberLesson& /*lesson*/, LessonItemParts& /*parts*/) {}
    // Takes the old item down before the next one is built in place (`row` is the lesson row).
    virtual void ClearItem(LetterNumberLesson& lesson, engine::Object* row) = 0;

    // ---- The pieces
    // The slot in the placement order a new drop target takes.
    virtual int TakeSlot(LetterNumberLesson* lesson, LessonProgress& p) const;
    // A drop target has started (its slot and sibling index are set).
    virtual void TargetStarted(LetterNumberLesson& /*lesson*/, PieceTarget& /*target*/) {}
    // The sweep has reached `piece`: its drop target comes into play.
    virtual void PieceReached(LetterNumberLesson& lesson, PieceController& piece) = 0;
    // `piece` has been caught by the target of slot `slot`.
    virtual void PiecePlaced(LetterNumberLesson& /*lesson*/, engine::Object& /*piece*/,
                             int /*slot*/) {}
    // Every target of the phase holds its piece (before it is marked complete).
    virtual void LastPiecePlaced(LetterNumberLesson& /*lesson*/) {}
    // The completion step of `target`, before every piece celebrates.
    virtual void PhaseComplete(LetterNumberLesson* lesson, PieceTarget& target,
                               LessonProgress& p) = 0;
    // How much a pressed (or, once the phase is complete, celebrating) piece grows; 0 for its
    // plain size.
    virtual float PlayScale(const LetterNumberLesson* lesson, const PieceAnimation& piece,
                            bool completionRun) const = 0;
    // A released piece stops a moment later (rather than at once).
    virtual bool StopsLateOnRelease(const LetterNumberLesson* /*lesson*/) const { return false; }
    // The lesson is in the phase before its addition (the number phase).
    virtual bool InNumberPhase(const LetterNumberLesson& /*lesson*/) const { return false; }

    // ---- The end of the item
    // The answer feedback's completion event (LetterNumberLesson::FadeInAnimation).
    virtual void Celebrated(LetterNumberLesson& lesson) = 0;
    // Shows the item's explanation clip (LetterNumberLesson::SetTimeLine, once there is one).
    virtual void ShowClip(LetterNumberLesson& lesson) = 0;

    // ---- What the two kinds share as lesson kinds
    bool DraggingComplete() const override;
    void CompleteTask(FeedbackManager& feedback) override;
    void Leave() override;
    engine::Camera* LessonCamera() const override;
    void PlayClosingSound(StopAll& player) override;

  protected:
    // The open lesson's controller, logging when there is none.
    static LetterNumberLesson* Lesson();
};
