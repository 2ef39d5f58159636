/*
 * Keeps the home screen's shared references and prepares its stored settings. awake registers the
 * instance, start fills in defaults and applies the music volume, and GiveReference must have
 * succeeded before CloseCanvasAndCam can switch anything.
 */
#include "shell/level_screen_event.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

ENGINE_REGISTER_COMPONENT(LevelScreenEvent);

namespace {
const bool kResetRegistered = [] {
    // Statics outlive a world, so each reset empties the selection and lets GiveReference search
    // again.
    engine::World::addStaticReset([] {
        LevelScreenEvent::loadObject.clear();
        LevelScreenEvent::setreference = false;
    });
    return true;
}();
}  // namespace

void LevelScreenEvent::awake() {
    if (instance) return;
    instance = this;
    engine::Object::dontDestroyOnLoad(gameObject());
}

void LevelScreenEvent::start() {
    engine::SettingsStore& settings = engine::platform().settings();
    // The marker is stored together with the defaults, so later runs keep the saved choices: a
    // BgVolume of 0 stays 0.
    if (settings.getInt(kOpenFirstTime) == 0) {
        settings.setInt(kOpenFirstTime, 1);
        settings.setInt(kVibratedevice, 1);
        settings.setInt(kBgVolume, 1);
    }
    // Read after the defaults are written, so a first run plays at volume 1.
    if (bgAudioSource) bgAudioSource->volume = static_cast<float>(settings.getInt(kBgVolume));
    settings.setInt(kPlayFromSplashScreen, 0);
}

void LevelScreenEvent::GiveReference() {
    if (setreference) return;
    engine::Object* cameraObj = engine::world().find("Main Camera");
    engine::Object* canvasObj = engine::world().find("CanvasTrain");
    if (!cameraObj || !canvasObj) {
        // Asked before the home scene is there: say so and let a later call look again.
        engine::logLine(std::string("LevelScreenEvent.GiveReference: no object named ") +
                        (!cameraObj ? "\"Main Camera\"" : "\"CanvasTrain\""));
        // Returning before setreference is set is what keeps the retry possible.
        return;
    }
    setreference = true;
    levelCameraObj = cameraObj;
    levelCamera = cameraObj->getComponent<engine::Camera>();
    _trainCanvasObj = canvasObj;
    levelCanvas = canvasObj->getComponent<engine::Canvas>();
}

void LevelScreenEvent::CloseCanvasAndCam(bool value) {
    // Camera and canvas are checked separately, so a missing one doesn't stop the other from being
    // switched.
    if (levelCamera)
        levelCamera->object().setActive(value);
    else
        engine::logLine("LevelScreenEvent.CloseCanvasAndCam: the home camera is not known");
    if (levelCanvas)
        levelCanvas->object().setActive(value);
    else
        engine::logLine("LevelScreenEvent.CloseCanvasAndCam: the home canvas is not known");
}
