// The parent gate: the challenge and the keyed line, each action behind a correct answer (per
// platform), wrong answers, erasing, a key after the last digit, and a gate opened for closing
// only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_host.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/platform/headless_device.h"
#include "engine/platform/platform.h"
#include "engine/platform/random.h"
#include "engine/ui/canvas.h"
#include "services/gate_fixture.h"
#include "services/validate_scripts_train_scene.h"
#include "shell/event_log.h"
#include "shell/input_manager.h"
#include "shell/shell_fixture.h"
#include "support/real_content.h"

namespace {

using gatetest::answerOf;
using gatetest::key;

// Fixture for the gate tests: it swaps in the real content and a headless device, stages the
// scene, makes one gate and gives it a frame. Tests then open the gate, key digits through it and
// read the outcome back from the trace, the gate's own fields and the erase key.
struct ParentGateTest : ShellTest {
    TraceCapture trace;
    // Read while the members are initialised, before the constructor body changes the content
    // root, so the destructor can put the earlier root back for the tests that follow.
    std::string savedRoot = engine::contentRoot();
    gatetest::Gate g;

    // Order matters: the content root and the device are in place before the stage and the gate
    // are made, so both are created under the chosen platform name. The default arguments let the
    // TEST_F tests use it as a plain desktop fixture.
    explicit ParentGateTest(std::string platform = "desktop", bool offline = false) {
        engine::setContentRoot(realContent());
        engine::PlatformServices services;
        engine::HeadlessDeviceOptions options;
        options.platform = platform;
        options.offline = offline;
        services.device = std::make_unique<engine::HeadlessDevice>(options);
        engine::installPlatform(std::move(services));
        stage();
        EventLog::Instance()->enableAnalytics = true;
        g = gatetest::makeGate();
        frame();
    }
    ~ParentGateTest() override { engine::setContentRoot(savedRoot); }

    ValidateScriptsTrainScene& gate() { return *g.gate; }
    std::string typed() { return gate().userText->text; }
    // Gathers addresses and share sheets into one list, so a test can check that nothing at all
    // was opened. Addresses come first and shares after them, whatever order they happened in.
    std::vector<TracedLine> opened() {
        auto urls = trace.starting("url ");
        auto shares = trace.starting("share ");
        urls.insert(urls.end(), shares.begin(), shares.end());
        return urls;
    }
    // Keys the right digits in another order (or another digit when all are the same).
    std::vector<int> wrongAnswer() {
        std::vector<int> d = answerOf(gate());
        std::reverse(d.begin(), d.end());
        // A challenge that reads the same both ways, such as 4 7 4, survives the reversal, so its
        // first digit is raised by one to give 5 7 4. The modulo turns 9 into 0, which keeps it a
        // digit that can be keyed.
        if (d == answerOf(gate())) d[0] = (d[0] + 1) % 10;
        return d;
    }
};

TEST_F(ParentGateTest, TheChallengeIsThreeUpperCaseWordsAndTheKeyedLineThreeDigits) {
    gate().OpenFor(ValidateScriptsTrainScene::kTerms);
    const std::string shown = gate().displayText->text;
    // Three words need exactly two commas between them, and the loop below allows no spaces or
    // other signs, so the text must have the form WORD,WORD,WORD.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ','), 2) << shown;
    for (char c : shown) EXPECT_TRUE(c == ',' || (c >= 'A' && c <= 'Z')) << shown;
    EXPECT_EQ(answerOf(gate()).size(), 3u);
    gate().OnClickNumbers(1);
    gate().OnClickNumbers(2);
    // Each keyed digit is shown with a space after it. Two digits leave the answer incomplete, so
    // no check of the answer is due yet.
    EXPECT_EQ(typed(), "1 2 ");
    EXPECT_TRUE(g.erase->activeSelf());
}

TEST_F(ParentGateTest, ChallengesComeFromTheRunsSeedAndMayRepeatADigit) {
    std::vector<std::string> seen;
    bool repeated = false;
    for (int i = 0; i < 40; ++i) {
        gate().OpenNow("bye");
        auto d = answerOf(gate());
        // Comparing all three pairs catches repeats that are not next to each other, such as 5 2
        // 5. If digits are drawn evenly from ten, 28 challenges in 100 repeat one, so forty rounds
        // are ample.
        repeated = repeated || d[0] == d[1] || d[1] == d[2] || d[0] == d[2];
        seen.push_back(gate()._validString);
    }
    EXPECT_TRUE(repeated);
    // A new world with the same seed asks the same questions.
    world.reset();
    world = std::make_unique<engine::World>();
    installBuilder();
    stage();
    gatetest::Gate fresh = gatetest::makeGate();
    frame();
    fresh.gate->OpenNow("bye");
    EXPECT_EQ(fresh.gate->_validString, seen[0]);
}

struct ActionCase {
    const char* platform;
    const char* action;
    const char* line;  // the trace line of the opened address or share sheet; "" for none
};

// The test framework sets the parameter before it constructs the fixture, so GetParam can already
// choose the platform here.
struct ParentGateAction : ParentGateTest, ::testing::WithParamInterface<ActionCase> {
    ParentGateAction() : ParentGateTest(GetParam().platform) {}
};

TEST_P(ParentGateAction, ACorrectAnswerRunsTheActionAtOnceAndClosesAfterAFifthOfASecond) {
    gate().OpenFor(GetParam().action);
    // Opening the gate must not run the action by itself; that takes the answer keyed next.
    EXPECT_TRUE(opened().empty());
    key(gate(), answerOf(gate()));
    auto lines = opened();
    if (std::string(GetParam().line).empty()) {
        EXPECT_TRUE(lines.empty());
    } else {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].line, GetParam().line);
    }
    EXPECT_EQ(gate().passedCount, 1);
    // Still open right after the answer, because closing comes a fifth of a second later; 0.25
    // seconds is just past that.
    EXPECT_TRUE(gate().isOpen());
    run(0.25);
    EXPECT_FALSE(gate().isOpen());
    // The action is used up: opening again and passing runs nothing more.
    gate().OpenNow("bye");
    key(gate(), answerOf(gate()));
    EXPECT_EQ(opened().size(), lines.size());
}

// ActionCase holds only the pointer from c_str(), so this string has to live, unchanged, until the
// last test has run. Namespace scope gives it that life.
const std::string kShare =
    "share subject=\"ShareLink.\" text=\"download this app it's too good,/n "
    "playstore:https://wagonwise.example/store/android /n app "
    "store:https://wagonwise.example/store/ios\"";

INSTANTIATE_TEST_SUITE_P(
    Actions, ParentGateAction,
    ::testing::Values(
        ActionCase{"android", "BTNRATE", "url \"https://wagonwise.example/store/android\""},
        ActionCase{"ios", "BTNRATE", "url \"https://wagonwise.example/store/ios/write-review\""},
        ActionCase{"desktop", "BTNRATE", "url \"https://wagonwise.example/\""},
        ActionCase{"desktop", "BTNSHARE", kShare.c_str()},
        ActionCase{"desktop", "PRIVACYPOLICY", "url \"https://wagonwise.example/privacy\""},
        ActionCase{"android", "TERMS", "url \"https://wagonwise.example/terms\""},
        ActionCase{"desktop", "UPDATE", "url \"https://wagonwise.example/\""},
        ActionCase{"ios", "UPDATE", "url \"https://wagonwise.example/store/ios\""},
        ActionCase{"desktop", "NOSUCH", ""}),
    [](const auto& info) { return std::string(info.param.platform) + "_" + info.param.action; });

// The share picture goes with the message where the share sheet takes one; the desktop has no
// share sheet, and the grown-up is told where the message and the picture are.
TEST(ParentGateShareTest, ThePictureIsAttachedWhereThePlatformCanAndTheDesktopSaysWhereItIs) {
    struct Case {
        const char* platform;
        const char* said;  // part of the trace line that answers the grown-up
    };
    const Case cases[] = {
        {"android",
         "log \"device: the share picture is attached: "
         "https://wagonwise.example/share/wagonwise.png\""},
        {"desktop", "notice \"This computer has no share menu: the message is copied"},
    };
    struct Gate : ParentGateTest {
        using ParentGateTest::ParentGateTest;
        void TestBody() override {}
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        Gate t(c.platform);
        t.gate().OpenFor(ValidateScriptsTrainScene::kShare);
        key(t.gate(), answerOf(t.gate()));
        bool said = false;
        for (auto& l : t.trace.lines) said |= l.line.find(c.said) != std::string::npos;
        EXPECT_TRUE(said);
    }
}

TEST_F(ParentGateTest, AWrongAnswerOpensNothingAndAsksAgainWithAShakeAndABuzz) {
    for (int vibration : {1, 0}) {
        engine::platform().settings().setInt("Vibratedevice", vibration);
        // The trace keeps lines from the earlier round, so the count is taken anew: the first
        // round expects one more buzz, the second, with the setting at 0, expects the same number
        // as before.
        const size_t buzzes = trace.starting("vibrate").size();
        gate().OpenFor(ValidateScriptsTrainScene::kPrivacy);
        key(gate(), wrongAnswer());
        EXPECT_TRUE(opened().empty());
        run(0.25);
        EXPECT_EQ(trace.starting("vibrate").size(), buzzes + size_t(vibration));
        EXPECT_TRUE(gate().isOpen());
        EXPECT_EQ(typed(), "");
        EXPECT_FALSE(g.erase->activeSelf());
        EXPECT_EQ(gate().passedCount, 0);
    }
}

TEST_F(ParentGateTest, ErasingStepsBackAndTheOnlyDigitHidesTheEraseKey) {
    gate().OpenNow("bye");
    gate().OnClickBack();  // nothing keyed: nothing changes
    EXPECT_EQ(typed(), "");
    EXPECT_FALSE(g.erase->activeSelf());
    gate().OnClickNumbers(4);
    gate().OnClickNumbers(7);
    gate().OnClickBack();
    EXPECT_EQ(typed(), "4 ");
    // The gate keeps the keyed answer as lower-case words, each with a comma. Erasing 7 must
    // therefore drop a whole word here while the visible line goes from "4 7 " to "4 ", or the two
    // would disagree.
    EXPECT_EQ(gate()._checkString, "four,");
    gate().OnClickBack();
    EXPECT_EQ(typed(), "");
    EXPECT_FALSE(g.erase->activeSelf());
    // After erasing, the right answer still passes.
    key(gate(), answerOf(gate()));
    EXPECT_EQ(gate().passedCount, 1);
}

TEST_F(ParentGateTest, AKeyAfterTheLastDigitClosesAndTheWrongStepStillFollows) {
    gate().OpenFor(ValidateScriptsTrainScene::kTerms);
    key(gate(), wrongAnswer());
    // This fourth key arrives before the delayed wrong-answer step has run, so it meets a full
    // line and closes the gate at once. The wait that follows lets the delayed step happen on a
    // closed gate.
    gate().OnClickNumbers(0);
    EXPECT_FALSE(gate().isOpen());
    run(0.25);
    EXPECT_FALSE(gate()._validString.empty()) << "the wrong-answer step asked a new question";
    EXPECT_TRUE(opened().empty());
}

TEST_F(ParentGateTest, OpenedForClosingOnlyACorrectAnswerRunsNoAction) {
    // The action is set by hand because the test needs one waiting while the gate is opened with
    // "close". The correct answer then has something it could run, and must leave it alone.
    gate().pendingActionString = ValidateScriptsTrainScene::kTerms;
    gate().OpenNow("close");
    key(gate(), answerOf(gate()));
    run(0.25);
    EXPECT_TRUE(opened().empty());
    EXPECT_FALSE(gate().isOpen());
    gate().OpenNow("back");  // no scene to go back to: nothing happens
    EXPECT_FALSE(gate().isOpen());
}

TEST_F(ParentGateTest, WrongAnswersInARowPauseTheGateLongerEachTimeAndARightAnswerEndsThat) {
    gate().OpenFor(ValidateScriptsTrainScene::kTerms);
    auto wrongThrice = [&] {
        for (int i = 0; i < 3; ++i) {
            key(gate(), wrongAnswer());
            run(0.25);
        }
    };
    wrongThrice();
    ASSERT_TRUE(gate().isPaused());
    EXPECT_EQ(gate().displayText->text, "Wait 30 s, then try again");
    // No key counts during the pause, not even the answer to the last question.
    gate().OnClickNumbers(4);
    EXPECT_EQ(typed(), "");
    // Closing and opening again neither ends the pause nor asks a question.
    gate().CloseNowPopUp();
    run(10);
    gate().OpenFor(ValidateScriptsTrainScene::kTerms);
    EXPECT_EQ(gate().displayText->text, "Wait 20 s, then try again");
    EXPECT_TRUE(gate()._validString.empty());
    run(20.1);
    EXPECT_FALSE(gate().isPaused());
    EXPECT_EQ(answerOf(gate()).size(), 3u) << "a new question after the pause";
    // The next run of wrong answers pauses twice as long.
    wrongThrice();
    EXPECT_EQ(gate().displayText->text, "Wait 60 s, then try again");
    run(60.1);
    // A right answer passes and starts the count afresh.
    key(gate(), wrongAnswer());
    run(0.25);
    key(gate(), answerOf(gate()));
    EXPECT_EQ(gate().passedCount, 1);
    run(0.25);
    gate().OpenFor(ValidateScriptsTrainScene::kTerms);
    wrongThrice();
    EXPECT_EQ(gate().displayText->text, "Wait 30 s, then try again");
    EXPECT_EQ(opened().size(), 1u);
}

// A child tapping at random, three taps a second for ten minutes: any key, the erase key, the close
// button, and the settings panel's buttons again whenever the gate is closed.
TEST_F(ParentGateTest, TenMinutesOfRandomTappingOpensNothing) {
    // The same finger on a gate that never pauses: it does get through, so the finger is one that
    // would find the answer, and what keeps the real gate shut is the pause.
    gatetest::Gate control = gatetest::makeGate();
    frame();
    control.gate->wrongAnswersBeforePause = 1 << 30;
    auto tapFor = [&](ValidateScriptsTrainScene& on, std::uint64_t seed) {
        engine::Random finger(seed, 77);
        const char* actions[] = {
            ValidateScriptsTrainScene::kRate, ValidateScriptsTrainScene::kShare,
            ValidateScriptsTrainScene::kPrivacy, ValidateScriptsTrainScene::kTerms};
        const double end = engine::gameTime().unscaledTime() + 600;
        while (engine::gameTime().unscaledTime() < end) {
            if (!on.isOpen()) {
                on.pendingActionString = actions[finger.range(0, 4)];
                on.OpenNow("bye");
            } else {
                const int k = finger.range(0, 12);
                if (k < 10)
                    on.OnClickNumbers(k);
                else if (k == 10)
                    on.OnClickBack();
                else
                    on.CloseNowPopUp();
            }
            frames(10, 1.0 / 30);
        }
        on.CloseNowPopUp();
    };
    const std::uint64_t seeds[] = {1, 2, 3};
    for (std::uint64_t seed : seeds) tapFor(*control.gate, seed);
    EXPECT_GT(control.gate->passedCount, 0) << "the finger never found an answer";
    const size_t openedByControl = opened().size();
    for (std::uint64_t seed : seeds) {
        tapFor(gate(), seed);
        EXPECT_EQ(gate().passedCount, 0) << "seed " << seed;
    }
    EXPECT_EQ(opened().size(), openedByControl);
}

}  // namespace

namespace {

// The real gate on the screens it must serve: every key and the erase and close keys at least
// about 9 mm and apart from each other, and the panel inside the screen area.
TEST(ParentGateLayoutTest, KeysStayApartAFingerWideAndThePanelOnTheScreen) {
    struct Case {
        int width, height;
        float dpi;
    };
    const Case cases[] = {{1920, 1080, 160},
                          {2732, 2048, 264},
                          {2400, 1080, 400},
                          {3840, 1080, 160},
                          {1080, 2400, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        app::Options o;
        o.headless = true;
        o.contentDir = realContent();
        o.screenWidth = c.width;
        o.screenHeight = c.height;
        o.dpi = c.dpi;
        std::string why;
        auto host = app::AppHost::create(o, &why);
        ASSERT_TRUE(host) << why;
        host->start();
        for (int i = 0; i < 600 && !ValidateScriptsTrainScene::instance; ++i) host->step();
        ASSERT_TRUE(ValidateScriptsTrainScene::instance);
        ValidateScriptsTrainScene::OpenFor(ValidateScriptsTrainScene::kTerms);
        ValidateScriptsTrainScene::instance->OnClickNumbers(1);  // the erase key shows
        for (int i = 0; i < 30; ++i) host->step();
        std::vector<std::pair<std::string, engine::Rect>> keys;
        for (const char* name :
             {"GateKey0", "GateKey1", "GateKey2", "GateKey3", "GateKey4", "GateKey5", "GateKey6",
              "GateKey7", "GateKey8", "GateKey9", "GateErase", "GateClose"}) {
            engine::Object* key = engine::world().find(name);
            ASSERT_NE(key, nullptr) << name;
            keys.emplace_back(name, engine::ui::screenRect(*key));
        }
        const float minimum = 8.4f / 25.4f * c.dpi;  // about 9 mm, less a rounding allowance
        for (size_t i = 0; i < keys.size(); ++i) {
            const engine::Rect& a = keys[i].second;
            EXPECT_GE(std::min(a.w, a.h), minimum) << keys[i].first;
            for (size_t j = i + 1; j < keys.size(); ++j) {
                const engine::Rect& b = keys[j].second;
                const bool apart = a.x + a.w <= b.x + 0.5f || b.x + b.w <= a.x + 0.5f ||
                                   a.y + a.h <= b.y + 0.5f || b.y + b.h <= a.y + 0.5f;
                EXPECT_TRUE(apart) << keys[i].first << " and " << keys[j].first;
            }
        }
        const engine::Rect panel = engine::ui::screenRect(*engine::world().find("Panel"));
        EXPECT_GE(panel.x, 0);
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.x + panel.w, c.width);
        EXPECT_LE(panel.y + panel.h, c.height);
    }
}

}  // namespace
