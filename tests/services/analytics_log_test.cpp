// The on-device event log on disk: a line cut short by a killed run costs only itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "shell/analytics_service.h"

namespace {
namespace fs = std::filesystem;

// Gives each test a temporary data folder of its own, so the log starts out absent and the tests
// cannot see each other's events.
struct AnalyticsLogTest : ::testing::Test {
    fs::path folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    AnalyticsLogTest() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string that ends
        // in them.
        std::string pattern = (fs::temp_directory_path() / "wagon-eventlog-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        engine::PlatformServices p;
        p.dataFolder = folder;
        engine::installPlatform(std::move(p));
        engine::setLogQuiet(true);
        engine::clearLogHistory();
    }
    ~AnalyticsLogTest() override {
        // The world goes first, while the platform is still installed; left to the member's own
        // destructor it would outlive the platform. The folder goes last.
        world.reset();
        engine::resetPlatform();
        fs::remove_all(folder);
    }
    fs::path file() const { return folder / LocalAnalytics::kFileName; }
    std::string text() const {
        std::ifstream in(file(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AnalyticsLogTest,
       AfterATornLastLineTheNextEventStartsAFreshLineAndTheReaderSkipsTheTornOne) {
    LocalAnalytics local;
    local.logEvent("evnt_first", {{"evnt_type", "t"}});
    // Plays the killed run: half a record with no newline. The temporary stream closes at the end
    // of the statement, so the bytes are in the file before the next event is logged.
    std::ofstream(file(), std::ios::app | std::ios::binary) << R"({"kind":"event","na)";
    local.logEvent("evnt_after", {});
    local.logScreenView("Home", "Train");

    const std::string all = text();
    EXPECT_EQ(all.back(), '\n');
    // The newline that ends the torn piece comes from the next write, which keeps the new event
    // whole on its own line.
    EXPECT_NE(all.find("{\"kind\":\"event\",\"na\n{"), std::string::npos) << all;

    engine::clearLogHistory();
    auto events = LocalAnalytics::readLog(file());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "evnt_first");
    EXPECT_EQ(events[1]["name"], "evnt_after");
    EXPECT_EQ(events[2]["screen_name"], "Home");
    ASSERT_EQ(engine::logHistory().size(), 1u);
    EXPECT_NE(engine::logHistory()[0].find(file().string() + " line 2 is not a whole event"),
              std::string::npos)
        << engine::logHistory()[0];

    // A log cut short at its very end: the reader keeps everything before it.
    std::ofstream(file(), std::ios::app | std::ios::binary) << R"({"kind":"ev)";
    engine::clearLogHistory();
    EXPECT_EQ(LocalAnalytics::readLog(file()).size(), 3u);
    EXPECT_NE(engine::logHistory().back().find("line 5 is not a whole event (cut short)"),
              std::string::npos);
}

TEST_F(AnalyticsLogTest, AnEventLogThatIsNoPlainFileIsNeitherWrittenNorRead) {
    // An ordinary open of a FIFO waits for someone at the other end, so code that opened it
    // without looking at its type first could hang this test.
    ASSERT_EQ(mkfifo(file().c_str(), 0644), 0);
    LocalAnalytics local;
    local.logEvent("evnt_a", {});
    local.logEvent("evnt_b", {});
    ASSERT_EQ(engine::logHistory().size(), 1u) << "one line for the failure, not one an event";
    EXPECT_NE(engine::logHistory()[0].find("it is not a regular file"), std::string::npos);
    engine::clearLogHistory();
    EXPECT_TRUE(LocalAnalytics::readLog(file()).empty());
    EXPECT_NE(engine::logHistory().at(0).find("is not a regular file (a FIFO)"), std::string::npos);
}

}  // namespace
