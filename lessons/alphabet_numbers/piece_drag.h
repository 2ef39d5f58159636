// PieceDrag (content names it `MyDrageAlphabetNumber`): a letter or number lesson's piece as the
// shared drag mechanism moves it (lessons/common/drag_piece.h): free once the sweep has freed it
// (PieceController:: isDisposable), gliding by the authored `_smooth`, its place of rest kept half
// a piece inside the screen's safe area on the left, right and top, half a piece above the screen's
// bottom edge, and inside the lesson's play area, clear of its controls.
//
// The lesson's first drag ends the scatter (LessonProgress::dragged, read by PiecePopIn).
// The pieces live on the lesson's overlay canvas, where world positions are screen pixels.
// Meets: PieceController, PieceTarget, PiecePopIn
// (LessonProgress), PieceIdlePrompt, the device (safe area).
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "lessons/common/drag_piece.h"

class PieceController;

class PieceDrag : public DragPiece {
    ENGINE_COMPONENT_NAMED(PieceDrag, "MyDrageAlphabetNumber")
  public:
    engine::Ref<PieceController> charController;
    float _smooth = 10;        // glide factor per second (authored)
    bool hasPlayArea = false;  // the scene marks its play area ("LeftUp", "RightDown")
    engine::Vec2 leftUp, rightDown;

    inline static engine::Ref<PieceDrag> instance;  // the first piece's handler

    // The allowed range of a piece's centre for a piece of `size` (screen pixels) in `safe`
    // (x, y, width, height): half a piece inside the safe area left, right and top, half a piece
    // above the screen's bottom edge.
    static void SafeRange(engine::Vec2 size, float x, float y, float width, float height,
                          engine::Vec2& min, engine::Vec2& max);

    bool LessonDragged() const override;

    void awake() override;
    void start() override;
    void onDisable() override;

    static void describe(engine::Schema<PieceDrag>& s) { s.field("_smooth", &PieceDrag::_smooth); }

  protected:
    bool Free() const override;
    float Smooth() const override { return _smooth; }
    void KeepInPlay(engine::Vec3& rest) const override;
    void OnLessonFirstDrag() override;
    void RestartIdlePrompt() override;
};
