// The headless runner in-process, against a tiny content folder of its own: exit codes and their
// messages, what the commands do through the real input path, the trace's format, determinism,
// the data folder, and where links and push messages go.
#include "app/runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_host.h"
#include "app/launch_options.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/schema.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/input.h"
#include "support/env_scope.h"

namespace fs = std::filesystem;

namespace {

// Logs what the runner should be able to see: the stored run count, a random draw, the date,
// keys and clicks; after 1 s it sends an analytics event and closes the input gate, which it
// opens again 1 s later.
class AppRunProbe : public engine::Component {
    ENGINE_COMPONENT(AppRunProbe)
  public:
    // The count is logged before it is raised, so the first run on a fresh data folder logs "runs
    // 0" and stores 1, and the next run on that folder logs "runs 1". The tests on data folders
    // read these lines, so the order of read, log and write matters.
    void start() override {
        auto& settings = engine::platform().settings();
        const int runs = settings.getInt("Runs");
        engine::logLine("runs " + std::to_string(runs));
        settings.setInt("Runs", runs + 1);
        // The range is wide so that two different seeds hardly ever give the same number; the
        // determinism test compares the draws of seeds 7 and 8.
        engine::logLine("draw " + std::to_string(engine::platform().random().range(0, 1000000)));
        engine::logLine("today " + engine::platform().calendar().todayString());
        // Methods are invoked by name, so the string has to be one that describe() registers
        // below. Ready runs at 1 s, which is why a script with a timeout of 0.5 s never sees the
        // event.
        invoke("Ready", 1.0);
    }
    void update() override {
        // A key-down counts once for each press and not for every frame the key is held, so one
        // "key Space" in a script gives one log line.
        if (engine::Input::getKeyDown(engine::Key::Space)) engine::logLine("space");
    }
    void Ready() {
        // Event and gate are nothing more than trace lines here, and the script conditions "event"
        // and "input-open" follow them. Both are written in the same call, so a script that waited
        // for test_ready finds the gate closed already.
        engine::trace("event test_ready type=\"t\" detail=\"d\"");
        engine::trace("gate closed");
        invoke("Open", 1.0);
    }
    void Open() { engine::trace("gate open"); }
    void Clicked() { engine::logLine("clicked"); }
    // Ready and Open are looked up here by invoke(), and Clicked by the onClick entry of the Play
    // button in kSplash. A method renamed here has to be renamed there as well.
    static void describe(engine::Schema<AppRunProbe>& s) {
        s.method("Ready", &AppRunProbe::Ready)
            .method("Open", &AppRunProbe::Open)
            .method("Clicked", &AppRunProbe::Clicked);
    }
};
ENGINE_REGISTER_COMPONENT(AppRunProbe);

// Logs where a drag began and ended, in screen pixels.
class AppDragProbe : public engine::Component {
    ENGINE_COMPONENT(AppDragProbe)
  public:
    // Only the drag events are asked for, so a press and release on Piece leaves no line in the
    // trace.
    unsigned pointerHandlers() const override {
        return engine::kBeginDrag | engine::kDrag | engine::kEndDrag;
    }
    // Rounds to the nearest pixel instead of cutting off, so a coordinate of 599.9999 left by
    // float arithmetic still prints as 600 and the tests can compare exact text.
    static std::string at(engine::Vec2 p) {
        return std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y)));
    }
    // Uses the point where the finger went down, not where it is now: a drag is only known as one
    // once the finger has moved, so the current position may already be away from the start the
    // tests expect.
    void onBeginDrag(engine::PointerEvent& e) override {
        engine::logLine("drag begin " + at(e.pressPosition));
    }
    void onEndDrag(engine::PointerEvent& e) override {
        engine::logLine("drag end " + at(e.position));
    }
    static void describe(engine::Schema<AppDragProbe>&) {}
};
ENGINE_REGISTER_COMPONENT(AppDragProbe);

// On an 800 x 600 screen: Play's centre is at (200, 300), Piece's at (600, 300); Far is off screen.
const char* kSplash = R"({"objects": [
  {"name": "Probe", "components": [{"type": "AppRunProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Play", "rect": {"pos": [-200, 0], "size": [200, 100]},
      "components": [{"type": "Image"},
                     {"type": "Button", "onClick": [{"target": "Probe", "method": "Clicked"}]}],
      "children": [{"name": "Label", "rect": {"size": [200, 100]},
                    "components": [{"type": "Text", "text": "Play now", "raycastTarget": false}]}]},
     {"name": "Piece", "tag": "Piece", "rect": {"pos": [200, 0], "size": [100, 100]},
      "components": [{"type": "Image"}, {"type": "AppDragProbe"}]},
     {"name": "Far", "rect": {"pos": [5000, 0], "size": [100, 100]},
      "components": [{"type": "Image"}]}
   ]}
]})";

// What one run leaves behind. The code starts at -1, a value no test expects, so a result that was
// never filled in cannot pass for a success.
struct RunResult {
    int code = -1;
    std::vector<std::string> trace;
    std::vector<std::string> errors;
    // Looks for a part of a line, so callers can leave out the time stamp. It also means that a
    // bare "runs 1" would be found in "runs 10"; the tests include the closing quote where that
    // matters.
    bool has(const std::string& line) const {
        for (auto& l : trace)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    // Joins the error lines into one text, both to explain a failed check and to be searched by
    // tests that expect an error.
    std::string errorText() const {
        std::string all;
        for (auto& e : errors) all += e + "\n";
        return all;
    }
};

// Creates a new, empty folder with a unique name under the system's temporary folder. The caller
// has to remove it.
fs::path makeTempFolder(const char* what) {
    std::string pattern =
        (fs::temp_directory_path() / (std::string("wagonwise-test-") + what + "-XXXXXX")).string();
    // mkdtemp writes the final name over the six X's in place, so it needs a writable buffer, and
    // the pattern holds the real path once the call is done.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// One content folder serves the whole suite: it is made before the first test and removed after
// the last. A test that puts something into it has to take it out again, as the last test does
// with its data folder.
class RunnerTest : public ::testing::Test {
  protected:
    static inline fs::path content;

    static void SetUpTestSuite() {
        content = makeTempFolder("content");
        fs::create_directories(content / "scenes");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a run can read it. The file name is the name of the scene that each
        // run loads first.
        std::ofstream(content / "scenes" / "SplashScreen.json") << kSplash;
    }
    static void TearDownTestSuite() { fs::remove_all(content); }

    // Runs a script given as text through the real command line parser and the headless runner.
    // "test.wws" is only a name: the text is handed over directly, so no such file has to exist,
    // but the name turns up in parse errors such as "test.wws:2:". Extra options go after the
    // standard ones.
    static RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",     "--script", "test.wws", "--content",
                                         content.string(), "--screen", "800x600"};
        args.insert(args.end(), extra.begin(), extra.end());
        app::CommandLine cl = app::parseCommandLine(args);
        EXPECT_EQ(cl.action, app::CommandLine::Action::Run) << cl.error;
        RunResult r;
        // Both callbacks write into r by reference, so r has to be declared before them and
        // outlive the call to runHeadless below.
        app::HeadlessOutput out{[&](const std::string& l) { r.trace.push_back(l); },
                                [&](const std::string& l) { r.errors.push_back(l); }};
        r.code = app::runHeadless(cl.options, script, "test.wws", out);
        return r;
    }
};

// Code 0 means that the script ran to its end, 1 that a command or condition failed while it ran,
// and 2 that it could not be parsed. A failing run stops at the first failure, hence exactly one
// error line.
TEST_F(RunnerTest, ExitCodesAndTheirMessages) {
    struct Case {
        const char* what;
        std::string script;
        int code;
        const char* error;  // a part of the one error line ("" : none)
    };
    const Case cases[] = {
        {"a script that runs to its end", "wait 0.5\n", 0, ""},
        {"the conditions that hold",
         "until scene-loaded SplashScreen\nexpect scene-active SplashScreen\nexpect object "
         "Canvas/Play\n"
         "expect no-object Nope\nexpect text Play \"Play now\"\nexpect object text=\"Play now\"\n"
         "expect object tag=Piece\nexpect object SplashScreen:Play@left0\nexpect input-open\n",
         0, ""},
        {"a missing object", "frames 1\n# comment\nexpect object Nope\n", 1,
         "fail 3: expect object Nope: no active object matches Nope"},
        {"an object that is there", "frames 1\nexpect no-object Play\n", 1,
         "fail 2: expect no-object Play: SplashScreen:Canvas/Play matches Play"},
        {"another active scene", "frames 1\nexpect scene-active Train_English\n", 1,
         "fail 2: expect scene-active Train_English: the active scene is SplashScreen"},
        {"a scene that is not loaded", "expect scene-loaded SplashScreen\n", 1,
         "fail 1: expect scene-loaded SplashScreen: scene SplashScreen is not loaded"},
        {"a text that reads otherwise", "frames 1\nexpect text Play Stop\n", 1,
         "fail 2: expect text Play Stop: Play reads \"Play now\""},
        {"an event not sent yet", "frames 1\nexpect event test_ready\n", 1,
         "no event test_ready has been sent"},
        {"an until that times out", "until event test_ready timeout 0.5\n", 1,
         "fail 1: until event test_ready: still not true after 0.5 s (no event test_ready has been "
         "sent)"},
        {"an event not sent, then sent",
         "expect no-event test_ready\nuntil event test_ready\n"
         "expect no-event test_ready\n",
         1, "fail 3: expect no-event test_ready: the event test_ready has been sent"},
        {"the gate closed with the event", "until event test_ready\nexpect input-open\n", 1,
         "fail 2: expect input-open: the input gate is closed"},
        {"a tap off screen", "frames 1\ntap Far\n", 1, "fail 2: tap: Far is off screen"},
        {"a tap on nothing", "frames 1\ntap Nope\n", 1,
         "fail 2: tap: no active object matches Nope"},
        {"an index past the matches", "frames 1\ntap Play@2\n", 1,
         "only 1 active object match Play@2"},
        {"a release without a press", "release\n", 1, "fail 1: release: no finger is down"},
        {"a tap while a finger is held", "frames 1\npress Play\ntap Play\n", 1,
         "fail 3: tap: the finger is still held"},
        {"text of an object without one", "frames 1\nprint text Far\n", 1,
         "Far has no text element"},
        {"a bad script runs nothing", "wait 1\nwait soon\n", 2,
         "test.wws:2: wait needs a number of seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run(c.script);
        EXPECT_EQ(r.code, c.code) << r.errorText();
        // An error is expected unless the string is empty, in which case its first character is
        // the terminating zero.
        if (*c.error) {
            // This has to be an ASSERT because the next line indexes the first error. It also ends
            // the whole test, so the remaining cases are not tried after such a failure.
            ASSERT_EQ(r.errors.size(), 1u) << r.errorText();
            EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
        } else {
            EXPECT_TRUE(r.errors.empty()) << r.errorText();
        }
        // The first line of that script, "wait 1", is good, yet nothing may be traced: the whole
        // script is parsed before any of it runs.
        if (c.code == 2) {
            EXPECT_TRUE(r.trace.empty());
        }
    }
}

// The options are filled in by hand because run() always names the folder that exists. The exit
// code is the one a script that does not parse gets: in both cases nothing could be started.
TEST_F(RunnerTest, AMissingContentFolderIsABadCommandLine) {
    app::Options o;
    o.headless = true;
    o.contentDir = content / "nowhere";
    std::vector<std::string> errors;
    int code = app::runHeadless(o, "wait 1\n", "test.wws",
                                {nullptr, [&](const std::string& l) { errors.push_back(l); }});
    EXPECT_EQ(code, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("does not exist"), std::string::npos) << errors[0];
}

TEST_F(RunnerTest, TouchesAndKeysGoThroughTheRealInputPath) {
    RunResult r =
        run("frames 1\n"
            "tap Play\n"
            "tap Label\n"  // the label is no raycast target: the button below gets it
            "key Space\n"
            "drag Piece to Play frames 4\n"
            "press Piece\n"
            "release\n"
            "swipe tag=Piece by -400 0 frames 8\n"
            "print text Play\n"
            "print text text=\"Play now\"\n");
    ASSERT_EQ(r.code, 0) << r.errorText();
    // Counts the lines that contain the text, not the occurrences; each comparison adds 0 or 1.
    auto count = [&](const std::string& s) {
        int n = 0;
        for (auto& l : r.trace) n += l.find(s) != std::string::npos;
        return n;
    };
    // The two taps and nothing else: the drag from Piece lets go over Play, but a button that was
    // not pressed there takes no click.
    EXPECT_EQ(count("log \"clicked\""), 2);
    EXPECT_EQ(count("log \"space\""), 1);
    EXPECT_EQ(count("log \"drag begin 600,300\""),
              2);  // the drag and the swipe; a press alone is no drag
    // The drag ends at Play's centre, and the swipe goes from 600 by -400 to x 200, the same
    // point. The probe only logs and never moves Piece, which is why both also begin at 600,300.
    EXPECT_EQ(count("log \"drag end 200,300\""), 2);
    // The first print names the button, whose text comes from its Label child; the second finds
    // the label by its text. Both read the same words.
    EXPECT_EQ(count(" text \"Play now\""), 2);
}

TEST_F(RunnerTest, ATraceGoesDownAtItsFirstPointAndUpAtItsLastAcrossTheObjectsRectangle) {
    // Piece covers x 550 to 650 and y 250 to 350 (screen pixels, y up): X runs from its left
    // edge, Y from its top edge.
    RunResult r =
        run("frames 1\n"
            "trace Piece along 0 0 1 1 frames 5\n"
            "trace Piece along 0.5 0.5 1 0.5 1 0 0 0 frames 3\n");
    ASSERT_EQ(r.code, 0) << r.errorText();
    // A share of 0 0 is the top left corner, x 550 + 0 * 100 and y 350 - 0 * 100, and 1 1 is the
    // bottom right one, 650,250. A y axis taken the wrong way round would swap 350 and 250.
    EXPECT_TRUE(r.has("log \"drag begin 550,350\"")) << r.errorText();
    EXPECT_TRUE(r.has("log \"drag end 650,250\""));
    // The second trace has four points: it starts in the middle, 600,300, passes 650,300 and
    // 650,350, and must end at the last one, 550,350, rather than at one on the way.
    EXPECT_TRUE(r.has("log \"drag begin 600,300\""));
    EXPECT_TRUE(r.has("log \"drag end 550,350\""));

    // Far's centre lies at x 400 + 5000 = 5400 on a screen 800 wide, so the finger has nowhere to
    // go down and the command fails.
    RunResult off = run("frames 1\ntrace Far along 0.5 0.5 0 0\n");
    EXPECT_EQ(off.code, 1);
    EXPECT_NE(off.errorText().find("trace: the first point on Far is off screen"),
              std::string::npos)
        << off.errorText();
}

TEST_F(RunnerTest, TheTraceIsStampedWithTheSimulatedTimeAndPrintsTheTree) {
    RunResult r = run("frames 1\nwait 0.5\nprint tree Play\nprint tree\n", {"--fps", "10"});
    ASSERT_EQ(r.code, 0) << r.errorText();
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace[0], "0.000 scene load SplashScreen single");
    // The frame clock: the first frame starts it at zero, then five frames of 0.1 s.
    EXPECT_TRUE(r.has("0.500 tree \"Play\" tag=\"Untagged\" rect=100,250,200,100"));
    // Collects every tree line, so the comparison below also catches lines that are extra, missing
    // or out of order, which has() could not.
    std::vector<std::string> tree;
    for (auto& l : r.trace)
        if (l.find(" tree ") != std::string::npos) tree.push_back(l);
    // The rectangles read left, bottom, width, height: Play's centre 200,300 less half its size of
    // 200 x 100 gives 100,250. Children are indented by two spaces per level, counted from the
    // object printed, so Play has no indent when printed alone and two spaces below Canvas. Probe
    // has no rectangle and prints zeros.
    const std::vector<std::string> expected = {
        // print tree Play
        "0.500 tree \"Play\" tag=\"Untagged\" rect=100,250,200,100",
        "0.500 tree   \"Label\" tag=\"Untagged\" rect=100,250,200,100 text=\"Play now\"",
        // print tree: every loaded scene; Far is active, merely off screen
        "0.500 tree scene \"SplashScreen\"",
        "0.500 tree \"Probe\" tag=\"Untagged\" rect=0,0,0,0",
        "0.500 tree \"Canvas\" tag=\"Untagged\" rect=0,0,800,600",
        "0.500 tree   \"Play\" tag=\"Untagged\" rect=100,250,200,100",
        "0.500 tree     \"Label\" tag=\"Untagged\" rect=100,250,200,100 text=\"Play now\"",
        "0.500 tree   \"Piece\" tag=\"Piece\" rect=550,250,100,100",
        "0.500 tree   \"Far\" tag=\"Untagged\" rect=5350,250,100,100",
    };
    EXPECT_EQ(tree, expected);
}

TEST_F(RunnerTest, TheSameScriptSeedAndOptionsGiveTheSameTrace) {
    const std::string script =
        "until event test_ready\nuntil input-open\ntap Play\ndrag Piece to Play\nkey S\nprint "
        "tree\nwait 1\n";
    // The date is fixed along with the seed, since the probe logs it and the trace would otherwise
    // depend on the day the test runs.
    RunResult a = run(script, {"--seed", "7", "--today", "2024-02-29"});
    RunResult b = run(script, {"--seed", "7", "--today", "2024-02-29"});
    ASSERT_EQ(a.code, 0) << a.errorText();
    // Guards the comparison that follows: two empty traces would be equal too.
    EXPECT_GT(a.trace.size(), 10u);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_TRUE(a.has("log \"today 2024-02-29\""));

    // The seed reaches the random draws.
    RunResult c = run(script, {"--seed", "8", "--today", "2024-02-29"});
    ASSERT_EQ(c.code, 0) << c.errorText();
    // Returns the first draw line with its time stamp. The probe draws in start(), at the same
    // simulated time in both runs, so only the number can make the lines differ.
    auto draw = [](const RunResult& r) {
        for (auto& l : r.trace)
            if (l.find("log \"draw ") != std::string::npos) return l;
        return std::string();
    };
    // Without this check a run that logged no draw at all would count as different from one that
    // did.
    EXPECT_FALSE(draw(a).empty());
    EXPECT_NE(draw(a), draw(c));
}

TEST_F(RunnerTest, RunsOnOneDataFolderSeeEachOthersSettingsAndTemporaryFoldersGo) {
    const fs::path data = makeTempFolder("data");
    RunResult first = run("frames 2\n", {"--data-dir", data.string()});
    RunResult second = run("frames 2\n", {"--data-dir", data.string()});
    EXPECT_TRUE(first.has("log \"runs 0\""));
    // A stored setting shows up in the trace as a "pref" line with its new value.
    EXPECT_TRUE(first.has("pref Runs 1"));
    EXPECT_TRUE(second.has("log \"runs 1\""));
    fs::remove_all(data);

    // Without one, every run starts clean in a folder of its own that is gone afterwards.
    EXPECT_TRUE(run("frames 2\n").has("log \"runs 0\""));
    // The same run again: if the folder of the run before had been kept or shared, this one would
    // log "runs 1".
    EXPECT_TRUE(run("frames 2\n").has("log \"runs 0\""));
    app::Options o;
    o.headless = true;
    o.contentDir = content;
    std::string why;
    // The host is created directly because the folder can only be looked at while the host is
    // alive; after run() it is gone.
    auto host = app::AppHost::create(o, &why);
    ASSERT_TRUE(host) << why;
    // A copy, because the path is still needed after the host has been destroyed.
    const fs::path temp = host->dataDir();
    EXPECT_TRUE(host->dataDirIsTemporary());
    EXPECT_TRUE(fs::is_directory(temp));
    // The host, the launch options and the platform all have to name the same folder, or settings
    // and files would end up in different places.
    EXPECT_EQ(app::launchOptions().dataDir, temp);
    EXPECT_EQ(engine::platform().dataFolder(), temp);
    // Destroying the host is what removes the temporary folder.
    host.reset();
    EXPECT_FALSE(fs::exists(temp));
}

// Remembers what reached it, and what the launch options said at that moment.
struct RecordingSink : app::NotificationSink {
    // Points to a list owned by the test, so the list has to outlive the time the sink is
    // installed.
    std::vector<std::string>* seen;
    explicit RecordingSink(std::vector<std::string>* s) : seen(s) {}
    void linkActivated(const std::string& url) override {
        seen->push_back("link " + url + " launched by " + app::launchOptions().link.value_or("-"));
    }
    // The values are plain strings by now: the number 0 and the string "5" of the script's JSON
    // come out as category=0 and content=5.
    void pushReceived(const app::PushMessage& m) override {
        std::string line = "push";
        for (auto& [k, v] : m.data) line += " " + k + "=" + v;
        // at() needs the key to be there, so this sink only suits runs started with a --push that
        // has a category.
        line += " launch push " +
                app::launchOptions().pushData.value_or(app::PushData{}).at("category");
        seen->push_back(line);
    }
};

TEST_F(RunnerTest, LinksAndPushMessagesGoToTheSinkAndTheLaunchOnesToTheLaunchOptions) {
    const std::string script =
        "frames 1\nlink https://example.org/x?3:Apple\npush {\"category\": 0, \"content\": "
        "\"5\"}\n";
    const std::vector<std::string> launch = {"--link", "https://example.org/l?1:B", "--push",
                                             R"({"category":"words"})"};

    // The default sink hands them to the app's own services; this content's splash has no
    // handler listening, so they only note that.
    RunResult plain = run(script, launch);
    // A link or push message that nobody listens for is only noted in the trace; the run still
    // ends with code 0.
    ASSERT_EQ(plain.code, 0) << plain.errorText();
    EXPECT_TRUE(plain.has("deep link arrived with no link handler listening"));
    EXPECT_TRUE(plain.has("push message arrived with no push handler listening"));

    std::vector<std::string> seen;
    auto previous = app::setNotificationSink(std::make_unique<RecordingSink>(&seen));
    RunResult r = run(script, launch);
    // The old sink is put back before any ASSERT. A failed one returns from the test at once and
    // would leave a sink installed that points to the destroyed list.
    app::setNotificationSink(std::move(previous));
    ASSERT_EQ(r.code, 0) << r.errorText();
    // Exactly two entries: the link and push message given at launch are not delivered to the sink
    // but can be read from the launch options while the script's own ones arrive.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "link https://example.org/x?3:Apple launched by https://example.org/l?1:B",
                        "push category=0 content=5 launch push words"}));
    // The launch options last as long as the run.
    EXPECT_FALSE(app::launchOptions().link);
}

TEST_F(RunnerTest, MainAnswersHelpVersionBadLinesAndNoDisplayWithItsExitCodes) {
    EnvScope env;
    // A video driver that does not exist: no display can be opened (and SDL touches nothing else).
    env.set("SDL_VIDEODRIVER", "none");
    const std::string contentArg = content.string();
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // The first two rows end well without starting a run. The next three fail on the command line
    // or on reading the script, and only the last gets as far as opening a window.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--bogus"}, 2},
        {{"--headless"}, 2},
        {{"--headless", "--script", (content / "missing.wws").string()}, 2},
        {{"--content", contentArg, "--data-dir", (content / "data").string()},
         2},  // the window: no display
    };
    // From here on everything printed goes into the capture, so the exit codes are only collected
    // in the loop. They are checked after the capture has ended, when a failure message can reach
    // the console.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<int> codes;
    for (const Case& c : cases) {
        std::vector<std::string> args = {"wagonwise"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The pointers refer to the strings in args, so args has to be complete before they are
        // taken and must live until runMain returns.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        codes.push_back(app::runMain(int(argv.size()), argv.data()));
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(codes[i], cases[i].code) << i;
    EXPECT_NE(out.find("usage: wagonwise"), std::string::npos);
    EXPECT_NE(out.find("wagonwise "), std::string::npos);
    EXPECT_NE(err.find("unknown option --bogus"), std::string::npos) << err;
    EXPECT_NE(err.find("headless needs --script"), std::string::npos) << err;
    EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    // The content folder is shared by the suite, so the data folder named in the last case is
    // cleared away. Removing a folder that was never created is no error.
    fs::remove_all(content / "data");
}

}  // namespace
