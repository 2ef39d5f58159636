/*
 * Asks for a row of random digits, compares what is keyed on the pad with it and, on a match, runs
 * the action named in `pendingActionString`. OpenFor stores the name and opens the panel;
 * OnClickNumbers builds `_checkString` in the same form CreateRandomNumbers gave `_validString`,
 * and CheckNowAction compares the two at the last digit. The verdict shows through delayed calls:
 * a match closes the panel, a miss brings a new question or, after enough misses, a pause. The
 * pause outlives closing and reopening the panel, and update ends it.
 */
#include "services/validate_scripts_train_scene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "services/in_app_review_popup.h"
#include "services/outside_addresses.h"
#include "shell/event_log.h"
#include "shell/input_manager.h"
#include "shell/main_screen.h"
#include "shell/sound_manager.h"

ENGINE_REGISTER_COMPONENT(ValidateScriptsTrainScene);

namespace {

// A function-local static exists from its first use, so actions can be registered before there is
// a gate. No entry is removed here, so a callback must cope with its captured objects being gone.
std::map<std::string, std::function<void()>>& localActions() {
    static std::map<std::string, std::function<void()>> all;
    return all;
}

// Seconds between the last digit and the verdict's visible effect. One more key within that time
// closes the panel.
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

// A later registration under the same name replaces the earlier one. RunAction tests the built-in
// names first, so an action registered under one of those never runs.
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
    // Restor empties `_validString` and the display, so it has to come before the new question or
    // the countdown. A pause still running is shown again, not cleared, so reopening does not
    // shorten it.
    Restor();
    if (paused_)
        showPause();
    else
        CreateRandomNumbers();
    open_ = true;
    fitPanel();
    play(grownUpAnimator.get(), "open");
}

void ValidateScriptsTrainScene::CreateRandomNumbers() {
    _validString.clear();
    // Created once and kept: seeding it again for each question would repeat the same digits.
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
    if (paused_) return;  // no answers during a pause; the panel says how long it lasts
    _nthNum += 1;
    if (btnBackGO) btnBackGO->setActive(true);
    playSound("NumberClick");
    if (engine::AudioSource* wrong = _wrongSoundSource.get(); wrong && wrong->isPlaying())
        wrong->stop();

    // With numberOfDigit 3, keys 4, 0 and 7 make the user text "4 ", then "4 0 ", then "4 0 7";
    // `_checkString` grows likewise with commas. The last digit gets no separator, as in
    // `_validString`, so a plain string comparison is enough.
    _checkString += numbersArr[static_cast<size_t>(i)];
    std::string keyed = userText ? userText->text : std::string();
    keyed += std::to_string(i);
    if (_nthNum < numberOfDigit) {
        keyed += " ";
        _checkString += ",";
    }
    setText(userText.get(), keyed);
    // Both lists hold the texts as they stand after each key, so entry n - 1 is the state after n
    // keys; OnClickBack relies on this.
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
    wrongInARow_ = 0;
    pausesSoFar_ = 0;
    // Only a gate opened with "bye" runs an action; one opened with another word just closes after
    // a right answer.
    if (_actionPopUp == "bye") {
        ++passedCount;
        // The name is taken out before the action runs, so a name that the action itself sets is
        // not wiped afterwards.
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
    // With wrongAnswersBeforePause at 3, the third miss in a row starts a pause; a setting of zero
    // or less counts as 1.
    if (++wrongInARow_ >= std::max(1, wrongAnswersBeforePause))
        startPause();
    else
        CreateRandomNumbers();
}

void ValidateScriptsTrainScene::startPause() {
    // The length doubles with each pause since the last right answer: with pauseSeconds 30 and
    // longestPauseSeconds 300 it runs 30, 60, 120, 240, 300. Negative settings count as zero, and
    // the capped exponent keeps the power finite.
    const double seconds =
        std::min<double>(std::max(0.0f, longestPauseSeconds),
                         std::max(0.0f, pauseSeconds) * std::pow(2.0, std::min(pausesSoFar_, 30)));
    ++pausesSoFar_;
    wrongInARow_ = 0;
    paused_ = true;
    pauseEnds_ = engine::gameTime().unscaledTime() + seconds;
    shownSeconds_ = -1;
    engine::logLine("ValidateScriptsTrainScene: too many wrong answers; no answers for " +
                    std::to_string(static_cast<int>(std::ceil(seconds))) + " s");
    showPause();
}

// The seconds left, counted down once a second.
void ValidateScriptsTrainScene::showPause() {
    // Rounded up, so 2.3 seconds left shows as 3.
    const int left =
        std::max(0, static_cast<int>(std::ceil(pauseEnds_ - engine::gameTime().unscaledTime())));
    // The empty-text test matters after closing: Restor clears the display while `shownSeconds_`
    // keeps its value, and reopening within the same second would otherwise show no countdown.
    if (left == shownSeconds_ && displayText && !displayText->text.empty()) return;
    shownSeconds_ = left;
    std::string text = pauseText;
    if (auto at = text.find("{s}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(left));
    setText(displayText.get(), text);
}

// Grows the panel until a key reaches its smallest physical height, but fitting the screen wins
// and may shrink it below 1. Take an area of 1000 by 600, a panel of 800 by 500 and canvas scale
// 1: fit is min(970/800, 582/500) = 1.164. A key 50 high that must be 10 mm at 254 dpi needs 100
// pixels, so wanted is 2 and the result is 1.164. Without a usable dpi or key height, wanted stays
// 1.
float ValidateScriptsTrainScene::PanelScaleFor(engine::Vec2 area, float dpi,
                                               float canvasScale) const {
    constexpr float kMargin = 0.97f;  // of the screen area the panel may take
    if (canvasScale <= 0 || panelSize.x <= 0 || panelSize.y <= 0) return 1;
    const float fit = std::min(area.x * kMargin / (panelSize.x * canvasScale),
                               area.y * kMargin / (panelSize.y * canvasScale));
    float wanted = 1;
    if (keyHeight > 0 && dpi > 0)
        wanted = std::max(1.0f, smallestKeyMillimetres / 25.4f * dpi / (keyHeight * canvasScale));
    return std::min(wanted, fit);
}

void ValidateScriptsTrainScene::fitPanel() {
    engine::Object* fit = panelFit.get();
    if (!fit) return;
    engine::Canvas* canvas = engine::ui::canvasOf(*fit);
    const engine::Rect area = engine::ui::canvasArea();
    const float s = PanelScaleFor({area.w, area.h}, engine::Screen::dpi(),
                                  canvas ? canvas->scaleFactor() : 1.0f);
    fit->setLocalScale({s, s, 1});
}

void ValidateScriptsTrainScene::update() {
    if (open_) fitPanel();  // the window may have changed size since the last frame
    if (!paused_) return;
    if (engine::gameTime().unscaledTime() < pauseEnds_) {
        if (open_) showPause();
        return;
    }
    // Reached with the panel closed too, so a pause also runs out in the background.
    paused_ = false;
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
    // Android rates on its store listing, iOS on its write-a-review page; any other platform on
    // its own review page or, without one, its store page. Where there is none, the grown-up who
    // just passed the gate is told so rather than left with nothing happening.
    auto rate = [&] {
        std::string a;
        if (platform == engine::kPlatformAndroid)
            a = addresses.storePageFor(engine::kPlatformAndroid);
        else if (platform == engine::kPlatformIos)
            a = addresses.reviewPageFor(engine::kPlatformIos);
        else
            a = addresses.reviewPageFor(platform).empty() ? addresses.storePageFor(platform)
                                                          : addresses.reviewPageFor(platform);
        if (a.empty())
            device.showNotice("There is no store page to rate Wagonwise on this device.");
        else
            device.openURL(a);
    };
    // Opens the same page as kRateFromPopUp and differs only in bookkeeping: this one logs an
    // event, the other stores the flag.
    if (action == kRate) {
        EventLog::Instance()->LogEventWith("rateus_clicked", "user_actions", "rateus");
        rate();
    } else if (action == kRateFromPopUp) {
        rate();
        // Only now, past the gate, has the grown-up chosen to rate: the offer stops for good.
        engine::platform().settings().setInt(InAppReviewPopUp::RATEUSFLAG, 1);
    } else if (action == kShare) {
        const std::string text = std::string(kShareTextBefore) + addresses.shareAndroidLink +
                                 kShareTextBetween + addresses.shareIosLink;
        if (!device.share(kShareSubject, text, addresses.sharePicture))
            engine::logLine("ValidateScriptsTrainScene: the share picture is not attached on " +
                            platform);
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

// Goes back one key by loading an earlier snapshot. After keys 4 and 0, `_nthNum` drops from 2 to
// 1, entry 0 brings back "4 " with its matching `_checkString`, and the newest entry is popped, so
// the lists again hold one entry per key.
void ValidateScriptsTrainScene::OnClickBack() {
    if (paused_) return;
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

// Leaves `paused_`, `wrongInARow_` and `pausesSoFar_` alone, so closing the panel does not buy
// fresh attempts. It can run twice for one opening: by an extra key, then by LateCall_Close.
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

// A null text is skipped, so callers need no test for a field that is not set; play does the same
// for animators.
void ValidateScriptsTrainScene::setText(engine::Text* t, const std::string& value) {
    if (t) t->text = value;
}

void ValidateScriptsTrainScene::play(engine::StateAnimator* animator, const std::string& state) {
    if (animator) animator->play(state);
}
