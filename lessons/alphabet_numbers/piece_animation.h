// PieceAnimation (content names it `CharAnimationAlphabetNumber`): how a piece of an alphabet or
// number lesson reacts to the finger.
//
// Pressed, a piece is drawn over the others, grows, plays its own (long) sound and shows its
// animated form; released, it stops and eases back to its rest size. A letter glyph, digit or sign
// (`isAlphabet`) swaps its picture for its animated form (second child); a picture piece keeps
// its picture and switches the skeleton graphic of its child "Figure" from its resting to its
// moving animation. Once the lesson is done every piece celebrates together (the lesson's
// LessonCast: a piece disabled empties that list, and the pieces starting after it join it
// again), and the finger changes nothing any more.
//
// How much a piece grows: during a letter lesson the glyph 1.8 times and a picture 1.2 times its
// rest size; at the celebration a capital glyph 1.5 times, a small glyph `_scaleValue` times and a
// picture its plain size; number pieces 1.2 times, their plain size once the addition is done (the
// trigger child is shrunk back so the trigger keeps its size).
// Meets: PieceIdlePrompt (the prompt's pick), PieceTarget (isalldone, iscomplete),
// LetterNumberLesson (previousObj, currentObj, the targets' sounds), the open PieceLessonKind (how
// much a piece grows, fill pictures, the late stop of a short number's digit).
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/graphic.h"
#include "lessons/common/lesson_piece.h"

class PieceAnimation : public LessonPiece {
    ENGINE_COMPONENT_NAMED(PieceAnimation, "CharAnimationAlphabetNumber")
  public:
    static constexpr const char* kFigureChild = "Figure";  // a picture piece's skeleton graphic

    std::string stopAnimationName = "Idle";  // resting animation of a picture piece (authored)
    bool isAlphabet = false;                 // swaps its picture for its animated form (authored)
    bool isSign = false;                     // the plus sign
    std::string dragAnimationName = "Drag";  // moving animation of a picture piece (authored)
    float _scaleValue = 1.5f;                // a small-letter glyph's celebration size (authored)

    // The scale factor PlayAnim gives, for this piece now.
    float PlayScale() const;

    void PlayAnim() override;
    void StopAnim() override;
    // One second after the start: the picture and the animated form, then resting.
    void AssignParts();
    // Deferred call: stops the piece unless the lesson completed in the meantime.
    void StopUnlessComplete();

    unsigned pointerHandlers() const override { return engine::kPointerDown | engine::kPointerUp; }
    void onPointerDown(engine::PointerEvent& e) override;
    void onPointerUp(engine::PointerEvent& e) override;

    void start() override;
    void onDisable() override;

    static void describe(engine::Schema<PieceAnimation>& s) {
        s.field("stopAnimationName", &PieceAnimation::stopAnimationName)
            .field("isAlphabet", &PieceAnimation::isAlphabet)
            .field("dragAnimationName", &PieceAnimation::dragAnimationName)
            .field<float>("_smoothness", &PieceAnimation::_smoothness)
            .field("_scaleValue", &PieceAnimation::_scaleValue)
            .method("PlayAnim", &PieceAnimation::PlayAnim)
            .method("StopAnim", &PieceAnimation::StopAnim)
            .method("PlaySound", &PieceAnimation::PlaySound)
            .method("StopSound", &PieceAnimation::StopSound)
            .method("AssignParts", &PieceAnimation::AssignParts)
            .method("StopUnlessComplete", &PieceAnimation::StopUnlessComplete);
    }

  protected:
    bool TriggerKeepsItsSize() const override;

  private:
    void playFigure(const std::string& animation);
};
