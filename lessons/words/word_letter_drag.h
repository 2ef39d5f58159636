// WordLetterDrag (content names it `MyDrage`): a word lesson's letter as the shared drag mechanism
// moves it (lessons/common/ drag_piece.h): free once its CharController has been disposed by the
// sweep, gliding by the authored `smooth`, its place of rest kept inside the play area between the
// scene objects "LeftUp" and "RightDown" (half a letter in from each side).
//
// On the lesson's first drag every letter takes its present position as `newPos` (ValAssine):
// WordPopIn stops its flights on that same drag. The first-drag flag and the
// canvas's scale factor are the open lesson's (LessonProgress).
// Meets: CharController, WordOutline, WordPopIn (LessonProgress), WordIdlePrompt
// (ResetTime).
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/canvas.h"
#include "lessons/common/drag_piece.h"

class CharController;

class WordLetterDrag : public DragPiece {
    ENGINE_COMPONENT_NAMED(WordLetterDrag, "MyDrage")
  public:
    bool isCanMove = false;  // carried
    engine::Ref<engine::Object> _characterRectTransform;
    engine::Ref<CharController> charController;
    engine::Ref<engine::Canvas> _playScreenCanvas;
    engine::Vec2 _leftUp, _rightDown;
    engine::Vec2 _halfSize;
    float smooth = 10;  // pull factor per second (authored)

    inline static engine::Ref<WordLetterDrag> instance;

    void AfterOneSecondCountSize();
    void ValAssine();

    bool LessonDragged() const override;

    void awake() override;
    void onDisable() override;
    void start() override;

    static void describe(engine::Schema<WordLetterDrag>& s) {
        s.field("smooth", &WordLetterDrag::smooth)
            .method("AfterOneSecondCountSize", &WordLetterDrag::AfterOneSecondCountSize)
            .method("ValAssine", &WordLetterDrag::ValAssine);
    }

  protected:
    bool Free() const override;
    float Smooth() const override { return smooth; }
    void KeepInPlay(engine::Vec3& rest) const override;
    void OnLessonFirstDrag() override;
    void RestartIdlePrompt() override;
    bool SettlesClearWhenRejected() const override { return false; }
};
