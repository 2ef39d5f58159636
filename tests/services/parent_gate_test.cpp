// The parent gate: the challenge and the keyed line, each action behind a correct answer (per
// platform), wrong answers, erasing, a key after the last digit, and a gate opened for closing
// only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/paths.h"
#include "engine/platform/headless_device.h"
#include "engine/platform/platform.h"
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

// The lambda names each case by platform and action, for example android_BTNRATE. Names within a
// suite must differ, so a platform and action pair may appear once.
INSTANTIATE_TEST_SUITE_P(
    Actions, ParentGateAction,
    ::testing::Values(
        ActionCase{"android", "BTNRATE", "url \"https://wagonwise.example/store/android\""},
        ActionCase{"ios", "BTNRATE", "url \"https://wagonwise.example/store/ios/write-review\""},
        ActionCase{"desktop", "BTNRATE", ""}, ActionCase{"desktop", "BTNSHARE", kShare.c_str()},
        ActionCase{"desktop", "PRIVACYPOLICY", "url \"https://wagonwise.example/privacy\""},
        ActionCase{"android", "TERMS", "url \"https://wagonwise.example/terms\""},
        ActionCase{"desktop", "UPDATE", "url \"https://wagonwise.example/\""},
        ActionCase{"ios", "UPDATE", "url \"https://wagonwise.example/store/ios\""},
        ActionCase{"desktop", "NOSUCH", ""}),
    [](const auto& info) { return std::string(info.param.platform) + "_" + info.param.action; });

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

}  // namespace
