// CloseEvent: the exit slider every lesson scene carries.
//
// Lessons are left with a slide rather than a tap, so that a small child does not leave by
// accident. The slider's handle is a little train engine. While the finger holds it
// (SliderTrueEvent, bound in content to the slider's press) the screen darkens with the value, the
// slider's track fades in and a cave fades in ahead of the engine, its front part appearing once
// the engine is half way; the engine's wheels turn as it moves. Reaching the value 190 leaves the
// lesson, once per scene, with the analytics "back_clicked" (and "dragging_cancelled" when the
// task was not finished). The lessons leave only while the input gate is open, so while it is
// closed (for 2 s after a lesson step) the exit waits: nothing is logged, and it fires as soon as
// the gate opens if the engine is still held past the mark, or on a later slide. Released early
// (SliderFalseEvent, bound to the release; also when the app goes to the background while held) the
// slider glides back to 0 and everything fades away.
//
// The darkness and fades divide the value by 255 and the exit is at 190, so the content's slider
// runs from 0 to 255.
//
// Content: the template Lesson/ExitSlider. Authored fields: valSmoothSlider, colorSmoothCave (not
// used), blackBGObj, engineObj, cave_1Obj, cave_2Obj, sliderObj, _engineScale, _multiPlayer,
// _slowValueWheels. The slider's children: 0 background (with an image), 1 fill area, 2 handle
// slide area; the engine's children are its wheels, all but the last.
// Meets: the open lesson's kind (LessonKind: whether the dragging is complete, the way out),
// InputManager (the gate), EventLog.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

class CloseEvent : public engine::Component {
    ENGINE_COMPONENT(CloseEvent)
  public:
    static constexpr float kExitValue = 190;   // the value that leaves the lesson
    static constexpr float kFullValue = 255;   // the value of full darkness
    static constexpr float kTouchedAbove = 5;  // moved this far from the minimum: touched
    static constexpr float kRestingBelow = 3;  // back this close to the minimum: at rest
    static constexpr float kFadeSeconds =
        0.2f;  // the engine's growth, the track's and caves' fades

    float valSmoothSlider = 5;  // glide-back factor per second (authored)
    float colorSmoothCave = 5;  // authored; not used
    engine::Ref<engine::Object> blackBGObj;
    engine::Ref<engine::Object> engineObj;
    engine::Ref<engine::Object> cave_1Obj;
    engine::Ref<engine::Object> cave_2Obj;
    float speedOfScrollH = 0;  // the wheels' turn of this frame, degrees
    engine::Ref<engine::Object> sliderObj;
    engine::Ref<engine::Object> _sliderBackground;
    engine::Ref<engine::Object> _sliderFillArea;
    engine::Ref<engine::Object> _sliderHandleSlideArea;
    bool _isStatusSlider = false;  // the finger holds the slider
    bool _isStatusExit = false;    // the exit has not fired yet (true from set-up)
    bool _isSliderTouch = false;
    engine::Ref<engine::Image> _bgImage;
    engine::Ref<engine::Image> _cave_1Image;
    engine::Ref<engine::Image> _cave_2Image;
    engine::Ref<engine::Slider> _closeSlider;
    engine::Vec2 _engineScale{1, 1};  // the engine's scale at rest (authored)
    float _previousValue = 0;         // the engine's world x in the previous frame
    float _multiPlayer = 1;           // wheel degrees per unit of engine travel (authored)
    bool _isTrainStop = true;
    std::vector<engine::Ref<engine::Object>> wheelsArr;
    float _slowValueWheels = 1;  // turn factor of the third wheel (authored)
    engine::Color _caveColor{1, 1, 1, 0};

    void SliderTrueEvent();
    void SliderFalseEvent();

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    static void describe(engine::Schema<CloseEvent>& s) {
        s.field("valSmoothSlider", &CloseEvent::valSmoothSlider)
            .field("colorSmoothCave", &CloseEvent::colorSmoothCave)
            .field("blackBGObj", &CloseEvent::blackBGObj)
            .field("engineObj", &CloseEvent::engineObj)
            .field("cave_1Obj", &CloseEvent::cave_1Obj)
            .field("cave_2Obj", &CloseEvent::cave_2Obj)
            .field("sliderObj", &CloseEvent::sliderObj)
            .field("_engineScale", &CloseEvent::_engineScale)
            .field("_multiPlayer", &CloseEvent::_multiPlayer)
            .field("_slowValueWheels", &CloseEvent::_slowValueWheels)
            .method("SliderTrueEvent", &CloseEvent::SliderTrueEvent)
            .method("SliderFalseEvent", &CloseEvent::SliderFalseEvent);
    }

  private:
    void SliderUpdate(float v);
    void WheelsUpdate();
    void Exit();
    // The lessons' back paths act only while the input gate is open.
    static bool LeavingPossible();
    // Both caves' images get `c`.
    void SetCaveColor(engine::Color c);
};
