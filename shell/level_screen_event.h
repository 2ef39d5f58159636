// LevelScreenEvent: the home screen's context, reachable from every scene.
//
// It holds the home screen's camera and canvas (looked up once by name: "Main Camera" and
// "CanvasTrain"), which a lesson hides while it is open; the home screen's background music; the
// train a lesson was opened from; and the selected item's name `loadObject`, the content key of the
// open lesson (process-wide; empty at the start of every run).
//
// It also owns the first-run defaults of the settings store: on the first run it writes
// "OpenFirstTime" 1, "Vibratedevice" 1 and "BgVolume" 1 (music and vibration on); every run it sets
// the music's volume from "BgVolume" and writes "PlayFromSplashScreen" 0. A settings file that
// cannot be read is read as empty by the store (which logs it), so such a run starts from these
// defaults again.
//
// The first one created registers itself as `instance` and becomes persistent; another one is left
// unregistered.
// Meets: the category switcher, trains and wagons (home), scene flow (GameController), every lesson
// (loadObject, trainScroll), the settings panel (the same preference keys).
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/canvas.h"
#include "shell/wagon_train.h"

class LevelScreenEvent : public engine::Component {
    ENGINE_COMPONENT(LevelScreenEvent)
  public:
    // Settings-store keys (32-bit integers; absent reads 0).
    static constexpr const char* kOpenFirstTime = "OpenFirstTime";
    static constexpr const char* kBgVolume = "BgVolume";
    static constexpr const char* kVibratedevice = "Vibratedevice";
    static constexpr const char* kPlayFromSplashScreen = "PlayFromSplashScreen";

    static inline engine::Ref<LevelScreenEvent> instance;
    // The selected item's name: the wagon's label, or on the words train its content key.
    static inline std::string loadObject;
    // The camera and canvas have been looked up (once per run).
    static inline bool setreference = false;

    engine::Ref<engine::Camera> levelCamera;
    engine::Ref<engine::Object> levelCameraObj;
    engine::Ref<engine::Canvas> levelCanvas;
    engine::Ref<engine::Object> _trainCanvasObj;
    // The train the open lesson was started from (set when a wagon opens a lesson).
    engine::Ref<WagonTrain> trainScroll;
    engine::Ref<engine::AudioSource> bgAudioSource;  // authored: the background music

    // Once per run: find "Main Camera" and "CanvasTrain" and take their camera and canvas.
    void GiveReference();
    // Shows (true) or hides (false) the home camera's and canvas's objects.
    void CloseCanvasAndCam(bool value);

    void awake() override;
    void start() override;

    static void describe(engine::Schema<LevelScreenEvent>& s) {
        s.field("bgAudioSource", &LevelScreenEvent::bgAudioSource)
            .method("GiveReference", &LevelScreenEvent::GiveReference)
            .method("CloseCanvasAndCam", &LevelScreenEvent::CloseCanvasAndCam);
    }
};
