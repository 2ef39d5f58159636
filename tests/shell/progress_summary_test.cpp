// The progress figures folded from the on-device event log, and the log's trimming that must not
// change them.
#include "shell/progress_summary.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/calendar.h"
#include "engine/platform/platform.h"
#include "shell/analytics_service.h"

// Writes event logs as text, folds them with ProgressSummary::FromLog and compares the figures per
// item, the seconds per day and the order of the hardest items with worked-out values. The same
// cases then go through LocalAnalytics::trimLog twice, since the summary line it writes must fold
// back to the same figures. Further tests fill a summary by hand or through Add to check the span
// of days, the ranking and the lookup by label. The last test lets LocalAnalytics write and trim a
// log of its own.
void PrintTo(const ItemFigures& f, std::ostream* os) {
    *os << "{finished " << f.finished << ", wrong " << f.wrongDrops << ", restarts " << f.restarts
        << ", left " << f.leftEarly << ", " << f.seconds << " s}";
}

namespace {
namespace fs = std::filesystem;

// One event line as LocalAnalytics writes it.
std::string event(const std::string& name, const std::string& detail,
                  const std::string& date = "2027-01-02") {
    nlohmann::json j;
    j["time"] = 1.5;
    j["date"] = date;
    j["kind"] = "event";
    j["name"] = "evnt_" + name;
    j["params"] = nlohmann::json::array({{"evnt_type", "user_learning"}, {"evnt_detail", detail}});
    return j.dump() + "\n";
}

// The lines are wrong drops, finish, time, and then the early leave if the item was not finished.
// For words/APPLE with 42.5 s, finished and two wrong drops, that makes four lines, the last with
// lesson_time/words/APPLE/42.5.
std::string visit(const std::string& catItem, double seconds, bool finished, int wrong,
                  const std::string& date = "2027-01-02") {
    std::string s;
    for (int i = 0; i < wrong; ++i) s += event("wrong_drop", "wrong_drop/" + catItem, date);
    if (finished) s += event("lesson_finished", "lesson_finished/" + catItem, date);
    char t[32];
    std::snprintf(t, sizeof t, "%.1f", seconds);
    s += event("lesson_time", "lesson_time/" + catItem + "/" + t, date);
    if (!finished) s += event("lesson_left_early", "lesson_left_early/" + catItem, date);
    return s;
}

std::string yearOfPlay() {
    // A visit of Apple every day for a year, one wrong drop a day, and every tenth day Cat left
    // early; a screen view and an unrelated event between them.
    using namespace std::chrono;
    std::string log;
    // Counting in sys_days carries over month ends; 365 days from 1 January run to 31 December, as
    // 2026 is no leap year.
    sys_days day = year{2026} / January / 1;
    for (int i = 0; i < 365; ++i, day += days{1}) {
        const year_month_day d{day};
        const std::string date =
            engine::formatDate({int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))});
        // Neither this line nor the category click below may change a figure.
        log += R"({"kind":"screen_view","screen_name":"Home Screen","screen_class":"Home Screen"})"
               "\n";
        log += event("category_clicked", "words", date);
        log += visit("words/APPLE", 60, true, 1, date);
        // i passes through 0, 10 and so on up to 360, so Cherry is left 37 times, and 1 January
        // holds 60 + 30 = 90 s.
        if (i % 10 == 0) log += visit("Fruit/Cherry", 30, false, 0, date);
    }
    return log;
}

struct LogCase {
    const char* name;
    std::string log;
    // Keyed by category and upper-case item name. The values are finished, wrong drops, restarts,
    // left early and seconds, in that order.
    std::map<std::string, ItemFigures> items;
    std::map<std::string, double> someDays;  // days to check (0 for a day with nothing)
    std::vector<std::string> hardest;
};

void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

// The category keeps its spelling while the item goes to upper case, so Fruit/Pear is read as
// Fruit/PEAR. A restart closes a visit with its own time, hence 5 + 20 = 25 s. Clearing wipes
// items and days alike, so 2027-01-01 reads 0 afterwards. An item finished without help, such as
// Star, is not among the hardest.
std::vector<LogCase> cases() {
    return {
        {"EmptyLog", "", {}, {{"2027-01-02", 0}}, {}},
        {"OneFinishedLesson",
         event("subcategory_clicked", "words/Apple") + visit("words/APPLE", 42.5, true, 2),
         {{"words/APPLE", {1, 2, 0, 0, 42.5}}},
         {{"2027-01-02", 42.5}},
         {"words/APPLE"}},
        {"LessonLeftEarly",
         visit("CapitalABCD/B", 12, false, 0),
         {{"CapitalABCD/B", {0, 0, 0, 1, 12}}},
         {{"2027-01-02", 12}},
         {"CapitalABCD/B"}},
        {"RestartedThenFinished",
         event("lesson_time", "lesson_time/numbers/7/5.0") +
             event("lesson_restarted", "lesson_restarted/numbers/7") +
             visit("numbers/7", 20, true, 0),
         {{"numbers/7", {1, 0, 1, 0, 25}}},
         {{"2027-01-02", 25}},
         {"numbers/7"}},
        {"TornLastLine",
         visit("Fruit/Pear", 10, true, 1) + R"({"kind":"event","name":"evnt_wrong_dr)",
         {{"Fruit/PEAR", {1, 1, 0, 0, 10}}},
         {{"2027-01-02", 10}},
         {"Fruit/PEAR"}},
        {"BadDetailsFoldToNothing",
         event("lesson_time", "lesson_time/words/APPLE/-3") +
             event("lesson_time", "lesson_time/words/APPLE/abc") +
             event("wrong_drop", "wrong_drop/words") + event("wrong_drop", "wrong_drop") +
             "[1,2,3]\n{\"kind\":\"event\"}\n",
         {},
         {{"2027-01-02", 0}},
         {}},
        {"WordsLabelsAndKeysMeet",
         visit("words/XRAY", 8, false, 1) + visit("words/Apple", 2, true, 0),
         {{"words/XRAY", {0, 1, 0, 1, 8}}, {"words/APPLE", {1, 0, 0, 0, 2}}},
         {},
         {"words/XRAY"}},
        {"ClearedHistory",
         visit("words/APPLE", 60, true, 3, "2027-01-01") +
             event("progress_cleared", "progress_cleared") + visit("shape/Star", 5, true, 0),
         {{"shape/STAR", {1, 0, 0, 0, 5}}},
         {{"2027-01-01", 0}, {"2027-01-02", 5}},
         {}},
        {"YearOfPlay",
         yearOfPlay(),
         {{"words/APPLE", {365, 365, 0, 0, 365 * 60.0}},
          {"Fruit/CHERRY", {0, 0, 0, 37, 37 * 30.0}}},
         {{"2026-01-01", 90}, {"2026-01-02", 60}, {"2026-12-31", 60}, {"2027-01-01", 0}},
         {"words/APPLE", "Fruit/CHERRY"}},
    };
}

struct ProgressLogTest : ::testing::TestWithParam<LogCase> {
    fs::path folder;
    ProgressLogTest() {
        // mkdtemp writes the chosen name over the X characters, so it needs a string it can
        // change.
        std::string pattern = (fs::temp_directory_path() / "wagon-progress-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        engine::setLogQuiet(true);
    }
    ~ProgressLogTest() override { fs::remove_all(folder); }
    fs::path write(const std::string& text) const {
        fs::path file = folder / "events.jsonl";
        // Opening truncates the file, and the temporary stream closes at the end of the statement,
        // so the text is complete before it is read back.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

void expectFigures(const ProgressSummary& s, const LogCase& c) {
    EXPECT_EQ(s.items, c.items);
    for (const auto& [date, seconds] : c.someDays)
        EXPECT_DOUBLE_EQ(s.SecondsOn(date), seconds) << date;
    EXPECT_EQ(s.Hardest(5), c.hardest);
}

TEST_P(ProgressLogTest, GivesTheFiguresOfItsLog) {
    const LogCase& c = GetParam();
    expectFigures(ProgressSummary::FromLog(write(c.log)), c);
}

// Trimming keeps the newest few lines and folds the rest into the summary line: whatever is cut,
// every figure stays (for the days the summary keeps).
TEST_P(ProgressLogTest, TrimmingTheLogKeepsEveryFigure) {
    const LogCase& c = GetParam();
    // With 0 no line is spared from the folding; the larger values may leave a tail of plain lines
    // that has to add up with the summary.
    for (size_t keep : {size_t(0), size_t(300), size_t(4000)}) {
        // The full log is written again for each value, or the second round would start from an
        // already trimmed file.
        const fs::path file = write(c.log);
        ASSERT_TRUE(LocalAnalytics::trimLog(file, keep));
        ProgressSummary trimmed = ProgressSummary::FromLog(file);
        // A second trim folds the summary line itself again.
        ASSERT_TRUE(LocalAnalytics::trimLog(file, keep / 2));
        ProgressSummary twice = ProgressSummary::FromLog(file);
        EXPECT_EQ(trimmed.items, c.items) << "keep " << keep;
        EXPECT_EQ(twice.items, c.items) << "keep " << keep;
        // The dates are year-month-day text, so comparing strings compares days. 2026-11-02 lies
        // 59 days before the last day of the year's log, and days before it are not compared.
        for (const auto& [date, seconds] : c.someDays) {
            // Days long before the newest one are let go.
            if (std::string(c.name) == "YearOfPlay" && date < "2026-11-02") continue;
            EXPECT_DOUBLE_EQ(twice.SecondsOn(date), seconds) << date << " keep " << keep;
        }
        EXPECT_EQ(twice.Hardest(5), c.hardest);
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, ProgressLogTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressSummary, KeepsOnlyTheNewestDaysInItsLine) {
    ProgressSummary s;
    // Measured from 2027-01-29, 2026-12-01 is 59 days back and stays, while 2026-01-01 is 393 days
    // back and goes.
    s.days = {{"2026-01-01", 5}, {"2026-12-01", 6}, {"2027-01-29", 7}};
    ProgressSummary back;
    back.Add(s.ToLine());
    EXPECT_EQ(back.days, (std::map<std::string, double>{{"2026-12-01", 6}, {"2027-01-29", 7}}));
}

TEST(ProgressSummary, HardestPutsMostHelpFirstAndStopsAtTheCount) {
    ProgressSummary s;
    // b/B leads with three wrong drops and a restart. c/C and a/A tie on one wrong drop, so the
    // longer time decides, 9 s against 1 s. d/D needed no help and is left out despite its 99 s.
    s.items = {{"a/A", {0, 1, 0, 0, 1}},
               {"b/B", {0, 3, 1, 0, 1}},
               {"c/C", {0, 1, 0, 0, 9}},
               {"d/D", {2, 0, 0, 0, 99}}};
    EXPECT_EQ(s.Hardest(5), (std::vector<std::string>{"b/B", "c/C", "a/A"}));
    EXPECT_EQ(s.Hardest(2), (std::vector<std::string>{"b/B", "c/C"}));
}

TEST(ProgressSummary, AWagonLabelFindsItsItemAsTheLessonNamedIt) {
    ProgressSummary s;
    s.Add(nlohmann::json::parse(event("lesson_finished", "lesson_finished/words/XRAY")));
    s.Add(nlohmann::json::parse(event("lesson_finished", "lesson_finished/words/APPLE")));
    s.Add(nlohmann::json::parse(event("lesson_finished", "lesson_finished/smallabcd/a")));
    // The label X-rays must lead to the key XRAY. The category has to match too: Apple under Fruit
    // finds nothing, though words/APPLE was finished.
    EXPECT_EQ(s.ItemFor("words", "X-rays").finished, 1);
    EXPECT_EQ(s.ItemFor("words", "Apple").finished, 1);
    EXPECT_EQ(s.ItemFor("Fruit", "Apple").finished, 0);
    EXPECT_EQ(s.ItemFor("smallabcd", "a").finished, 1);
    EXPECT_EQ(s.ItemFor("CapitalABCD", "A").finished, 0);
}

// The log bounds itself as it is written: a long history stays small on disk, and the figures
// are those of every line ever written.
TEST(LocalAnalyticsBound, AppendingPastTheBoundTrimsAndKeepsTheFigures) {
    std::string pattern = (fs::temp_directory_path() / "wagon-bound-XXXXXX").string();
    fs::path folder = mkdtemp(pattern.data());
    engine::setLogQuiet(true);
    {
        auto world = std::make_unique<engine::World>();
        engine::PlatformServices p;
        p.dataFolder = folder;
        engine::installPlatform(std::move(p));
        LocalAnalytics local;
        // The 1000 details written below come to 24,500 bytes by themselves (500 times 22 and 500
        // times 27), so the log has to trim itself on the way to stay within 8000.
        local.trimAboveBytes = 8000;
        local.keepBytes = 2000;
        for (int i = 0; i < 500; ++i) {
            local.logEvent("evnt_wrong_drop", {{"evnt_type", "user_learning"},
                                               {"evnt_detail", "wrong_drop/words/APPLE"}});
            local.logEvent("evnt_lesson_time", {{"evnt_type", "user_learning"},
                                                {"evnt_detail", "lesson_time/words/APPLE/2.0"}});
        }
        const fs::path file = LocalAnalytics::logFile();
        EXPECT_LE(fs::file_size(file), 8000u);
        ProgressSummary s = ProgressSummary::FromLog(file);
        // 500 drops, and 500 times 2.0 s = 1000 s, whether a line is still in the file or already
        // folded.
        EXPECT_EQ(s.items["words/APPLE"], (ItemFigures{0, 500, 0, 0, 1000}));
        world.reset();
        engine::resetPlatform();
    }
    fs::remove_all(folder);
}

}  // namespace
