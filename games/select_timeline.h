// SelectTimeline: the timeline scene's controller. It shows and speaks the picked item's name and
// plays its explanation clip; back covers the screen and, 1 s later, shows the spinner again and
// unloads the scene.
//
// The scene is opened by the needle's pick over the hidden spinner scene and reads the picked
// record from Controller::spellDataHolder. The clip is cloned 0.5 s after the scene starts under
// `timelineParent`, a root of its own: the clip player takes the raycasters of every canvas in the
// clip's hierarchy, so the back button sits on another canvas. The clip's closing explanation is
// put on `explanationClipAS`, which the clip player plays when the clip ends. A clip without a
// clip player (a content fault) is still shown, the log says so, and the closing explanation
// stays silent.
// `instance` reads absent once "TimelineScene" is unloaded.
// Meets: Controller, Spinner (the handle's collider), Needle (the pick), TransitionEffect,
// SoundManager, StopAll (plays explanationClipAS at the clip's end).
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

class SelectTimeline : public engine::Component {
    ENGINE_COMPONENT(SelectTimeline)
  public:
    inline static engine::Ref<SelectTimeline> instance;

    engine::Ref<engine::Object> timelineParent;  // the clip's parent; carries the final sound
    engine::Ref<engine::Object> backButtonGO;    // carried
    engine::Ref<engine::Canvas> bgCanvas;        // carried
    std::string templateStr;                     // the picked item's name
    engine::Ref<engine::AudioSource> explanationClipAS;  // the closing explanation
    engine::Ref<engine::AudioSource> normalClipAS;       // the spoken name
    engine::Ref<engine::Text> _nameOfTimelineText;
    engine::Ref<engine::Object> clipGO;  // the clip, once cloned

    void GenerateTemplate();
    // Back to the spinner (the back button or the device's back key): once only.
    void BackButton(engine::Object* btnBack);
    void UnloadTimelineScene();

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Schema<SelectTimeline>& s) {
        s.field("timelineParent", &SelectTimeline::timelineParent)
            .field("backButtonGO", &SelectTimeline::backButtonGO)
            .field("bgCanvas", &SelectTimeline::bgCanvas)
            .field("_nameOfTimelineText", &SelectTimeline::_nameOfTimelineText)
            .method("GenerateTemplate", &SelectTimeline::GenerateTemplate)
            .method("BackButton", &SelectTimeline::BackButton)
            .method("UnloadTimelineScene", &SelectTimeline::UnloadTimelineScene);
    }

  private:
    bool leaving_ = false;  // the way back has started
};
