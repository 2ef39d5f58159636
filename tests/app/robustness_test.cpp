// The app in a hostile environment: a data folder another app is using, temporary folders of
// killed runs, a first scene that cannot be built, screenshots that cannot be written, a script
// that is not a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_host.h"
#include "app/options.h"
#include "app/runner.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/platform.h"
#include "support/env_scope.h"

namespace fs = std::filesystem;

namespace {

// A small valid scene, one label on a canvas, which the fixture writes as the first scene.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [{"name": "Label", "rect": {"size": [200, 100]},
                 "components": [{"type": "Text", "text": "Hello"}]}]}
]})";

fs::path makeTempFolder(const char* what) {
    std::string pattern =
        (fs::temp_directory_path() / (std::string("wagonwise-hostile-") + what + "-XXXXXX"))
            .string();
    // mkdtemp creates the folder and replaces the six X's in place, so afterwards `pattern` holds
    // the real path.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

struct HeadlessRun {
    // Differs from the exit codes the tests expect (0 and 1), so a run that never set it cannot
    // pass for either.
    int code = -1;
    std::vector<std::string> trace, errors;
    bool traced(const std::string& part) const {
        for (auto& l : trace)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Only the last error line, or an empty text when there was none.
    std::string error() const { return errors.empty() ? "" : errors.back(); }
};

// Every test gets a new fixture, hence its own content and scratch folders. Both are members, so
// they exist before the constructor body writes the scene into one of them.
class RobustnessTest : public ::testing::Test {
  protected:
    fs::path content = makeTempFolder("content");
    fs::path scratch = makeTempFolder("scratch");
    RobustnessTest() {
        fs::create_directories(content / "scenes");
        std::ofstream(content / "scenes" / "SplashScreen.json") << kScene;
    }
    ~RobustnessTest() override {
        fs::remove_all(content);
        fs::remove_all(scratch);
    }
    // Runs script text in this process. No t.wws file is written: the name satisfies the command
    // line and labels the script, while the text goes straight to runHeadless(). `extra` is added
    // last, so an option repeated there overrides the one set here.
    HeadlessRun run(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",     "--script", "t.wws",  "--content",
                                         content.string(), "--screen", "320x240"};
        args.insert(args.end(), extra.begin(), extra.end());
        app::CommandLine cl = app::parseCommandLine(args);
        EXPECT_EQ(cl.action, app::CommandLine::Action::Run) << cl.error;
        HeadlessRun r;
        app::HeadlessOutput out{[&](const std::string& l) { r.trace.push_back(l); },
                                [&](const std::string& l) { r.errors.push_back(l); }};
        r.code = app::runHeadless(cl.options, script, "t.wws", out);
        return r;
    }
};

// Runs the app twice on one folder, first while this test holds the lock and then after letting it
// go.
TEST_F(RobustnessTest, ASecondAppOnADataFolderReadsItsSettingsAndKeepsNoChange) {
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << R"({"BgVolume": 1})";
    {
        // Held until the end of this block; the second run below relies on its release there.
        engine::DataFolderLock owner(data);  // the app that has the folder
        ASSERT_TRUE(owner.held());
        HeadlessRun r = run("frames 1\n", {"--data-dir", data.string()});
        EXPECT_EQ(r.code, 0) << r.error();
        EXPECT_TRUE(r.traced("another Wagonwise is using the data folder " + data.string() +
                             "; this run reads its settings but keeps no change"));
    }
    std::ifstream in(data / "settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares the text exactly, so even rewriting the same settings in another layout would fail.
    EXPECT_EQ(text, R"({"BgVolume": 1})") << "the owner's file is untouched";

    // The counterpart: with the lock released the message must be absent, which ties it to the
    // lock.
    HeadlessRun alone = run("frames 1\n", {"--data-dir", data.string()});
    EXPECT_FALSE(alone.traced("another Wagonwise"));
}

// --seed random asks a headless run for a fresh seed, and the trace says which, so the run can be
// repeated with --seed N.
TEST_F(RobustnessTest, SeedRandomDrawsAFreshSeedAndLogsIt) {
    std::vector<std::string> seeds;
    for (int i = 0; i < 2; ++i) {
        HeadlessRun r = run("frames 1\n", {"--seed", "random"});
        EXPECT_EQ(r.code, 0) << r.error();
        for (const std::string& l : r.trace)
            if (auto at = l.find("log \"seed "); at != std::string::npos)
                seeds.push_back(l.substr(at));
    }
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_NE(seeds[0], seeds[1]);
    EXPECT_FALSE(run("frames 1\n", {"--seed", "5"}).traced("log \"seed "));
}

TEST_F(RobustnessTest, ASecondHeadlessAppOnADataFolderSaysSoOnStandardError) {
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    engine::DataFolderLock owner(data);
    HeadlessRun r = run("frames 1\n", {"--data-dir", data.string()});
    EXPECT_EQ(r.code, 0);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors.front().find("this run keeps no change to its settings"), std::string::npos)
        << r.errors.front();
}

// A new user's first start of the window app: the data folder does not exist yet. It is made,
// claimed, and the settings are kept; the installation gets an identifier that the next start
// reads back (a fresh seed at each start must not make a new analytics user).
TEST_F(RobustnessTest, TheFirstWindowStartMakesItsDataFolderAndKeepsItsSettings) {
    EnvScope env;
    env.set("XDG_DATA_HOME", (scratch / "xdg").c_str());
    const fs::path data = scratch / "xdg" / "wagonwise";
    std::string firstId;
    for (int start = 0; start < 2; ++start) {
        app::CommandLine cl = app::parseCommandLine({"--content", content.string()});
        ASSERT_EQ(cl.action, app::CommandLine::Action::Run) << cl.error;
        std::string error;
        auto host = app::AppHost::create(cl.options, &error);
        ASSERT_TRUE(host) << error;
        EXPECT_EQ(host->dataDir(), data);
        EXPECT_TRUE(host->ownsDataDir()) << host->dataDirProblem();
        const std::string id = engine::platform().device().uniqueIdentifier();
        if (start == 0) {
            engine::platform().settings().setInt("BgVolume", 0);
            firstId = id;
        } else {
            EXPECT_EQ(engine::platform().settings().getInt("BgVolume", 1), 0);
            EXPECT_EQ(id, firstId);
        }
    }
    EXPECT_EQ(firstId.size(), 32u);
}

TEST_F(RobustnessTest, TemporaryFoldersOfRunsThatAreGoneAreSweptByTheNextRun) {
    EnvScope env;
    env.set("TMPDIR", scratch.c_str());
    const fs::path runs = scratch / "wagonwise-runs";
    fs::create_directories(runs);
    // A process that has ended: its number names no process now.
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    // Folders named after that ended process: the number says nothing about who is alive (another
    // process namespace numbers its processes differently); the mark and the lock do.
    const std::string gone = "run-" + std::to_string(child);
    const fs::path stale = runs / (gone + "-abcdef");  // marked, nobody holds it
    const fs::path live = runs / (gone + "-ghijkl");   // marked, its run holds it
    const fs::path users = runs / (gone + "-mnopqr");  // the user's own, never marked
    for (const fs::path& f : {stale, live, users}) {
        fs::create_directories(f / "sub");
        std::ofstream(f / "settings.json") << "{}";
    }
    std::ofstream(stale / ".wagonwise-run");
    std::ofstream(live / ".wagonwise-run");
    engine::DataFolderLock liveRun(live);
    ASSERT_TRUE(liveRun.held());

    app::Options o;
    o.headless = true;
    o.contentDir = content;
    std::string why;
    auto host = app::AppHost::create(o, &why);
    ASSERT_TRUE(host) << why;
    EXPECT_EQ(host->dataDir().parent_path(), runs);
    EXPECT_EQ(host->dataDir().filename().string().rfind("run-" + std::to_string(getpid()) + "-", 0),
              0u);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live / "settings.json"));
    EXPECT_TRUE(fs::exists(users / "settings.json"));
    const fs::path mine = host->dataDir();
    EXPECT_TRUE(fs::exists(mine / ".wagonwise-run"));
    host.reset();
    EXPECT_FALSE(fs::exists(mine));
}

TEST_F(RobustnessTest, AFirstOrHomeSceneThatCannotBeBuiltIsReportedOnScreen) {
    // Broken JSON and an empty file must both lead to the message.
    for (const char* file : {"{ broken", ""}) {
        SCOPED_TRACE(file);
        // Replaces the scene written by the fixture. The unnamed stream closes at the end of this
        // statement, so the text is on disk before the run starts.
        std::ofstream(content / "scenes" / "SplashScreen.json") << file;
        HeadlessRun r =
            run("frames 2\nexpect scene-active SplashScreen\n"
                "expect text LoadProblemText \"The SplashScreen screen could not be opened.\"\n");
        EXPECT_EQ(r.code, 0) << r.error();
        EXPECT_TRUE(r.traced("SplashScreen.json: not valid JSON"));
        EXPECT_TRUE(r.traced("scene SplashScreen: showing a message instead"));
    }
    // A scene that is neither the first nor the home one fails as before.
    HeadlessRun other = run("frames 2\nexpect scene-loaded Nowhere\n");
    // 1 means that the script failed; a bad command line gives 2, as in the last test.
    EXPECT_EQ(other.code, 1);
}

TEST_F(RobustnessTest, AScreenshotThatCannotBeWrittenWholeFailsTheScript) {
    const fs::path good = scratch / "shot.png";
    HeadlessRun ok = run("frames 1\nscreenshot " + good.string() + "\n");
    EXPECT_EQ(ok.code, 0) << ok.error();
    // More than a token check: the picture must also be larger than the 64-byte limit set below,
    // or writing it again would succeed.
    EXPECT_GT(fs::file_size(good), 100u);

    struct Case {
        std::string file;
        std::string error;
    };
    // A folder that is missing two levels deep, a device, and a path that is itself a folder.
    const Case cases[] = {
        {(scratch / "missing" / "deeper" / "shot.png").string(),
         "the folder " + (scratch / "missing" / "deeper").string() + " does not exist"},
        {"/dev/full", "/dev/full could not be written: it is not a regular file"},
        {scratch.string(), "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HeadlessRun r = run("frames 1\nscreenshot " + c.file + "\nwait 1\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.error().find("fail 2: screenshot " + c.file), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
    EXPECT_FALSE(fs::exists(scratch / "missing")) << "no folder is made";

    // A disk that fills up part way: here a file size limit, which fails writes as ENOSPC does.
    // The old picture stays whole and no partial file is left beside it.
    const auto before = fs::file_size(good);
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails instead, with the "File too large" error checked below.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers only the soft limit; a process may raise that again up to the hard one without
    // special rights.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    HeadlessRun full = run("frames 1\nscreenshot " + good.string() + "\n");
    // Restored before any check, because the limit covers the whole process, including files the
    // test program writes itself.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(full.code, 1);
    EXPECT_NE(full.error().find("File too large"), std::string::npos) << full.error();
    EXPECT_EQ(fs::file_size(good), before);
    int files = 0;
    // Looks at scratch itself without entering subfolders; each regular file adds 1, so only
    // shot.png may be there.
    for (auto& e : fs::directory_iterator(scratch)) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "no temp file is left";
}

TEST_F(RobustnessTest, AScriptThatIsNoPlainFileIsABadCommandLine) {
    fs::create_directories(scratch / "folder.wws");
    // A FIFO with no writer would block a plain open for reading, and /dev/zero never ends, so a
    // run that tried to read these would hang rather than fail.
    ASSERT_EQ(mkfifo((scratch / "fifo.wws").c_str(), 0644), 0);
    struct Case {
        fs::path script;
        std::string error;
    };
    const Case cases[] = {
        {scratch / "folder.wws", "is not a regular file (a folder)"},
        {scratch / "fifo.wws", "is not a regular file (a FIFO)"},
        {"/dev/zero", "is not a regular file (a character device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.string());
        std::vector<std::string> args = {"wagonwise",       "--headless", "--script",
                                         c.script.string(), "--content",  content.string()};
        std::vector<char*> argv;
        // The pointers lead into the strings of `args`, which must therefore stay unchanged until
        // runMain() returns.
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = app::runMain(int(argv.size()), argv.data());
        // Ends the capture and drops the text; only the error output matters here.
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2);
        EXPECT_NE(err.find("cannot read the script " + c.script.string() + ": it " + c.error),
                  std::string::npos)
            << err;
    }
}

}  // namespace
