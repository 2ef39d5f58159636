// home::MainScreen (content type "MainScreen"): the home screen's own component. It reports the
// home screen to analytics when it is created, offers the home screen's rate button (behind the
// parent gate) and shows and hides the no-connection panel that the settings panel asks for when
// the privacy policy or the terms are tapped without a network.
//
// The two stored preferences (music, vibration) are read through ::MainScreen in the shell, which
// every layer can reach; this component only forwards to them. The privacy page's address is a
// setting (content/settings.json), read into `url_PrivacyPolicy` when the component is created.
//
// The no-connection panel: child 0 is a dimming image, child 1 the message box.
// Meets: the settings panel, the parent gate (services), EventLog, SoundManager.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"

namespace home {

class MainScreen : public engine::Component {
    ENGINE_COMPONENT(MainScreen)
  public:
    static inline engine::Ref<MainScreen> instance;

    engine::Ref<engine::Object> noConnectionPanelObj;  // authored
    std::string url_PrivacyPolicy;                     // from the settings file

    static bool IsVibrate();
    static bool IsCheckMusic();

    void OnClickRateUsButton();
    void ShowNoInterNetHUD();
    void OnClickCloseHideHUD();

    void awake() override;

    static void describe(engine::Schema<MainScreen>& s) {
        s.field("noConnectionPanelObj", &MainScreen::noConnectionPanelObj)
            .method("OnClickRateUsButton", &MainScreen::OnClickRateUsButton)
            .method("ShowNoInterNetHUD", &MainScreen::ShowNoInterNetHUD)
            .method("OnClickCloseHideHUD", &MainScreen::OnClickCloseHideHUD);
    }
};

}  // namespace home
