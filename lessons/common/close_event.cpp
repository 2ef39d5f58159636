/*
 * Each frame this turns the exit slider's value into darkness, cave opacity and, past the mark,
 * the way out of the lesson. start() resolves the images, the slider and the wheels once; the
 * press and release events then only flip _isStatusSlider and start the short fades. update()
 * reads that flag: while held, the value drives the picture and may call Exit(); once released,
 * the value is eased back to 0. The wheels follow the engine's world x and not the slider, so they
 * turn on the way out and on the glide back.
 */
#include "lessons/common/close_event.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/tween.h"
#include "lessons/common/lesson_kind.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"

namespace {

constexpr int kBackgroundChild = 0;
constexpr int kFillAreaChild = 1;
constexpr int kHandleSlideAreaChild = 2;
constexpr size_t kSlowWheel = 2;  // the third wheel turns at its own rate

engine::Image* ImageOf(const engine::Ref<engine::Object>& o) {
    return o ? o->getComponent<engine::Image>() : nullptr;
}

}  // namespace

void CloseEvent::start() {
    // All three children are taken or none: with fewer, the track image stays null and later uses
    // skip it, while the rest of the set-up still runs.
    if (!sliderObj || sliderObj->childCount() <= kHandleSlideAreaChild) {
        engine::logLine(
            "CloseEvent on " + object().path() +
            ": sliderObj needs the children background, fill area and handle slide area");
    } else {
        _sliderBackground = sliderObj->child(kBackgroundChild);
        _sliderFillArea = sliderObj->child(kFillAreaChild);
        _sliderHandleSlideArea = sliderObj->child(kHandleSlideAreaChild);
        _bgImage = ImageOf(_sliderBackground);
        if (_bgImage) _bgImage->color = engine::Color(1, 1, 1, 0);
    }

    if (sliderObj) _closeSlider = sliderObj->getComponent<engine::Slider>();
    if (!_closeSlider)
        engine::logLine("CloseEvent on " + object().path() + ": sliderObj has no Slider");
    _cave_1Image = ImageOf(cave_1Obj);
    _cave_2Image = ImageOf(cave_2Obj);
    if (!_cave_1Image || !_cave_2Image)
        engine::logLine("CloseEvent on " + object().path() +
                        ": cave_1Obj and cave_2Obj need an Image");
    if (!ImageOf(blackBGObj))
        engine::logLine("CloseEvent on " + object().path() + ": blackBGObj needs an Image");

    // This arms the exit. SliderUpdate clears it when the exit fires, and nothing else here sets
    // it again.
    _isStatusExit = true;

    wheelsArr.clear();
    if (engineObj) {
        // The last child is left out: an engine with four children gives wheels 0, 1 and 2, and
        // index 2 is the one kSlowWheel picks.
        for (int i = 0; i < engineObj->childCount() - 1; ++i)
            wheelsArr.emplace_back(engineObj->child(i));
        // The wheels count from where the engine stands, not from the world's origin.
        _previousValue = engineObj->position().x;
    } else {
        engine::logLine("CloseEvent on " + object().path() + ": engineObj is not set");
    }

    // Both caves start with the second cave's authored tint at alpha 0, or with the field's
    // default white when that image is missing.
    if (_cave_2Image) _caveColor = _cave_2Image->color;
    _caveColor.a = 0;
    SetCaveColor(_caveColor);
}

void CloseEvent::SliderTrueEvent() {
    _isStatusSlider = true;
    if (blackBGObj) blackBGObj->setActive(true);
    // The front part is hidden at the press; from the next update on, SliderUpdate decides by the
    // value whether it shows.
    if (cave_2Obj) cave_2Obj->setActive(false);
    if (engineObj)
        engine::tween::scale(engineObj.get(), engine::Vec3(1, 1, 0), kFadeSeconds)
            .ease(engine::Ease::OutSine);
    if (_bgImage) engine::tween::fade(_bgImage.get(), 1, kFadeSeconds).ease(engine::Ease::OutSine);
}

void CloseEvent::SliderFalseEvent() {
    _isStatusSlider = false;
    if (blackBGObj) blackBGObj->setActive(false);
    if (engineObj)
        engine::tween::scale(engineObj.get(), engine::Vec3(_engineScale.x, _engineScale.y, 0),
                             kFadeSeconds)
            .ease(engine::Ease::InOutSine);
    if (_bgImage) engine::tween::fade(_bgImage.get(), 0, kFadeSeconds).ease(engine::Ease::OutSine);
    if (_cave_1Image) {
        // Only the alpha changes, so the caves keep their tint while fading. The released branch
        // of SliderUpdate does not write the cave colour, which leaves these tweens undisturbed.
        engine::Color gone = _cave_1Image->color;
        gone.a = 0;
        engine::tween::color(_cave_1Image.get(), gone, kFadeSeconds).ease(engine::Ease::OutSine);
        if (_cave_2Image)
            engine::tween::color(_cave_2Image.get(), gone, kFadeSeconds)
                .ease(engine::Ease::OutSine);
    }
}

void CloseEvent::onApplicationPause(bool paused) {
    // A resumed app must never find the slider held by a finger that has long gone.
    if (paused && _isStatusSlider) SliderFalseEvent();
}

void CloseEvent::update() {
    if (_closeSlider) SliderUpdate(_closeSlider->value);
    WheelsUpdate();
}

void CloseEvent::SliderUpdate(float v) {
    engine::Slider& slider = *_closeSlider;
    engine::Image* backdrop = ImageOf(blackBGObj);
    if (_isStatusSlider) {
        // With a maximum of 255 the front part switches on at 127.5, the same value at which 2 * v
        // / 255 below reaches full opacity.
        if (cave_2Obj) cave_2Obj->setActive(v >= slider.maxValue * 0.5f);
        if (backdrop) backdrop->color = engine::Color(0, 0, 0, v / kFullValue);
        // Once fully shown the caves stay so while held, even when the engine slides back.
        if (_cave_1Image && _cave_1Image->color.a < 1)
            SetCaveColor(engine::Color(1, 1, 1, std::clamp(2 * v / kFullValue, 0.0f, 1.0f)));
        // While the input gate is closed (a lesson step is under way) leaving cannot happen: the
        // exit waits, and fires once leaving is possible if the engine is still past the mark.
        if (v >= kExitValue && _isStatusExit && LeavingPossible()) {
            // Cleared first: a leave that fails must not be retried every frame.
            _isStatusExit = false;
            Exit();
        }
        // The two thresholds differ on purpose of steadiness: the flag rises above minimum + 5 and
        // falls only below minimum + 3 after release, so a value in between leaves it as it was.
        if (v > slider.minValue + kTouchedAbove) _isSliderTouch = true;
    } else {
        if (backdrop) backdrop->color = engine::Color(0, 0, 0, 0);
        // The share of the way covered this frame. With a factor of 5 and a frame of 0.02 s it is
        // 0.1, so 100 becomes 90, then 81. The cap at 1 makes a very long frame land on 0 instead
        // of overshooting below it.
        float k =
            std::min(1.0f, std::max(0.0f, float(engine::gameTime().deltaTime()) * valSmoothSlider));
        v = v + (0 - v) * k;
        slider.setValue(v);
        if (_isSliderTouch && v < slider.minValue + kRestingBelow) _isSliderTouch = false;
    }
}

void CloseEvent::WheelsUpdate() {
    if (!engineObj) return;
    float x = engineObj->position().x;
    // Moving right gives a negative travel and so a negative z turn: from x 100 to 110 with a
    // _multiPlayer of 2, the wheels turn by -20 degrees.
    float travel = _previousValue - x;
    speedOfScrollH = _multiPlayer * travel;
    if (_previousValue != x) {
        _isTrainStop = false;
        for (size_t i = 0; i < wheelsArr.size(); ++i) {
            engine::Object* wheel = wheelsArr[i].get();
            if (!wheel) continue;
            float turn = i == kSlowWheel ? travel * _slowValueWheels : speedOfScrollH;
            engine::Vec3 e = wheel->localEuler();
            wheel->setLocalEuler({e.x, e.y, e.z + turn});
        }
    } else {
        _isTrainStop = true;
    }
    _previousValue = x;
}

void CloseEvent::Exit() {
    // The name is copied first so that both events below carry the same one.
    const std::string item = LevelScreenEvent::loadObject;
    EventLog& log = *EventLog::Instance();
    log.SetEventScreenView("Home Screen");
    log.LogEventWith("back_clicked", "user_actions", item + "/back_click");

    LessonKind* kind = LessonKind::Current();
    if (!kind) {
        engine::logLine("CloseEvent: no lesson kind to leave");
        return;
    }
    // Asked and logged before Leave(), while the lesson is still the current one.
    if (!kind->DraggingComplete())
        log.LogEventWith("dragging_cancelled", "user_actions", "dragging_cancelled/" + item);
    kind->Leave();
}

bool CloseEvent::LeavingPossible() {
    // A scene without an input manager has no gate, so leaving is allowed there.
    InputManager* gate = InputManager::instance.get();
    return !gate || gate->isCanInput();
}

void CloseEvent::SetCaveColor(engine::Color c) {
    if (_cave_1Image) _cave_1Image->color = c;
    if (_cave_2Image) _cave_2Image->color = c;
}

ENGINE_REGISTER_COMPONENT(CloseEvent);
