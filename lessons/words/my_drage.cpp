/*
 * Drives a letter from pointer events through one shared target, `newPos`: the drag handlers write
 * it, ClampTarget bounds it, and fixedUpdate eases the letter toward it. Each letter keeps its own
 * offset, target and drag flags, while the first-drag flag, the canvas scale and the `valassine`
 * event are static and so common to all letters. The first drag fires that event, and each enabled
 * letter answers by taking its current position as its target. Releasing clamps the target before
 * the letter is judged, so judging does not wait for the easing to finish.
 */
#include "lessons/words/my_drage.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/words/char_controller.h"
#include "lessons/words/idel_animation_play.h"
#include "lessons/words/spell_chacker.h"
#include "shell/event_log.h"
#include "shell/level_screen_event.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] {
        MyDrage::valassine.reset();
        MyDrage::instance = nullptr;
        MyDrage::isfirstdrage = false;
        MyDrage::_scallerfector = 1;
        MyDrage::_isonetime = false;
    });
    return true;
}();

void restartIdleTimer() {
    if (IdelAnimationPlay* idle = IdelAnimationPlay::instance.get()) idle->ResetTime();
}
}  // namespace

void MyDrage::awake() {
    instance = this;
    if (!valassine) valassine.emplace();
    // The first letter to wake reads the canvas scale for all of them; later ones skip this and
    // leave their own _playScreenCanvas unset.
    if (!_isonetime) {
        if (engine::Canvas* canvas = engine::ui::rootCanvasOf(object())) {
            _playScreenCanvas = canvas;
            _scallerfector = canvas->scaleFactor();
        }
        _isonetime = true;
    }
    isOnOf = true;
    _saveRot = {0, 0, object().rotation()};
}

void MyDrage::onEnable() {
    if (!valassine) valassine.emplace();
    valassine->add(this, &MyDrage::ValAssine);
}

void MyDrage::onDisable() {
    if (valassine) valassine->remove(this, &MyDrage::ValAssine);
    // These flags are static, so disabling one letter makes the next drag by any letter count as
    // the first, and the next letter to wake reads the scale again.
    isfirstdrage = false;
    _isonetime = false;
}

void MyDrage::start() {
    charController = object().getComponent<CharController>();
    _characterRectTransform = gameObject();
    engine::Object* leftUp = engine::world().find("LeftUp");
    engine::Object* rightDown = engine::world().find("RightDown");
    if (leftUp && rightDown) {
        _leftUp = leftUp->position().xy();
        _rightDown = rightDown->position().xy();
    } else {
        engine::logLine("MyDrage: the play area corners \"LeftUp\" and \"RightDown\" are missing");
    }
    invoke("AfterOneSecondCountSize", 1);
}

void MyDrage::AfterOneSecondCountSize() {
    engine::Vec2 size = object().rectSize();
    // Half the letter's size in screen units, used as the margin in ClampTarget: a rect 100 wide
    // at scale 1.5 gives 75.
    _halfSize = {size.x * _scallerfector * 0.5f, size.y * _scallerfector * 0.5f};
}

void MyDrage::ValAssine() {
    newPos = object().position();
}

bool MyDrage::active() const {
    CharController* c = charController.get();
    return c && c->isDisposable && isOnOf;
}

void MyDrage::setWorldEuler(engine::Vec3 e) {
    // Only z is converted from world to local: under a parent turned 30 degrees, a world angle of
    // 0 needs a local -30.
    float parentZ = object().parent() ? object().parent()->rotation() : 0.0f;
    object().setLocalEuler({e.x, e.y, e.z - parentZ});
}

void MyDrage::onPointerDown(engine::PointerEvent&) {
    if (!active()) return;
    setWorldEuler({});
    restartIdleTimer();
}

void MyDrage::onPointerUp(engine::PointerEvent&) {}

void MyDrage::onBeginDrag(engine::PointerEvent& e) {
    if (!active()) return;
    // The lesson's first drag: every letter stays where it is now (the flights end).
    if (!isfirstdrage) {
        Singleton<EventLog>::Instance()->LogEventWith(
            "dragging_started", "user_actions", "dragging_started/" + LevelScreenEvent::loadObject);
        isfirstdrage = true;
        if (valassine) valassine->fire();
    }
    // Upright while dragged, and marked as taken by the finger.
    setWorldEuler({});
    // The offset from where the finger took the letter: a quick finger is already well on its way
    // when the drag begins, and the letter must still end where the finger ends.
    engine::Vec3 p = object().position();
    // With the letter at x 300 and the press at 310, the offset is -10, so a finger at 400 puts
    // the target at 390. The z slot carries the letter's own depth, not a difference.
    _dif = {p.x - e.pressPosition.x, p.y - e.pressPosition.y, p.z};
    isDrag = true;
    // Lets fixedUpdate pull this letter; it stays set after the release so that the letter can
    // finish its glide.
    isMY_FirstDrag = true;
    // One wrong and one wrong-sequence move may be counted in this drag.
    if (FeedbackManager* fm = FeedbackManager::instance.get()) {
        fm->canCountWrong = true;
        fm->canCountSequnceWrong = true;
    }
}

void MyDrage::onDrag(engine::PointerEvent& e) {
    if (!active()) return;
    isDrag = true;
    restartIdleTimer();
    newPos = {e.position.x + _dif.x, e.position.y + _dif.y, _dif.z};
}

void MyDrage::onEndDrag(engine::PointerEvent&) {
    if (!active()) return;
    isDrag = false;
    _dif = {};
    setWorldEuler(_saveRot);
    // Judged where it was let go, at once: the letter may still be on its way there.
    ClampTarget();
    SpellChacker::JudgeRelease(*this);
}

void MyDrage::ClampTarget() {
    // Y grows upward, so LeftUp gives the smallest x and the largest y. With edges at 0 and 1000
    // and a half width of 50, x stays within 50 to 950.
    float minX = _leftUp.x + _halfSize.x, maxX = _rightDown.x - _halfSize.x;
    float minY = _rightDown.y + _halfSize.y, maxY = _leftUp.y - _halfSize.y;
    if (newPos.x < minX)
        newPos.x = minX;
    else if (newPos.x > maxX)
        newPos.x = maxX;
    if (newPos.y < minY)
        newPos.y = minY;
    else if (newPos.y > maxY)
        newPos.y = maxY;
    newPos.z = 0;
}

void MyDrage::fixedUpdate() {
    CharController* c = charController.get();
    // `isOnOf` is not tested here, so a letter that no longer takes touches is still pulled to
    // `newPos`.
    if (!isfirstdrage || !c || !c->isDisposable || !isMY_FirstDrag) return;
    ClampTarget();
    // The fraction of the remaining distance covered per step: a 0.02 s step with smooth 10 gives
    // 0.2, so a gap of 100 shrinks to 80, then 64. The cap at 1 prevents overshooting on a long
    // step.
    float f = std::min(1.0f, std::max(0.0f, float(engine::gameTime().fixedDeltaTime()) * smooth));
    engine::Vec3 p = object().position();
    object().setPosition(
        {p.x + (newPos.x - p.x) * f, p.y + (newPos.y - p.y) * f, p.z + (newPos.z - p.z) * f});
}

ENGINE_REGISTER_COMPONENT(MyDrage);
