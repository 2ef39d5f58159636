// DragPiece: the one way a lesson piece (a word's letter, a letter's piece, a number's digit)
// follows the child's finger and comes to rest, for every lesson kind.
//
// Touches do nothing until the piece is free (the kind says when: its sweep has let it go) and
// while it may still be moved (`isOnOf`, cleared once its drop target catches it). The drag events
// do not move the piece: they set where it is heading (`newPos`), and every physics step pulls it
// there (by step time x the kind's glide factor), with the place of rest kept inside the kind's
// play area (between the scene objects "LeftUp" and "RightDown", clear of the lesson's controls).
// So the piece lags behind a quick finger and glides on after the release.
//
// The finger's offset from the piece is taken where the finger pressed, not where the drag was
// first noticed: a quick finger is already well on its way by then, and the piece must end where
// the finger ends. At the release the piece is judged once, by where it comes to rest (see
// DropTarget): the targets it glides over on its way there judge nothing.
//
// The first drag of a lesson sends "dragging_started" and tells the kind (its scatter ends);
// every drag arms the feedback counters (one wrong and one wrong-sequence move may be counted per
// drag); pressing or moving a piece restarts the idle prompt's countdown.
// Meets: DropTarget (the judgement at rest), FeedbackManager (arming), EventLog, the kinds' piece
// components (which derive from this one and name what differs).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class DragPiece : public engine::Component {
  public:
    engine::Vec3 newPos;          // where the piece comes to rest (world)
    bool isDrag = false;          // the finger holds the piece
    bool isOnOf = false;          // may be dragged; cleared when caught
    bool isMY_FirstDrag = false;  // dragged at least once
    engine::Vec3 _dif;            // piece minus finger, taken at the press

    // Whether the lesson's first drag has begun (the kind keeps the flag).
    virtual bool LessonDragged() const = 0;
    // The piece has been let go of and is at rest or gliding there: its targets may judge it.
    bool Released() const { return LessonDragged() && !isDrag && isMY_FirstDrag; }

    unsigned pointerHandlers() const override {
        return engine::kPointerDown | engine::kPointerUp | engine::kBeginDrag | engine::kDrag |
               engine::kEndDrag;
    }
    void onPointerDown(engine::PointerEvent& e) override;
    void onBeginDrag(engine::PointerEvent& e) override;
    void onDrag(engine::PointerEvent& e) override;
    void onEndDrag(engine::PointerEvent& e) override;
    void fixedUpdate() override;

    // Pulls `from` toward `to` by one physics step of `smooth` (per second), as a piece glides.
    static engine::Vec3 GlideStep(engine::Vec3 from, engine::Vec3 to, float smooth, double dt);
    // Keeps the centre `rest` of a piece `half` its size (world units) inside the play area
    // whose top-left corner is `leftUp` and bottom-right corner `rightDown` (world): the lesson's
    // controls lie outside it, so a piece never comes to rest on them.
    static void KeepInside(engine::Vec3& rest, engine::Vec2 half, engine::Vec2 leftUp,
                           engine::Vec2 rightDown);

    // A rejected piece's place of rest moves on in `direction` (+1 up, -1 down), or beside that,
    // to the nearest place inside the play area where it covers no other piece of the lesson
    // or outline (it stays where it was pushed when there is none).
    void SettleClearOfOtherPieces(float direction);
    bool SettlesClear() const { return SettlesClearWhenRejected(); }

  protected:
    // The lesson's play area: the scene objects "LeftUp" and "RightDown" (false, and logged once,
    // when the scene has none).
    bool FindPlayArea(engine::Vec2& leftUp, engine::Vec2& rightDown) const;

    // ---- What the kind names
    // The sweep has freed the piece.
    virtual bool Free() const = 0;
    // The glide factor per second (authored).
    virtual float Smooth() const = 0;
    // Keeps a place of rest inside the play area.
    virtual void KeepInPlay(engine::Vec3& rest) const = 0;
    // The lesson's first drag begins (after "dragging_started" is sent).
    virtual void OnLessonFirstDrag() = 0;
    // The idle prompt's countdown starts again.
    virtual void RestartIdlePrompt() {}
    // A rejected piece settles clear of the other pieces and outlines once it is pushed off its
    // outline (the word lesson's letters stay where the push leaves them, beside their row).
    virtual bool SettlesClearWhenRejected() const { return true; }

    // The piece's rotation when it is at rest, restored after every drag.
    float restRotation_ = 0;

  private:
    bool Movable() const { return Free() && isOnOf; }
    void SetWorldRotation(float z);
};
