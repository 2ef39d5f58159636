#include "services/validate_scripts_train_scene.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "services/outside_addresses.h"
#include "shell/event_log.h"
#include "shell/input_manager.h"
#include "shell/main_screen.h"
#include "shell/sound_manager.h"

ENGINE_REGISTER_COMPONENT(ValidateScriptsTrainScene);

namespace {

std::map<std::string, std::function<void()>>& localActions() {
    static std::map<std::string, std::function<void()>> all;
    return all;
}

constexpr double kVerdictDelay = 0.2;
// The gate's own stream of the run's seed: its questions do not move when some other part of the
// app draws more or fewer numbers, so a script with a fixed seed can keep its answers.
constexpr std::uint64_t kChallengeStream = 0x9a7e5eedc0ffee01ULL;
// The share message: its subject and its text around the two store links. "/n" is written as
// those two characters, not as a line break.
constexpr const char* kShareSubject = "ShareLink.";
constexpr const char* kShareTextBefore = "download this app it's too good,/n playstore:";
constexpr const char* kShareTextBetween = " /n app store:";

void playSound(const std::string& name) {
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(name);
}

void setInput(bool open) {
    if (InputManager* gate = InputManager::instance.get()) gate->isCanInput(open);
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

void ValidateScriptsTrainScene::start() {
    if (!instance) instance = this;
    if (btnBackGO) btnBackGO->setActive(false);
    testAction.push_back([this] { CloseNowPopUp(); });
    CreateRandomNumbers();
    engine::Ref<ValidateScriptsTrainScene> self(this);
    if (engine::Button* close = closeButton.get())
        closeListener_ = close->addListener([self] {
            if (self) self->CloseNowPopUp();
        });
}

void ValidateScriptsTrainScene::onDestroy() {
    if (engine::Button* close = closeButton.get()) close->removeListener(closeListener_);
}

void ValidateScriptsTrainScene::RegisterAction(const std::string& action,
                                               std::function<void()> run) {
    localActions()[action] = std::move(run);
}

void ValidateScriptsTrainScene::OpenFor(const std::string& action) {
    ValidateScriptsTrainScene* gate = instance.get();
    if (!gate) {
        engine::logLine("ValidateScriptsTrainScene: no parent gate in the loaded scenes; " +
                        action + " is not run");
        return;
    }
    gate->pendingActionString = action;
    gate->OpenNow("bye");
}

void ValidateScriptsTrainScene::OpenNow(std::string s) {
    if (s == "back") {
        // The old path to a scene "MainScreen", which the app does not have: the home screen is
        // never unloaded, so there is nothing to go back to.
        engine::logLine(
            "ValidateScriptsTrainScene: OpenNow(\"back\"): there is no scene "
            "\"MainScreen\" to load; nothing done");
        return;
    }
    _actionPopUp = s;
    Restor();
    CreateRandomNumbers();
    open_ = true;
    play(grownUpAnimator.get(), "open");
}

void ValidateScriptsTrainScene::CreateRandomNumbers() {
    _validString.clear();
    if (!random_) random_.emplace(engine::platform().random().seed(), kChallengeStream);
    engine::Random& random = *random_;
    for (int k = 1; k <= numberOfDigit; ++k) {
        _validString += numbersArr[static_cast<size_t>(random.range(0, 10))];
        if (k < numberOfDigit) _validString += ",";
    }
    setText(displayText.get(), upper(_validString));
}

void ValidateScriptsTrainScene::OnClickNumbers(int i) {
    if (i < 0 || i > 9) {
        engine::logLine("ValidateScriptsTrainScene: no pad key " + std::to_string(i));
        return;
    }
    _nthNum += 1;
    if (btnBackGO) btnBackGO->setActive(true);
    playSound("NumberClick");
    if (engine::AudioSource* wrong = _wrongSoundSource.get(); wrong && wrong->isPlaying())
        wrong->stop();

    _checkString += numbersArr[static_cast<size_t>(i)];
    std::string keyed = userText ? userText->text : std::string();
    keyed += std::to_string(i);
    if (_nthNum < numberOfDigit) {
        keyed += " ";
        _checkString += ",";
    }
    setText(userText.get(), keyed);
    backList.push_back(_checkString);
    backUserTxtList.push_back(keyed);

    if (_nthNum == numberOfDigit)
        CheckNowAction();
    else if (_nthNum > numberOfDigit)
        CloseNowPopUp();
}

void ValidateScriptsTrainScene::CheckNowAction() {
    if (_checkString != _validString) {
        invoke("LateCall_Restore", kVerdictDelay);
        return;
    }
    if (_actionPopUp == "bye") {
        ++passedCount;
        std::string action = std::exchange(pendingActionString, std::string());
        RunAction(action);
    }
    invoke("LateCall_Close", kVerdictDelay);
}

void ValidateScriptsTrainScene::LateCall_Restore() {
    // A gate closed in the meantime (a key after the last digit) stays closed: the shake would
    // cut its closing short and leave the panel on screen.
    if (open_) play(grownUpAnimator.get(), "Wrong");
    if (MainScreen::IsVibrate()) engine::platform().device().vibrate();
    if (engine::AudioSource* wrong = _wrongSoundSource.get()) wrong->play();
    Restor();
    CreateRandomNumbers();
}

void ValidateScriptsTrainScene::LateCall_Close() {
    CloseNowPopUp();
}

void ValidateScriptsTrainScene::RunAction(const std::string& action) {
    const OutsideAddresses& addresses = OutsideAddresses::get();
    engine::Device& device = engine::platform().device();
    const std::string platform = device.platformName();
    auto rateAddress = [&]() -> std::string {
        if (platform == engine::kPlatformAndroid)
            return addresses.storePageFor(engine::kPlatformAndroid);
        if (platform == engine::kPlatformIos) return addresses.reviewPageFor(engine::kPlatformIos);
        return {};  // no store to rate in on other platforms
    };
    if (action == kRate) {
        EventLog::Instance()->LogEventWith("rateus_clicked", "user_actions", "rateus");
        if (std::string a = rateAddress(); !a.empty()) device.openURL(a);
    } else if (action == kRateFromPopUp) {
        if (std::string a = rateAddress(); !a.empty()) device.openURL(a);
    } else if (action == kShare) {
        device.share(kShareSubject, std::string(kShareTextBefore) + addresses.shareAndroidLink +
                                        kShareTextBetween + addresses.shareIosLink);
        setInput(true);
    } else if (action == kPrivacy) {
        device.openURL(addresses.privacyPage);
    } else if (action == kTerms) {
        device.openURL(addresses.termsPage);
    } else if (action == kUpdate) {
        device.openURL(addresses.storePageFor(platform));
    } else if (auto it = localActions().find(action); it != localActions().end()) {
        it->second();
    } else {
        engine::logLine("ValidateScriptsTrainScene: no action " + engine::jsonQuote(action) +
                        " to run after the gate");
    }
}

void ValidateScriptsTrainScene::OnClickBack() {
    if (_nthNum > 0) _nthNum -= 1;
    if (_nthNum == 0) {
        backList.clear();
        backUserTxtList.clear();
        _checkString.clear();
        setText(userText.get(), "");
        if (btnBackGO) btnBackGO->setActive(false);
        return;
    }
    const size_t at = static_cast<size_t>(_nthNum - 1);
    if (at < backList.size() && at < backUserTxtList.size()) {
        _checkString = backList[at];
        setText(userText.get(), backUserTxtList[at]);
    }
    if (!backList.empty()) backList.pop_back();
    if (!backUserTxtList.empty()) backUserTxtList.pop_back();
}

void ValidateScriptsTrainScene::Restor() {
    setText(displayText.get(), "");
    _validString.clear();
    _checkString.clear();
    setText(userText.get(), "");
    _nthNum = 0;
    backList.clear();
    backUserTxtList.clear();
    if (btnBackGO) btnBackGO->setActive(false);
}

void ValidateScriptsTrainScene::CloseNowPopUp() {
    setInput(true);
    Restor();
    open_ = false;
    play(grownUpAnimator.get(), "close");
}

void ValidateScriptsTrainScene::TryAgain() {
    playSound("PopUpClose");
    CloseNowPopUp();
    play(netNotAnimator.get(), "close");
}

void ValidateScriptsTrainScene::ErrorClose() {
    TryAgain();
}

void ValidateScriptsTrainScene::setText(engine::Text* t, const std::string& value) {
    if (t) t->text = value;
}

void ValidateScriptsTrainScene::play(engine::StateAnimator* animator, const std::string& state) {
    if (animator) animator->play(state);
}
