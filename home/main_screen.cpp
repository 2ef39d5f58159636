/*
 * Runs the home screen's small duties: it reports the screen view on creation, sends the rate
 * button through the parent gate, and fades the no-connection panel in and out. Showing activates
 * the panel before animating it; closing animates first and deactivates afterwards.
 */
#include "home/main_screen.h"

#include "engine/core/log.h"
#include "engine/motion/tween.h"
#include "engine/ui/graphic.h"
#include "home/home_calls.h"
#include "services/outside_addresses.h"
#include "services/validate_scripts_train_scene.h"
#include "shell/main_screen.h"

namespace home {

ENGINE_REGISTER_COMPONENT(MainScreen);

namespace {
constexpr float kHudSeconds = 0.15f;
constexpr float kDimAlpha = 0.58f;
}  // namespace

bool MainScreen::IsVibrate() {
    // The leading :: is essential: without it the name would resolve to this class and the
    // function would call itself without end.
    return ::MainScreen::IsVibrate();
}
bool MainScreen::IsCheckMusic() {
    return ::MainScreen::IsCheckMusic();
}

void MainScreen::awake() {
    if (!instance) instance = this;
    url_PrivacyPolicy = OutsideAddresses::get().privacyPage;
    home::screenView("Home Screen");
}

void MainScreen::OnClickRateUsButton() {
    home::playSound("NumberClick");
    ValidateScriptsTrainScene::OpenFor(ValidateScriptsTrainScene::kRate);
}

void MainScreen::ShowNoInterNetHUD() {
    engine::Object* panel = noConnectionPanelObj.get();
    if (!panel || panel->childCount() < 2) {
        engine::logLine("MainScreen: the no-connection panel needs a dimming image and a box");
        return;
    }
    // Activation comes before the tweens so that the fade and the growth are visible. The dimming
    // image keeps its own red, green and blue; only its alpha is driven to 0.58.
    panel->setActive(true);
    if (auto* dim = panel->child(0)->getComponent<engine::Image>()) {
        engine::Color c = dim->color;
        c.a = kDimAlpha;
        engine::tween::color(dim, c, kHudSeconds).ease(engine::Ease::InSine).linkTo(this);
    }
    engine::tween::scale(panel->child(1), engine::Vec3(1, 1, 0), kHudSeconds)
        .ease(engine::Ease::InSine)
        .linkTo(this);
}

void MainScreen::OnClickCloseHideHUD() {
    engine::Object* panel = noConnectionPanelObj.get();
    if (!panel || panel->childCount() < 2) return;
    if (auto* dim = panel->child(0)->getComponent<engine::Image>())
        engine::tween::fade(dim, 0, kHudSeconds).ease(engine::Ease::InSine).linkTo(this);
    // The callback holds its own reference and tests it, because it runs 0.15 seconds later.
    // Deactivation hangs on the box's tween alone, so the panel still closes when child 0 has no
    // image.
    engine::Ref<engine::Object> keep(panel);
    engine::tween::scale(panel->child(1), engine::Vec3(0, 0, 0), kHudSeconds)
        .ease(engine::Ease::InSine)
        .linkTo(this)
        .onComplete([keep] {
            if (keep) keep->setActive(false);
        });
}

}  // namespace home
