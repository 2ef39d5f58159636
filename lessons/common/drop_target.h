// DropTarget: an outline a lesson piece is dropped on, and the one rule by which every lesson kind
// judges a drop.
//
// A piece is judged only once the finger has let it go, and by where it comes to rest
// (DragPiece::newPos), not by where it happens to be on its way there: at the release, every
// trigger of the piece is judged by the target its place of rest lies over, and after that, in the
// physics steps while it overlaps a target, only by the target its place of rest still lies over.
// A piece at rest across two targets lies over the nearer one. So the targets a quick piece glides
// over judge nothing, and a quick drag is answered as soon and in the same way as a slow one.
//
// A piece's triggers are its own box and the box of its first child (the lower part a word's
// letter and a letter's piece carry). Targets are the enabled objects tagged "Blank" whose target
// component and box trigger are enabled.
//
// A wrong drop is answered in one place (RejectPiece): the error sound (once while it plays) with a
// buzz when vibration is on, and the piece's place of rest pushed away from the target, on to where
// it covers no other piece (and, by the play area, no control).
// Meets: DragPiece, the kinds' targets (which derive from this one and name what is right).
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/collider2d.h"

class DragPiece;

class DropTarget : public engine::Component {
  public:
    // Judges the piece that `trigger` belongs to (run at the release and every physics step while
    // the trigger overlaps this target).
    virtual void CheckPlacement(engine::Component& trigger) = 0;

    // The target a piece's `trigger` lies over with its piece at rest: of the targets it would
    // overlap there, the one nearest the place of rest; none when it overlaps none.
    static DropTarget* RestingTarget(const engine::Collider2D& trigger, const DragPiece& piece);
    // Whether this target is the one to judge `piece`: the piece has been let go of and `trigger`
    // lies over this target at rest.
    bool Judges(engine::Component& trigger, const DragPiece& piece) const;
    // A piece's triggers: its own box and its first child's (enabled ones).
    static std::vector<engine::Collider2D*> PieceTriggers(engine::Object& piece);
    // The judgement at the release, by every target the piece's triggers rest over.
    static void JudgeRelease(DragPiece& piece);

    // A wrong drop: the error sound on `error` (once while it plays) and a buzz when vibration is
    // on; the place of rest goes `push` further away from this target, up when it rests above the
    // target's centre (or always up when `alwaysUp`), else down.
    void RejectPiece(DragPiece& piece, engine::AudioSource* error, float push, bool alwaysUp);

    void onTriggerStay(engine::Component& other) override { CheckPlacement(other); }
};
