// OnLoad: the controller of the alphabet and number lesson scenes ("PlayScreenAlphabet",
// "PlayScreenNumbers").
//
// Only what the shared lesson components read of it is here yet: the answer feedback asks it to
// run the lesson's end once the cheering has played, the clip player takes its camera and final
// sound, and the exit slider leaves through it. The lesson itself (building the item, its pieces,
// its sequence) is written with those scenes; until then these calls log that they have nothing to
// run, so a scene that carries the component by mistake says so.
// Meets: FeedbackManager, StopAll, CloseEvent.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

class OnLoad : public engine::Component {
    ENGINE_COMPONENT(OnLoad)
  public:
    inline static engine::Ref<OnLoad> instance;

    bool isThisOne = false;  // the number lesson is for the number 1
    engine::Ref<engine::Camera> playScreenCamera;
    engine::Ref<engine::AudioSource> finalSoundAudioSource;

    // The feedback manager's completion event.
    void FadeInAnimation();
    // The number sentence's last step (numbers other than 1).
    void SetParentOfRightSideObject();
    // Leaves the lesson.
    void OnClickBackScreen();

    void awake() override;
    void onDisable() override;

    static void describe(engine::Schema<OnLoad>& s) {
        s.field("playScreenCamera", &OnLoad::playScreenCamera)
            .field("finalSoundAudioSource", &OnLoad::finalSoundAudioSource)
            .method("OnClickBackScreen", &OnLoad::OnClickBackScreen);
    }
};
