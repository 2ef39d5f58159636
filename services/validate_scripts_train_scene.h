// ValidateScriptsTrainScene: the parent gate. Everything that leaves the app for an outside page
// or hands content to another app (rating, sharing, the privacy policy, the terms of use, the
// store page of an "update" message) waits behind it: a few digits are written out as words
// ("SEVEN,TWO,NINE") and an adult keys them in on the pad. A child who cannot read the words
// cannot pass.
//
// Callers set `pendingActionString` and call OpenNow("bye"). A correct answer runs that action at
// once and closes the gate 0.2 s later; a wrong one shakes the panel ("Wrong"), vibrates when
// vibration is on, plays the wrong sound and asks a new question 0.2 s later, never saying which
// digit was wrong. The close button closes at any time and opens the input gate again.
//
// This component is the one place in the app that opens an outside address or the share sheet,
// and it does so only from a passed verdict in the mode "bye". The addresses come from
// content/settings.json (OutsideAddresses), never from the caller. `passedCount` counts the passed
// verdicts of this gate, so a check can tell that every opened address followed one.
//
// Guessing is slowed down: after `wrongAnswersBeforePause` wrong answers in a row the gate takes
// no key for a pause of real time (`pauseSeconds`, doubled at each further pause up to
// `longestPauseSeconds`), shows `pauseText` with the seconds left in place of "{s}" where the
// challenge was, and then asks a new question. Closing and opening the gate again does not end a
// pause or forget the count; a right answer does.
//
// The digits come from the run's seed (a stream of the gate's own), so a run with a fixed seed asks
// the same questions in the same order. The gate sits on an overlay canvas of its own in the home
// scene, so it also draws over a lesson (the rate pop-up's "Rate now" opens it there). Meets: the
// settings panel and the home screen's rate button (home), the rate pop-up and the push "update"
// action (callers), MainScreen (vibration), SoundManager, InputManager, EventLog, the device
// (addresses, share sheet, vibration).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/motion/state_animator.h"
#include "engine/platform/random.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

class ValidateScriptsTrainScene : public engine::Component {
    ENGINE_COMPONENT(ValidateScriptsTrainScene)
  public:
    // The actions a passed gate runs. The first four are the settings panel's; the rate pop-up's
    // "Rate now" and a push message's "update" use the last two.
    static constexpr const char* kRate = "BTNRATE";
    static constexpr const char* kShare = "BTNSHARE";
    static constexpr const char* kPrivacy = "PRIVACYPOLICY";
    static constexpr const char* kTerms = "TERMS";
    static constexpr const char* kRateFromPopUp = "RATEPOPUP";  // the store, no click event again
    static constexpr const char* kUpdate = "UPDATE";            // the app's store page
    // The grown-ups' corner (home), whose opening the home screen registers.
    static constexpr const char* kGrownUps = "GROWNUPS";

    // An action of a higher layer that stays inside the app (it opens no address and shares
    // nothing), run by a passed gate like the others. A later registration replaces an earlier.
    static void RegisterAction(const std::string& action, std::function<void()> run);

    static inline engine::Ref<ValidateScriptsTrainScene> instance;

    // ---- Authored ----
    engine::Ref<engine::Object> btnBackGO;  // the erase key
    int numberOfDigit = 3;
    engine::Ref<engine::Text> displayText;  // the challenge
    engine::Ref<engine::Text> userText;     // the digits keyed so far
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::StateAnimator> grownUpAnimator;  // "open", "close", "Wrong"
    engine::Ref<engine::StateAnimator> netNotAnimator;   // a no-internet panel: "close"
    engine::Ref<engine::AudioSource> _wrongSoundSource;
    int wrongAnswersBeforePause = 3;
    float pauseSeconds = 30;
    float longestPauseSeconds = 480;
    std::string pauseText = "Wait {s} s, then try again";
    // The panel's sizing: `panelFit` (the panel's holder, canvas units `panelSize`) is scaled so
    // that a key (`keyHeight` tall) is at least `smallestKeyMillimetres` on the screen, as far as
    // the panel then still fits the canvas's screen area; a panel too large for the screen (a very
    // wide or very tall one) is scaled down to fit.
    engine::Ref<engine::Object> panelFit;
    engine::Vec2 panelSize{1100, 800};
    float keyHeight = 150;
    float smallestKeyMillimetres = 9;

    // ---- Run-time state ----
    std::vector<std::function<void()>> testAction;  // holds the close handler; nothing calls it
    std::string pendingActionString;
    std::array<std::string, 10> numbersArr = {"zero", "one", "two",   "three", "four",
                                              "five", "six", "seven", "eight", "nine"};
    std::string _validString;
    std::string _checkString;
    int _nthNum = 0;
    std::string _actionPopUp;
    std::vector<std::string> backList;
    std::vector<std::string> backUserTxtList;
    int passedCount = 0;

    // "back" only runs the old scene-loading path; "bye" runs the pending action after a correct
    // answer; anything else only closes after one.
    void OpenNow(std::string s);
    void OnClickNumbers(int i);
    void OnClickBack();
    void CloseNowPopUp();
    void TryAgain();
    void ErrorClose();

    void Restor();
    void CreateRandomNumbers();
    void CheckNowAction();
    void LateCall_Close();
    void LateCall_Restore();

    // Sets the action and opens the gate in the mode "bye": what every caller does.
    static void OpenFor(const std::string& action);
    // Whether the gate panel is showing (opened and not closed since).
    bool isOpen() const { return open_; }
    // The scale `panelFit` gets on a screen area of `area` pixels at `dpi`, where the canvas
    // scales its units by `canvasScale`.
    float PanelScaleFor(engine::Vec2 area, float dpi, float canvasScale) const;
    // Whether the gate is in a pause after too many wrong answers.
    bool isPaused() const { return paused_; }

    void start() override;
    void update() override;
    void onDestroy() override;

    static void describe(engine::Schema<ValidateScriptsTrainScene>& s) {
        s.field("btnBackGO", &ValidateScriptsTrainScene::btnBackGO)
            .field("numberOfDigit", &ValidateScriptsTrainScene::numberOfDigit)
            .field("displayText", &ValidateScriptsTrainScene::displayText)
            .field("userText", &ValidateScriptsTrainScene::userText)
            .field("closeButton", &ValidateScriptsTrainScene::closeButton)
            .field("grownUpAnimator", &ValidateScriptsTrainScene::grownUpAnimator)
            .field("netNotAnimator", &ValidateScriptsTrainScene::netNotAnimator)
            .field("_wrongSoundSource", &ValidateScriptsTrainScene::_wrongSoundSource)
            .field("wrongAnswersBeforePause", &ValidateScriptsTrainScene::wrongAnswersBeforePause)
            .field("pauseSeconds", &ValidateScriptsTrainScene::pauseSeconds)
            .field("longestPauseSeconds", &ValidateScriptsTrainScene::longestPauseSeconds)
            .field("pauseText", &ValidateScriptsTrainScene::pauseText)
            .field("panelFit", &ValidateScriptsTrainScene::panelFit)
            .field("panelSize", &ValidateScriptsTrainScene::panelSize)
            .field("keyHeight", &ValidateScriptsTrainScene::keyHeight)
            .field("smallestKeyMillimetres", &ValidateScriptsTrainScene::smallestKeyMillimetres)
            .method("OpenNow", &ValidateScriptsTrainScene::OpenNow)
            .method("OnClickNumbers", &ValidateScriptsTrainScene::OnClickNumbers)
            .method("OnClickBack", &ValidateScriptsTrainScene::OnClickBack)
            .method("CloseNowPopUp", &ValidateScriptsTrainScene::CloseNowPopUp)
            .method("TryAgain", &ValidateScriptsTrainScene::TryAgain)
            .method("ErrorClose", &ValidateScriptsTrainScene::ErrorClose)
            .method("LateCall_Close", &ValidateScriptsTrainScene::LateCall_Close)
            .method("LateCall_Restore", &ValidateScriptsTrainScene::LateCall_Restore);
    }

  private:
    // Runs a passed gate's action.
    void RunAction(const std::string& action);
    void setText(engine::Text* t, const std::string& value);
    void play(engine::StateAnimator* animator, const std::string& state);
    void fitPanel();
    void startPause();
    void showPause();
    bool open_ = false;
    bool paused_ = false;
    double pauseEnds_ = 0;  // real time
    int wrongInARow_ = 0;
    int pausesSoFar_ = 0;
    int shownSeconds_ = -1;
    int closeListener_ = 0;
    std::optional<engine::Random> random_;
};
