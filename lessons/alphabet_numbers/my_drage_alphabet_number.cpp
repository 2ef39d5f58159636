/*
 * Prepares a lesson piece for dragging and works out how far its centre may travel. The first
 * piece to start reads the canvas scale factor for all of them, and KeepInPlay uses it to turn a
 * piece's size into screen pixels before SafeRange sets the limits. Disabling any piece clears the
 * shared flags too, so the next start reads the scale again.
 */
#include "lessons/alphabet_numbers/my_drage_alphabet_number.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "lessons/alphabet_numbers/char_controller_alphabet_number.h"
#include "lessons/alphabet_numbers/idel_animation_play_alphabet_number.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] {
        MyDrageAlphabetNumber::instance = nullptr;
        MyDrageAlphabetNumber::isfirstdrage = false;
        MyDrageAlphabetNumber::_scallerfector = 1;
        MyDrageAlphabetNumber::_isonetime = false;
    });
    return true;
}();
}  // namespace

void MyDrageAlphabetNumber::awake() {
    if (!instance) instance = this;
}

void MyDrageAlphabetNumber::start() {
    charController = object().getComponent<CharControllerAlphabetNumber>();
    if (!_isonetime) {
        // Without a root canvas the factor keeps its earlier value, 1 after a reset.
        if (engine::Canvas* canvas = engine::ui::rootCanvasOf(object()))
            _scallerfector = canvas->scaleFactor();
        _isonetime = true;
    }
    isOnOf = true;
    restRotation_ = object().rotation();
}

void MyDrageAlphabetNumber::onDisable() {
    isfirstdrage = false;
    _isonetime = false;
    isDrag = false;
    isOnOf = false;
    isMY_FirstDrag = false;
}

bool MyDrageAlphabetNumber::Free() const {
    CharControllerAlphabetNumber* c = charController.get();
    // A piece without a controller counts as not free.
    return c && c->isDisposable;
}

void MyDrageAlphabetNumber::RestartIdlePrompt() {
    if (IdelAnimationPlayAlphabetNumber* idle = IdelAnimationPlayAlphabetNumber::instance.get())
        idle->leftTime = idle->idelTime;
}

void MyDrageAlphabetNumber::SafeRange(engine::Vec2 size, float x, float y, float width,
                                      float height, engine::Vec2& min, engine::Vec2& max) {
    // A 100 x 80 piece in a safe area at (50, 30) of 1000 x 600 gets max (1000, 590) and min (100,
    // 40).
    max = {x + width - size.x / 2, y + height - size.y / 2};
    // The lower bound is the screen's bottom edge, not the safe area's.
    min = {x + size.x / 2, size.y / 2};
}

void MyDrageAlphabetNumber::KeepInPlay(engine::Vec3& rest) const {
    engine::SafeArea safe = engine::platform().device().safeArea();
    engine::Vec2 r = object().rectSize();
    engine::Vec2 lo, hi;
    SafeRange({r.x * _scallerfector, r.y * _scallerfector}, float(safe.x), float(safe.y),
              float(safe.width), float(safe.height), lo, hi);
    // std::clamp would assert on a piece wider than the screen; the lower bound wins then.
    rest = {std::max(lo.x, std::min(rest.x, hi.x)), std::max(lo.y, std::min(rest.y, hi.y)), 0};
}

ENGINE_REGISTER_COMPONENT(MyDrageAlphabetNumber);
