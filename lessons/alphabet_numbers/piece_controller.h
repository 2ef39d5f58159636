// PieceController (content names it `CharControllerAlphabetNumber`): one piece of an alphabet or
// number lesson (a letter glyph, a picture, a digit or the plus sign).
//
// It holds the piece's sounds (its own long sound, and the short one its drop target plays) and
// waits for the sweep: when the sweep's trigger (tag "disposser") first reaches the piece, the
// piece is free (`isDisposable`): PiecePopIn flies it to its scatter slot, the child may
// drag it, and its drop target shows its outline and starts taking pieces. Before that the piece
// takes no touches.
//
// Children of a piece, in order: 0 an object with a box trigger tagged "fallCal"; 1 (letter glyph)
// its animated form; 2 (picture piece) the object "Figure" with the skeleton graphic.
// Meets: PiecePopIn (the flight), PieceDrag, PieceTarget, PieceAnimation, LetterNumberLesson (the
// sounds), the open PieceLessonKind (fill pictures; what the sweep's arrival brings into play).
#pragma once

#include "engine/assets/picture.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/motion/clip_animation.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/graphic.h"
#include "shell/records.h"

class PieceController : public engine::Component {
    ENGINE_COMPONENT_NAMED(PieceController, "CharControllerAlphabetNumber")
  public:
    AllSoundData allSounds;     // set by LetterNumberLesson before the piece starts
    bool isDisposable = false;  // the sweep has reached it
    engine::Ref<engine::ClipAnimation> alphabetAnimation;
    engine::Ref<engine::AudioSource> characterAudioSource;
    engine::Vec2 sizeForCollider{100, 100};  // the fallCal trigger's size (authored)
    engine::Picture blankSprite;             // numbers: the created target's picture
    bool isCatched = false;                  // sits in its own drop target
    bool isThereFillImage = false;           // numbers: height follows the picture's aspect
    int _indexes = 0;                        // 1-based creation order in the lesson
    engine::Ref<engine::Image> _alphabetImage;
    engine::Ref<engine::BoxCollider2D> _fallCalCollider;  // the first child's trigger
    int _childNumber =
        0;  // letters: this piece's drop target in LetterNumberLesson::blankimgobjectsArr

    // The sweep reached the piece.
    void Dispose();

    void start() override;
    void onDisable() override;
    void onTriggerEnter(engine::Component& other) override;

    static void describe(engine::Schema<PieceController>& s) {
        s.field("sizeForCollider", &PieceController::sizeForCollider)
            .field("blankSprite", &PieceController::blankSprite)
            .field("isThereFillImage", &PieceController::isThereFillImage)
            .field("_childNumber", &PieceController::_childNumber)
            .method("Dispose", &PieceController::Dispose);
    }

  private:
    engine::Routine FitAfterFrame();
};
