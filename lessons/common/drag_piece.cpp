#include "lessons/common/drag_piece.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "lessons/common/drop_target.h"
#include "lessons/common/feedback_manager.h"
#include "shell/event_log.h"
#include "shell/level_screen_event.h"

void DragPiece::SetWorldRotation(float z) {
    float parentZ = object().parent() ? object().parent()->rotation() : 0.0f;
    engine::Vec3 e = object().localEuler();
    object().setLocalEuler({e.x, e.y, z - parentZ});
}

void DragPiece::onPointerDown(engine::PointerEvent&) {
    if (!Movable()) return;
    SetWorldRotation(0);
    RestartIdlePrompt();
}

void DragPiece::onBeginDrag(engine::PointerEvent& e) {
    if (!Movable()) return;
    if (!LessonDragged()) {
        Singleton<EventLog>::Instance()->LogEventWith(
            "dragging_started", "user_actions", "dragging_started/" + LevelScreenEvent::loadObject);
        OnLessonFirstDrag();
    }
    // Upright while dragged.
    SetWorldRotation(0);
    engine::Vec3 p = object().position();
    _dif = {p.x - e.pressPosition.x, p.y - e.pressPosition.y, p.z};
    // Until the first move the piece heads where it is: a drag that ends without moving leaves
    // it there rather than pulling it to a stale place.
    newPos = p;
    isDrag = true;
    isMY_FirstDrag = true;
    if (FeedbackManager* fm = FeedbackManager::instance.get()) {
        fm->canCountWrong = true;
        fm->canCountSequnceWrong = true;
    }
}

void DragPiece::onDrag(engine::PointerEvent& e) {
    if (!Movable()) return;
    isDrag = true;
    RestartIdlePrompt();
    newPos = {e.position.x + _dif.x, e.position.y + _dif.y, _dif.z};
}

void DragPiece::onEndDrag(engine::PointerEvent&) {
    if (!Movable()) return;
    isDrag = false;
    _dif = {};
    SetWorldRotation(restRotation_);
    KeepInPlay(newPos);
    DropTarget::JudgeRelease(*this);
}

void DragPiece::KeepInside(engine::Vec3& rest, engine::Vec2 half, engine::Vec2 leftUp,
                           engine::Vec2 rightDown) {
    // A piece larger than the area rests at its left and upper limits.
    rest.x = std::max(leftUp.x + half.x, std::min(rest.x, rightDown.x - half.x));
    rest.y = std::min(leftUp.y - half.y, std::max(rest.y, rightDown.y + half.y));
    rest.z = 0;
}

bool DragPiece::FindPlayArea(engine::Vec2& leftUp, engine::Vec2& rightDown) const {
    engine::Object* lu = engine::world().find("LeftUp");
    engine::Object* rd = engine::world().find("RightDown");
    if (!lu || !rd) return false;
    leftUp = lu->position().xy();
    rightDown = rd->position().xy();
    return true;
}

namespace {

// Where a piece will be: its place of rest once it has been dragged, else where it is.
engine::Vec3 restOf(const DragPiece& p) {
    return p.isMY_FirstDrag ? p.newPos : p.object().position();
}

}  // namespace

void DragPiece::SettleClearOfOtherPieces(float direction) {
    std::vector<const DragPiece*> others;
    for (const char* tag : {"Character", "Charactor"})
        for (engine::Object* o : engine::world().findAllWithTag(tag))
            if (const DragPiece* p = o->getComponent<DragPiece>(); p && p != this)
                others.push_back(p);
    // The outlines too: a piece resting on one would be judged there again.
    std::vector<engine::Rect> outlines;
    for (engine::Object* blank : engine::world().findAllWithTag("Blank"))
        if (const DropTarget* t = blank->getComponent<DropTarget>(); t && t->enabled())
            outlines.push_back(engine::ui::screenRect(*blank));
    const engine::Rect mine = engine::ui::screenRect(object());
    auto covers = [&](engine::Vec3 at) {
        for (const engine::Rect& r : outlines) {
            const engine::Vec2 c = r.center();
            if (std::fabs(at.x - c.x) < (mine.w + r.w) / 2 &&
                std::fabs(at.y - c.y) < (mine.h + r.h) / 2)
                return true;
        }
        for (const DragPiece* p : others) {
            const engine::Rect r = engine::ui::screenRect(p->object());
            const engine::Vec3 c = restOf(*p);
            if (std::fabs(at.x - c.x) < (mine.w + r.w) / 2 &&
                std::fabs(at.y - c.y) < (mine.h + r.h) / 2)
                return true;
        }
        return false;
    };
    if (!covers(newPos)) return;
    // The nearest free place on the way on in `direction` or beside it, never back toward the
    // target it left: places a quarter of the piece's height and half its width apart, as far
    // as the play area reaches (KeepInPlay keeps each inside it).
    const float stepY = std::max(mine.h / 4, 1.0f), stepX = std::max(mine.w / 2, 1.0f);
    engine::Vec2 leftUp, rightDown;
    const int sides =
        FindPlayArea(leftUp, rightDown)
            ? std::clamp(static_cast<int>(std::ceil((rightDown.x - leftUp.x) / stepX)), 3, 64)
            : 3;
    struct Place {
        engine::Vec3 at;
        float distance;
    };
    std::vector<Place> places;
    for (int k = 0; k <= 12; ++k)
        for (int side = -sides; side <= sides; ++side) {
            engine::Vec3 at = {newPos.x + side * stepX, newPos.y + direction * stepY * k, newPos.z};
            KeepInPlay(at);
            if (direction * (at.y - newPos.y) < 0) continue;
            const float dx = at.x - newPos.x, dy = at.y - newPos.y;
            places.push_back({at, dx * dx + dy * dy});
        }
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.distance < b.distance; });
    for (const Place& p : places)
        if (!covers(p.at)) {
            newPos = p.at;
            return;
        }
}

engine::Vec3 DragPiece::GlideStep(engine::Vec3 from, engine::Vec3 to, float smooth, double dt) {
    float f = std::clamp(float(dt) * smooth, 0.0f, 1.0f);
    return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f,
            from.z + (to.z - from.z) * f};
}

void DragPiece::fixedUpdate() {
    if (!LessonDragged() || !Free() || !isMY_FirstDrag) return;
    KeepInPlay(newPos);
    object().setPosition(
        GlideStep(object().position(), newPos, Smooth(), engine::gameTime().fixedDeltaTime()));
}
