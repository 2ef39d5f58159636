/*
 * Turns pointer drags into a target position and glides the piece there in physics steps.
 * onBeginDrag records the offset between finger and piece, onDrag moves newPos with the finger,
 * and fixedUpdate limits newPos to the screen and covers part of the way. As only fixedUpdate
 * changes the position, the piece may still be gliding after onEndDrag. The scale factor and the
 * first-drag flag are static and shared by the pieces.
 */
#include "lessons/alphabet_numbers/my_drage_alphabet_number.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "lessons/alphabet_numbers/char_controller_alphabet_number.h"
#include "lessons/alphabet_numbers/idel_animation_play_alphabet_number.h"
#include "lessons/common/feedback_manager.h"
#include "shell/event_log.h"
#include "shell/level_screen_event.h"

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
    // The first piece to start reads the canvas scale for the others; onDisable clears the flag so
    // that a later start reads it again.
    if (!_isonetime) {
        if (engine::Canvas* canvas = engine::ui::rootCanvasOf(object()))
            _scallerfector = canvas->scaleFactor();
        _isonetime = true;
    }
    isOnOf = true;
    // Taken before any drag turns the piece upright; onEndDrag puts it back.
    _saveRot = object().rotation();
}

void MyDrageAlphabetNumber::onDisable() {
    isfirstdrage = false;
    _isonetime = false;
    isDrag = false;
    isOnOf = false;
    isMY_FirstDrag = false;
}

// A piece without a controller counts as not swept, and so cannot be dragged.
bool MyDrageAlphabetNumber::swept() const {
    CharControllerAlphabetNumber* c = charController.get();
    return c && c->isDisposable;
}

void MyDrageAlphabetNumber::setWorldRotation(float z) {
    float parentZ = object().parent() ? object().parent()->rotation() : 0.0f;
    engine::Vec3 e = object().localEuler();
    // The local angle is the wanted world angle minus the parent's: upright under a parent turned
    // by 30 needs -30.
    object().setLocalEuler({e.x, e.y, z - parentZ});
}

void MyDrageAlphabetNumber::onBeginDrag(engine::PointerEvent& e) {
    if (!swept()) return;
    if (!isfirstdrage) {
        Singleton<EventLog>::Instance()->LogEventWith(
            "dragging_started", "user_actions", "dragging_started/" + LevelScreenEvent::loadObject);
        isfirstdrage = true;
    }
    setWorldRotation(0);
    engine::Vec3 p = object().position();
    // Keeps the grabbed point under the finger instead of centring the piece on it. A piece at
    // (300, 200) held at (310, 190) gives (-10, 10), so a finger at (400, 250) sends it to (390,
    // 260). The z part is the piece's own depth, not a difference.
    _dif = {p.x - e.position.x, p.y - e.position.y, p.z};
    // Until the first move the piece heads where it is: a drag that ends without moving leaves
    // it there rather than pulling it to a stale target.
    newPos = p;
    isDrag = true;
    isMY_FirstDrag = true;
    if (FeedbackManager* fm = FeedbackManager::instance.get()) fm->canCountWrong = true;
}

void MyDrageAlphabetNumber::onDrag(engine::PointerEvent& e) {
    if (!swept() || !isOnOf) return;
    setWorldRotation(0);
    isDrag = true;
    newPos = {e.position.x + _dif.x, e.position.y + _dif.y, _dif.z};
}

void MyDrageAlphabetNumber::onEndDrag(engine::PointerEvent&) {
    if (!swept() || !isOnOf) return;
    isDrag = false;
    _dif = {};
    setWorldRotation(_saveRot);
}

void MyDrageAlphabetNumber::onPointerDown(engine::PointerEvent&) {
    if (!swept() || !isOnOf) return;
    setWorldRotation(0);
    if (IdelAnimationPlayAlphabetNumber* idle = IdelAnimationPlayAlphabetNumber::instance.get())
        idle->leftTime = idle->idelTime;
}

void MyDrageAlphabetNumber::onPointerUp(engine::PointerEvent&) {}

// For a 100 x 80 piece and a safe area at (0, 40) of 1000 x 600, the centre may range from (50,
// 40) to (950, 600).
void MyDrageAlphabetNumber::SafeRange(engine::Vec2 size, float x, float y, float width,
                                      float height, engine::Vec2& min, engine::Vec2& max) {
    max = {x + width - size.x / 2, y + height - size.y / 2};
    // The lower bound is the screen's bottom edge, not the safe area's.
    min = {x + size.x / 2, size.y / 2};
}

void MyDrageAlphabetNumber::fixedUpdate() {
    // A piece that was never dragged has no real newPos yet and must not be pulled to it. isOnOf
    // is not tested, so a caught piece can still glide into its target.
    if (!isfirstdrage || !swept() || !isMY_FirstDrag) return;
    engine::SafeArea safe = engine::platform().device().safeArea();
    engine::Vec2 r = object().rectSize();
    // The rect size is in canvas units and the safe area in pixels: 200 units at a scale of 1.5
    // are 300 pixels.
    SafeRange({r.x * _scallerfector, r.y * _scallerfector}, float(safe.x), float(safe.y),
              float(safe.width), float(safe.height), safeMin, safeMax);
    // std::clamp would assert on a piece wider than the screen; the lower bound wins then.
    newPos = {std::max(safeMin.x, std::min(newPos.x, safeMax.x)),
              std::max(safeMin.y, std::min(newPos.y, safeMax.y)), 0};
    // A 0.02 s step with the default 10 covers 0.2 of the gap, so 100 pixels shrink to 80, then
    // 64. The cap of 1 prevents overshooting.
    float f = std::clamp(float(engine::gameTime().fixedDeltaTime()) * _smooth, 0.0f, 1.0f);
    engine::Vec3 p = object().position();
    object().setPosition(
        {p.x + (newPos.x - p.x) * f, p.y + (newPos.y - p.y) * f, p.z + (newPos.z - p.z) * f});
}

ENGINE_REGISTER_COMPONENT(MyDrageAlphabetNumber);
