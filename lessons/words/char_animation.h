// CharAnimation: the animation controller of one draggable letter of the word lesson.
//
// A letter is a little character. At rest it shows its flat picture and eases back to the scale
// it started with; playing, it is 1.2 times larger and shows its animated form instead (its third
// child, cloned from the letter record's AnimateObj by CharController a frame or so after the
// letter starts, which is why the form may be taken a second or more later).
//
// The finger on a letter plays it and its long sound; lifting the finger stops both. Before that,
// the letter the idle prompt brought alive last is stopped, so only the touched letter plays. Once
// the word is complete (LessonProgress::complete) every letter plays (the lesson's LessonCast) and
// the finger no longer changes anything.
//
// While resting, the letter's first child (its "fallCal" trigger) is given the inverse of the
// letter's growth, 2 - scale on each axis, so the trigger stays near its own size.
// Meets: CharController and WordLetterDrag (same object; the animated form and the drag),
// WordIdlePrompt (the idle play), WordOutline (completion).
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/graphic.h"
#include "lessons/common/lesson_piece.h"

class CharAnimation : public LessonPiece {
    ENGINE_COMPONENT(CharAnimation)
  public:
    void PlayAnim() override;
    void StopAnim() override;
    // Takes the animated form once CharController has cloned it; tries again every second until
    // then.
    void LateAssign();

    void start() override;
    unsigned pointerHandlers() const override { return engine::kPointerDown | engine::kPointerUp; }
    void onPointerDown(engine::PointerEvent& e) override;
    void onPointerUp(engine::PointerEvent& e) override;

    static void describe(engine::Schema<CharAnimation>& s) {
        s.field<float>("_smoothness", &CharAnimation::_smoothness)
            .method("PlayAnim", &CharAnimation::PlayAnim)
            .method("StopAnim", &CharAnimation::StopAnim)
            .method("PlaySound", &CharAnimation::PlaySound)
            .method("StopSound", &CharAnimation::StopSound)
            .method("LateAssign", &CharAnimation::LateAssign);
    }

  protected:
    bool TriggerKeepsItsSize() const override { return true; }

  private:
    // The letter has its three children: take the form and the picture, and rest.
    void AssignParts();
};
