/*
 * Keeps the settings panel's two toggles in step with the stored preferences and turns its other
 * buttons into requests to the parent gate. At start it looks up the music source and draws both
 * toggles from what ::MainScreen reads. After that each toggle tap reads the preference again,
 * writes the opposite value and redraws, so the panel holds no on/off state of its own. Buttons
 * that lead to the gate close the panel first, and privacy and terms also check the network before
 * asking for the gate.
 */
#include "home/settingpanel.h"

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "home/home_calls.h"
#include "home/main_screen.h"
#include "services/validate_scripts_train_scene.h"
#include "shell/level_screen_event.h"
#include "shell/main_screen.h"

ENGINE_REGISTER_COMPONENT(settingpanel);

namespace {
constexpr const char* kBgVolume = "BgVolume";
constexpr const char* kVibratedevice = "Vibratedevice";
}  // namespace

void settingpanel::awake() {
    if (!instance) instance = this;
}

void settingpanel::start() {
    GetDeviceType();
    // Without a LevelScreenEvent, bgAudio keeps what it had; the music toggle tests it before use,
    // so the preference is still written when there is no source.
    if (LevelScreenEvent* context = LevelScreenEvent::instance.get())
        bgAudio = context->bgAudioSource;
    show(_vibrateImage.get(), _vibarteOnOffSprite, ::MainScreen::IsVibrate());
    show(_musicImage.get(), _musicOnOffSprite, ::MainScreen::IsCheckMusic());
}

float settingpanel::DeviceDiagonalSizeInInches() {
    return DeviceClass::DiagonalInches(engine::Screen::width(), engine::Screen::height(),
                                       engine::Screen::dpi());
}

void settingpanel::GetDeviceType() {
    isIpad = DeviceClass::ScreenIsLargeTablet();
}

void settingpanel::show(engine::Image* image, const std::vector<engine::Picture>& pictures,
                        bool on) {
    // With a list of one picture, "on" asks for index 1, fails the size test and leaves the
    // image's present sprite in place.
    const size_t i = on ? 1 : 0;
    if (image && i < pictures.size()) image->sprite = pictures[i];
}

// The text must match a branch exactly, case included; any other text gets the click sound and
// nothing more.
void settingpanel::OnClickSettingPanelButtons(std::string s) {
    home::playSound("SettingClick");
    if (s == "Back") {
        CloseSetting();
    } else if (s == "Rate" || s == "Share") {
        CloseSetting();
        home::playSound("NumberClick");
        ValidateScriptsTrainScene::OpenFor(s == "Rate" ? ValidateScriptsTrainScene::kRate
                                                       : ValidateScriptsTrainScene::kShare);
    } else if (s == "GrownUps") {
        CloseSetting();
        home::playSound("NumberClick");
        ValidateScriptsTrainScene::OpenFor(ValidateScriptsTrainScene::kGrownUps);
    } else if (s == "Open") {
        OpenSetting();
    }
}

void settingpanel::OpenSetting() {
    if (SettingPenalAnimator) SettingPenalAnimator->play("open");
    home::setInput(true);
}

void settingpanel::CloseSetting() {
    home::logEvent("setting_close_click", "user_actions", "close_setting");
    home::playSound("PopUpClose");
    if (SettingPenalAnimator) SettingPenalAnimator->play("close");
    home::setInput(true);
}

void settingpanel::OnClickOnOffButtonVibrate() {
    home::playSound("SettingButtonClick");
    if (::MainScreen::IsVibrate()) {
        home::setPrefInt(kVibratedevice, 0);
        show(_vibrateImage.get(), _vibarteOnOffSprite, false);
    } else {
        // The preference still says off here, so the device is called directly to give a sample of
        // what is being turned on.
        engine::platform().device().vibrate();
        home::setPrefInt(kVibratedevice, 1);
        show(_vibrateImage.get(), _vibarteOnOffSprite, true);
    }
}

void settingpanel::OnClickOnOffButtonMusic() {
    if (::MainScreen::IsCheckMusic()) {
        home::setPrefInt(kBgVolume, 0);
        show(_musicImage.get(), _musicOnOffSprite, false);
        if (bgAudio) bgAudio->volume = 0;
        home::logEvent("music_off", "user_actions", "music_off");
    } else {
        home::playSound("SettingButtonClick");
        home::setPrefInt(kBgVolume, 1);
        show(_musicImage.get(), _musicOnOffSprite, true);
        if (bgAudio) bgAudio->volume = 1;
        home::logEvent("music_on", "user_actions", "music_on");
    }
}

void settingpanel::openOnline(const char* action) {
    // Closed before the network test, so the settings panel is on its way out whichever panel
    // follows.
    CloseSetting();
    if (engine::platform().device().isNetworkReachable()) {
        home::playSound("NumberClick");
        ValidateScriptsTrainScene::OpenFor(action);
    } else if (home::MainScreen* screen = home::MainScreen::instance.get()) {
        screen->ShowNoInterNetHUD();
    } else {
        engine::logLine("settingpanel: no network and no MainScreen to say so");
    }
}

void settingpanel::OnClickShowPrivacyPolicy() {
    openOnline(ValidateScriptsTrainScene::kPrivacy);
}

void settingpanel::OnClickShowTerms() {
    openOnline(ValidateScriptsTrainScene::kTerms);
}
