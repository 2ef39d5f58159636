/*
 * Decides which outline a piece belongs to by moving its trigger, in calculation only, to the
 * piece's place of rest and testing the overlap there. JudgeRelease and Judges both go through
 * RestingTarget, so the release and the later physics steps follow one rule. The piece's newPos
 * must be settled before either is asked, and RejectPiece changes it, which changes the answer for
 * whatever is judged next.
 */
#include "lessons/common/drop_target.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "lessons/common/drag_piece.h"
#include "shell/main_screen.h"

namespace {

// Where `trigger` would be with its piece at its place of rest.
engine::Shape2D AtRest(const engine::Collider2D& trigger, const DragPiece& piece) {
    // What is left of the glide: a piece at x 100 heading for 160 shifts its trigger by 60.
    // Rotation and scale stay as they are now.
    engine::Vec3 shift = piece.newPos - piece.object().position();
    engine::Affine at = trigger.object().localToWorld();
    at.tx += shift.x;
    at.ty += shift.y;
    return trigger.shapeFor(at);
}

}  // namespace

DropTarget* DropTarget::RestingTarget(const engine::Collider2D& trigger, const DragPiece& piece) {
    engine::Shape2D rest = AtRest(trigger, piece);
    DropTarget* best = nullptr;
    float bestDistance = 0;
    for (engine::Object* blank : engine::world().findAllWithTag("Blank")) {
        DropTarget* target = blank->getComponent<DropTarget>();
        auto* box = blank->getComponent<engine::BoxCollider2D>();
        if (!target || !target->enabled() || !box || !box->enabled()) continue;
        if (!engine::shapesOverlap(rest, box->worldShape())) continue;
        // Measured from the piece's centre, even for the lower trigger. Squared distances are
        // enough for comparing, and on a tie the target found first stays.
        engine::Vec3 d = blank->position() - piece.newPos;
        float distance = d.x * d.x + d.y * d.y;
        if (!best || distance < bestDistance) {
            best = target;
            bestDistance = distance;
        }
    }
    return best;
}

bool DropTarget::Judges(engine::Component& trigger, const DragPiece& piece) const {
    auto* collider = dynamic_cast<engine::Collider2D*>(&trigger);
    return collider && piece.Released() && RestingTarget(*collider, piece) == this;
}

std::vector<engine::Collider2D*> DropTarget::PieceTriggers(engine::Object& o) {
    std::vector<engine::Collider2D*> triggers;
    if (auto* own = o.getComponent<engine::BoxCollider2D>(); own && own->enabled())
        triggers.push_back(own);
    if (engine::Object* first = o.child(0))
        if (auto* lower = first->getComponent<engine::BoxCollider2D>();
            lower && lower->enabled() && first->activeInHierarchy())
            triggers.push_back(lower);
    return triggers;
}

void DropTarget::JudgeRelease(DragPiece& piece) {
    // The target is looked up anew for each trigger, so a rejection by the first one moves the
    // place the second is judged at.
    for (engine::Collider2D* t : PieceTriggers(piece.object()))
        if (DropTarget* target = RestingTarget(*t, piece)) target->CheckPlacement(*t);
}

void DropTarget::RejectPiece(DragPiece& piece, engine::AudioSource* error, float push,
                             bool alwaysUp) {
    // While the sound is still playing there is no new sound or buzz, but the push below happens
    // all the same.
    if (error && !error->isPlaying()) {
        error->play();
        if (MainScreen::IsVibrate()) engine::platform().device().vibrate();
    }
    // With the target at y 300 and a push of 50, a rest at 310 goes to 360 and one at 290 to 240;
    // an equal height counts as below.
    const float direction = alwaysUp || piece.newPos.y > object().position().y ? 1.0f : -1.0f;
    piece.newPos.y += direction * push;
    // It comes to rest where it covers no other piece or outline, this one included: a push too
    // short to leave the outline would leave the piece lying over it, hiding where it belongs.
    if (piece.SettlesClear()) piece.SettleClearOfOtherPieces(direction);
}
