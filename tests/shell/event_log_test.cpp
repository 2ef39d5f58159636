// The analytics facade: the events' shape, the switch, the ready notice, and the on-device log.
#include "shell/event_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/platform/headless_device.h"
#include "engine/platform/platform.h"
#include "shell/analytics_service.h"
#include "shell_fixture.h"

namespace {

// Records what reaches the service.
struct FakeAnalytics : AnalyticsService {
    struct Sent {
        std::string name;
        std::vector<AnalyticsParameter> params;
    };
    // These point into the test fixture, because the service itself is handed over for good when
    // it is installed. What it records can then be read without reaching the service, but the
    // fixture must take it out before these targets die.
    std::vector<Sent>* events;
    std::vector<std::pair<std::string, std::string>>* screens;
    std::string* user;
    bool* collecting;
    void logEvent(const std::string& n, const std::vector<AnalyticsParameter>& p) override {
        events->push_back({n, p});
    }
    void logScreenView(const std::string& n, const std::string& c) override {
        screens->push_back({n, c});
    }
    void setUserId(const std::string& id) override { *user = id; }
    void setCollectionEnabled(bool on) override { *collecting = on; }
};

struct EventLogTest : ShellTest {
    std::vector<FakeAnalytics::Sent> events;
    std::vector<std::pair<std::string, std::string>> screens;
    std::string user;
    bool collecting = false;
    TraceCapture trace;
    EventLog* log = nullptr;

    EventLogTest() {
        engine::PlatformServices p;
        engine::HeadlessDeviceOptions d;
        d.seed = 42;
        p.device = std::make_unique<engine::HeadlessDevice>(d);
        engine::installPlatform(std::move(p));
        auto fake = std::make_unique<FakeAnalytics>();
        fake->events = &events;
        fake->screens = &screens;
        fake->user = &user;
        fake->collecting = &collecting;
        installAnalyticsService(std::move(fake));
        stage();
        log = EventLog::Instance();
        // The facade starts switched off when it is made on first use, so the tests switch it on
        // here, after the fake service is in place.
        log->enableAnalytics = true;
    }
    // Removes the fake before the members it writes to are destroyed. The base fixture is torn
    // down after them, so a fake left in place could still be called with dangling pointers.
    ~EventLogTest() override { installAnalyticsService(nullptr); }
    std::vector<std::string> traced(std::string_view prefix) const {
        std::vector<std::string> out;
        for (auto& l : trace.starting(prefix)) out.push_back(l.line);
        return out;
    }
};

TEST_F(EventLogTest, EventsArePrefixedWithSpacesAsUnderscoresAndTwoParametersInOrder) {
    // Spaces become underscores in the name alone: " lead" turns into "evnt_" plus "_lead", hence
    // two underscores, while the type "user actions" keeps its space. Quotes are escaped only in
    // the trace line; the service gets the detail as it was given. An empty detail is still sent.
    struct Case {
        std::string name, type, detail, sentName, traceLine;
    };
    const std::vector<Case> cases = {
        {"category_clicked", "user_actions", "words", "evnt_category_clicked",
         R"(event evnt_category_clicked type="user_actions" detail="words")"},
        {"subcategory_clicked", "user_actions", "words/X-rays", "evnt_subcategory_clicked",
         R"(event evnt_subcategory_clicked type="user_actions" detail="words/X-rays")"},
        {"back clicked now", "user actions", "XRAY/back_click", "evnt_back_clicked_now",
         R"(event evnt_back_clicked_now type="user actions" detail="XRAY/back_click")"},
        {" lead", "t", "say \"hi\"", "evnt__lead",
         R"(event evnt__lead type="t" detail="say \"hi\"")"},
        {"home_screen", "user_actions", "", "evnt_home_screen",
         R"(event evnt_home_screen type="user_actions" detail="")"},
    };
    for (const Case& c : cases) log->LogEventWith(c.name, c.type, c.detail);
    // The size checks are assertions because the loop indexes both lists by case number, and a
    // shorter list would be read past its end.
    ASSERT_EQ(events.size(), cases.size());
    auto lines = traced("event ");
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(events[i].name, cases[i].sentName);
        EXPECT_EQ(events[i].params,
                  (std::vector<AnalyticsParameter>{{"evnt_type", cases[i].type},
                                                   {"evnt_detail", cases[i].detail}}));
        EXPECT_EQ(lines[i], cases[i].traceLine);
    }
}

TEST_F(EventLogTest, ScreenViewsKeepTheirNames) {
    // With the single argument the name serves as the screen's class as well; the play screen form
    // gives the class separately.
    log->SetEventScreenView("Home Screen");
    log->SetEventScreenViewForPlayScreen("Dragging Screen", "CapitalABCD");
    log->SetEventScreenViewForPlayScreen("Gaming Screen", "Fruits");
    EXPECT_EQ(screens,
              (std::vector<std::pair<std::string, std::string>>{{"Home Screen", "Home Screen"},
                                                                {"Dragging Screen", "CapitalABCD"},
                                                                {"Gaming Screen", "Fruits"}}));
    EXPECT_EQ(traced("screen "),
              (std::vector<std::string>{R"(screen "Home Screen" class="Home Screen")",
                                        R"(screen "Dragging Screen" class="CapitalABCD")",
                                        R"(screen "Gaming Screen" class="Fruits")"}));
}

TEST_F(EventLogTest, LearningCompleted) {
    log->LogGameCompleteEvent("APPLE");
    EXPECT_EQ(
        traced("event "),
        (std::vector<std::string>{
            R"(event evnt_learning_completed type="user_learning" detail="learning_completed/APPLE")"}));
}

TEST_F(EventLogTest, SwitchedOffNothingIsSentButTheReadyNoticeStillSetsUpTheService) {
    log->enableAnalytics = false;
    log->LogEventWith("category_clicked", "user_actions", "words");
    log->SetEventScreenView("Home Screen");
    log->SetEventScreenViewForPlayScreen("Dragging Screen", "Color");
    log->LogGameCompleteEvent("APPLE");
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(screens.empty());
    EXPECT_TRUE(traced("event ").empty());
    EXPECT_TRUE(traced("screen ").empty());
    // The switch holds back events and screen views, but not this set-up. The fixture starts with
    // an empty user and collecting off, so both new values must come from this call.
    log->OnServicesInit();
    EXPECT_EQ(user, engine::platform().device().uniqueIdentifier());
    // Without this line, two empty identifiers would pass the comparison above.
    EXPECT_FALSE(user.empty());
    EXPECT_TRUE(collecting);
}

TEST_F(EventLogTest, MadeOnFirstUseTheFacadeStartsSwitchedOff) {
    // Destroyed at once and not at the end of the frame, so that Instance below has to make a new
    // facade. From here on log points to a destroyed object, and the test goes on with fresh.
    engine::Object::destroyImmediate(log->gameObject());
    EventLog* fresh = EventLog::Instance();
    EXPECT_FALSE(fresh->enableAnalytics);
    EXPECT_EQ(fresh->preFix, "evnt_");
    fresh->LogEventWith("x", "y", "z");
    // The fake service is still installed and would record an event, so an empty list shows that
    // the new facade held it back.
    EXPECT_TRUE(events.empty());
}

// ---- The on-device event log
// -----------------------------------------------------------------------

struct LocalLogTest : ShellTest {
    std::filesystem::path folder;
    LocalLogTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wagon-events-XXXXXX").string();
        // mkdtemp overwrites the X letters in the buffer it is given, so the pattern has to be a
        // writable string and not a literal. The result points into that buffer and is copied into
        // the path.
        folder = mkdtemp(pattern.data());
    }
    ~LocalLogTest() override {
        std::error_code ec;
        // The form with an error code does not throw when removal fails, which matters because an
        // exception leaving a destructor would end the whole test run.
        std::filesystem::remove_all(folder, ec);
    }
    void useFolder(const std::filesystem::path& f) {
        engine::PlatformServices p;
        p.dataFolder = f;
        engine::installPlatform(std::move(p));
    }
    // Reads one JSON value per line. A missing file gives an empty list, and a line that does not
    // parse throws, which fails the test.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(folder / LocalAnalytics::kFileName);
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
};

TEST_F(LocalLogTest, EventsAndScreenViewsAreJsonLinesInTheDataFolder) {
    useFolder(folder);
    stage();
    EventLog* log = EventLog::Instance();
    log->enableAnalytics = true;
    // Comes before the events because it sets the user, which is then expected on the lines that
    // are written.
    log->OnServicesInit();
    log->LogEventWith("subcategory clicked", "user_actions", "words/X-rays");
    log->SetEventScreenViewForPlayScreen("Dragging Screen", "Color");
    auto l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]["kind"], "event");
    EXPECT_EQ(l[0]["name"], "evnt_subcategory_clicked");
    // Parameters are stored as a list of pairs, which keeps their order. This JSON library sorts
    // the keys of an object by default, which would put evnt_detail before evnt_type.
    EXPECT_EQ(
        l[0]["params"],
        nlohmann::json::parse(R"([["evnt_type","user_actions"],["evnt_detail","words/X-rays"]])"));
    EXPECT_EQ(l[0]["user"], engine::platform().device().uniqueIdentifier());
    EXPECT_EQ(l[1]["kind"], "screen_view");
    EXPECT_EQ(l[1]["screen_name"], "Dragging Screen");
    EXPECT_EQ(l[1]["screen_class"], "Color");
}

TEST_F(LocalLogTest, CollectionOffRecordsNothingAndBrokenTextStillMakesALine) {
    useFolder(folder);
    stage();
    // Casting to a reference throws if another kind of service is installed, so the test stops
    // here and does not go on to check the wrong one.
    LocalAnalytics& local = dynamic_cast<LocalAnalytics&>(analyticsService());
    local.setCollectionEnabled(false);
    local.logEvent("evnt_a", {});
    // With collection off the file is not even created, so nothing before this point may have
    // written to it.
    EXPECT_FALSE(std::filesystem::exists(folder / LocalAnalytics::kFileName));
    local.setCollectionEnabled(true);
    local.logEvent("evnt_\xff", {{"evnt_detail", "bad \xc3"}});
    auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    // The byte FF can never occur in UTF-8, and C3 opens a pair that is never completed. Such
    // bytes are replaced by the character U+FFFD, whose three bytes are EF BF BD, so the line can
    // still be written and parsed.
    EXPECT_EQ(l[0]["name"], "evnt_\xEF\xBF\xBD");
}

TEST_F(LocalLogTest, NoDataFolderNoFile) {
    useFolder({});
    stage();
    EventLog* log = EventLog::Instance();
    log->enableAnalytics = true;
    log->LogEventWith("a", "b", "c");
    EXPECT_TRUE(LocalAnalytics::logFile().empty());
    // The temporary folder exists but was never given to the platform, so it must stay empty
    // although an event was sent.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(LocalLogTest, EachWorldHasItsOwnLocalService) {
    stage();
    analyticsService().setUserId("someone");
    // The first world goes before the second is made, and its service should go with it. The empty
    // user id then shows that the new world did not inherit "someone".
    world.reset();
    world = std::make_unique<engine::World>();
    EXPECT_EQ(dynamic_cast<LocalAnalytics&>(analyticsService()).userId(), "");
}

}  // namespace
