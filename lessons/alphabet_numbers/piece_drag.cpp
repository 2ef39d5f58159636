/*
 * Supplies the shared drag mechanism with this lesson's rules: when a piece may move, where it may
 * rest and what the first drag records. start reads the canvas scale into the shared progress and
 * looks up the play area; Free then follows the controller's `isDisposable`. KeepInPlay limits a
 * resting place first to the screen range from SafeRange, then to the play area if the scene has
 * one.
 */
#include "lessons/alphabet_numbers/piece_drag.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "lessons/alphabet_numbers/piece_controller.h"
#include "lessons/alphabet_numbers/piece_idle_prompt.h"
#include "lessons/common/lesson_progress.h"

namespace {
// Emptying the reference lets the null test in awake accept a new first piece.
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { PieceDrag::instance = nullptr; });
    return true;
}();
}  // namespace

void PieceDrag::awake() {
    if (!instance) instance = this;
}

void PieceDrag::start() {
    charController = object().getComponent<PieceController>();
    LessonProgress& progress = OpenLesson::Of(object());
    // The scale is shared, so the first piece to start reads it and the others skip the lookup.
    // The flag is set even when no canvas is found, which leaves the stored scale as it was.
    if (!progress.canvasScaleRead) {
        if (engine::Canvas* canvas = engine::ui::rootCanvasOf(object()))
            progress.canvasScale = canvas->scaleFactor();
        progress.canvasScaleRead = true;
    }
    isOnOf = true;
    restRotation_ = object().rotation();
    hasPlayArea = FindPlayArea(leftUp, rightDown);
}

void PieceDrag::onDisable() {
    // This progress belongs to the whole lesson: one piece being disabled clears the drag flag and
    // has the scale read again by the next piece that starts.
    if (LessonProgress* progress = OpenLesson::Find(&object())) {
        progress->dragged = false;
        progress->canvasScaleRead = false;
    }
    isDrag = false;
    isOnOf = false;
    isMY_FirstDrag = false;
}

bool PieceDrag::LessonDragged() const {
    return OpenLesson::Of(object()).dragged;
}

void PieceDrag::OnLessonFirstDrag() {
    OpenLesson::Of(object()).dragged = true;
}

// A piece without a controller counts as not free.
bool PieceDrag::Free() const {
    PieceController* c = charController.get();
    return c && c->isDisposable;
}

void PieceDrag::RestartIdlePrompt() {
    if (PieceIdlePrompt* idle = PieceIdlePrompt::instance.get()) idle->leftTime = idle->idelTime;
}

void PieceDrag::SafeRange(engine::Vec2 size, float x, float y, float width, float height,
                          engine::Vec2& min, engine::Vec2& max) {
    // For a 100 by 80 piece in a safe area at (0, 40) measuring 1000 by 600, the centre may run
    // from (50, 40) to (950, 600).
    max = {x + width - size.x / 2, y + height - size.y / 2};
    // The lower bound is the screen's bottom edge, not the safe area's.
    min = {x + size.x / 2, size.y / 2};
}

void PieceDrag::KeepInPlay(engine::Vec3& rest) const {
    // The piece as it is drawn: its row's scale and its own count, not only the canvas's.
    const engine::Rect shown = engine::ui::screenRect(object());
    const engine::Vec2 size{shown.w, shown.h};
    engine::SafeArea safe = engine::platform().device().safeArea();
    engine::Vec2 lo, hi;
    SafeRange(size, float(safe.x), float(safe.y), float(safe.width), float(safe.height), lo, hi);
    // std::clamp would assert on a piece wider than the screen; the lower bound wins then.
    rest = {std::max(lo.x, std::min(rest.x, hi.x)), std::max(lo.y, std::min(rest.y, hi.y)), 0};
    // Applied last, so the play area has the final say over the screen range; it takes half the
    // size because `rest` is the piece's centre.
    if (hasPlayArea) KeepInside(rest, size * 0.5f, leftUp, rightDown);
}

ENGINE_REGISTER_COMPONENT(PieceDrag);
