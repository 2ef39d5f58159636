// settingpanel: the settings panel that slides in from the home screen's settings button. Music on
// or off, vibration on or off, and the buttons for rating, sharing, the privacy policy and the
// terms of use, and the grown-ups' corner, each of which opens the parent gate with its action; the
// gate runs it only when an adult passes. Without a network the privacy and terms buttons show the
// no-connection panel instead.
//
// The panel's buttons share one handler, told apart by the text bound to each: "Back", "Rate",
// "Share", "GrownUps", "Open". The toggles write "BgVolume" and "Vibratedevice" (1 on, 0 off) at
// once: the music's volume follows straight away and the lessons read vibration each time they
// would vibrate. Picture 0 of each toggle shows "off", picture 1 "on".
//
// When it starts it also classifies the device (GetDeviceType, the rule of shell/device_class.h)
// for the screen fitting of the lesson canvases.
// Meets: LevelManager (its settings button plays "open"), the parent gate (services), MainScreen
// (no-connection panel), LevelScreenEvent (the music), EventLog, SoundManager, InputManager.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/motion/state_animator.h"
#include "engine/ui/graphic.h"
#include "shell/device_class.h"

class settingpanel : public engine::Component {
    ENGINE_COMPONENT(settingpanel)
  public:
    static inline engine::Ref<settingpanel> instance;
    // The device is a large tablet (computed when the panel starts).
    static inline bool& isIpad = DeviceClass::isIpad;

    engine::Ref<engine::StateAnimator> SettingPenalAnimator;  // "open" and "close"
    engine::Ref<engine::AudioSource> bgAudio;                 // taken from LevelScreenEvent
    engine::Ref<engine::Image> _vibrateImage;
    engine::Ref<engine::Image> _musicImage;
    std::vector<engine::Picture> _vibarteOnOffSprite;  // [0] off, [1] on
    std::vector<engine::Picture> _musicOnOffSprite;

    void OnClickSettingPanelButtons(std::string s);
    void OnClickOnOffButtonMusic();
    void OnClickOnOffButtonVibrate();
    void OnClickShowPrivacyPolicy();
    void OnClickShowTerms();
    void OpenSetting();
    void CloseSetting();
    void GetDeviceType();
    static float DeviceDiagonalSizeInInches();

    void awake() override;
    void start() override;

    static void describe(engine::Schema<settingpanel>& s) {
        s.field("SettingPenalAnimator", &settingpanel::SettingPenalAnimator)
            .field("_vibrateImage", &settingpanel::_vibrateImage)
            .field("_musicImage", &settingpanel::_musicImage)
            .field("_vibarteOnOffSprite", &settingpanel::_vibarteOnOffSprite)
            .field("_musicOnOffSprite", &settingpanel::_musicOnOffSprite)
            .method("OnClickSettingPanelButtons", &settingpanel::OnClickSettingPanelButtons)
            .method("OnClickOnOffButtonMusic", &settingpanel::OnClickOnOffButtonMusic)
            .method("OnClickOnOffButtonVibrate", &settingpanel::OnClickOnOffButtonVibrate)
            .method("OnClickShowPrivacyPolicy", &settingpanel::OnClickShowPrivacyPolicy)
            .method("OnClickShowTerms", &settingpanel::OnClickShowTerms)
            .method("OpenSetting", &settingpanel::OpenSetting)
            .method("CloseSetting", &settingpanel::CloseSetting);
    }

  private:
    // Shows picture 1 ("on") or 0 ("off") of `pictures` on `image`.
    static void show(engine::Image* image, const std::vector<engine::Picture>& pictures, bool on);
    // Privacy and terms: the gate with `action` when a network is up, else the no-connection panel.
    void openOnline(const char* action);
};
