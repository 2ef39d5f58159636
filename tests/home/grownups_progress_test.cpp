// The real home scene over a prepared event log: the finished wagons carry their stars, the others
// do not, and the saved figures list every item of the learning trains with its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_host.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "home/grownups/progress_view.h"
#include "home/level_manager.h"
#include "home/train_scroll.h"
#include "shell/category.h"

namespace {
namespace fs = std::filesystem;

// Builds one log line: a JSON object ended by a newline, so that calls can be joined with + into a
// whole log. The name gets the "evnt_" prefix here, and callers pass it without.
std::string event(const std::string& name, const std::string& detail) {
    nlohmann::json j;
    j["time"] = 1.0;
    j["date"] = "2027-01-02";
    j["kind"] = "event";
    j["name"] = "evnt_" + name;
    // The explicit array() keeps params a list of two-element lists; a plain braced list of string
    // pairs would become a JSON object.
    j["params"] = nlohmann::json::array({{"evnt_type", "user_learning"}, {"evnt_detail", detail}});
    return j.dump() + "\n";
}

// Gives each test its own temporary data folder. No app exists until startWith runs, because the
// log has to be in place first.
struct GrownUpsHomeTest : ::testing::Test {
    fs::path folder;
    std::unique_ptr<app::AppHost> host;

    GrownUpsHomeTest() {
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
        std::string pattern = (fs::temp_directory_path() / "wagon-grownups-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        engine::setLogQuiet(true);
    }
    ~GrownUpsHomeTest() override {
        // Members outlive the destructor's body, so without this reset the app would still be
        // alive while its folder is deleted.
        host.reset();
        fs::remove_all(folder);
    }

    void startWith(const std::string& log) {
        // The temporary stream closes at the end of this statement, so the log is complete on disk
        // before the app is created.
        std::ofstream(folder / "events.jsonl", std::ios::binary) << log;
        app::Options o;
        o.headless = true;
        o.dataDir = folder;
        std::string error;
        host = app::AppHost::create(o, &error);
        ASSERT_TRUE(host) << error;
        host->start();
        while (engine::gameTime().unscaledTime() < 8) host->step();
    }

    // Looks the wagon up by its shown label within one train. A missing wagon or star object fails
    // the test as well as returning false, so a case expecting no star can't pass by accident.
    static bool starOn(Category::CategoryType type, const std::string& label) {
        for (const grownups::TrainItem& item : grownups::ItemsOf(static_cast<int>(type)))
            if (item.label == label) {
                engine::Object* star = item.wagonObj ? item.wagonObj->find("DoneStar") : nullptr;
                EXPECT_NE(star, nullptr) << label;
                return star && star->activeSelf();
            }
        ADD_FAILURE() << "no wagon " << label;
        return false;
    }
};

TEST_F(GrownUpsHomeTest, FinishedWagonsCarryAStarAndTheFileListsEveryItem) {
    using T = Category::CategoryType;
    // The log says XRAY where the wagon's label is "X-rays", and A is restarted but never
    // finished.
    startWith(event("lesson_finished", "lesson_finished/words/XRAY") +
              event("lesson_finished", "lesson_finished/numbers/7") +
              event("wrong_drop", "wrong_drop/numbers/7") +
              event("lesson_time", "lesson_time/numbers/7/30.5") +
              event("lesson_restarted", "lesson_restarted/CapitalABCD/A") +
              event("lesson_finished", "lesson_finished/smallabcd/b"));
    struct Case {
        T type;
        const char* label;
        bool star;
    };
    // "70" must not pick up the star of "7", and "Apple" is looked up in two trains.
    const Case cases[] = {
        {T::words, "X-rays", true},   {T::numbers, "7", true},      {T::smallabcd, "b", true},
        {T::CapitalABCD, "A", false}, {T::CapitalABCD, "B", false}, {T::words, "Apple", false},
        {T::numbers, "70", false},    {T::Fruit, "Apple", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(starOn(c.type, c.label), c.star) << Category::Name(c.type) << " " << c.label;

    std::istringstream csv(grownups::ProgressCsv(grownups::CurrentProgress()));
    std::vector<std::string> lines;
    for (std::string l; std::getline(csv, l);) lines.push_back(l);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "train,item,finished,wrong_drops,restarts,left_early,seconds");
    // Every item of the nine learning trains once: 100 numbers, 26 + 26 letters, 27 words, ten
    // each of shapes, colours, fruits and vegetables, and 62 characters to trace.
    EXPECT_EQ(lines.size(), 1u + 100 + 26 + 26 + 27 + 40 + 62);
    auto has = [&](const std::string& row) {
        return std::find(lines.begin(), lines.end(), row) != lines.end();
    };
    // One finish, one wrong drop, no restarts, not left early, and the 30.5 seconds from
    // lesson_time.
    EXPECT_TRUE(has("numbers,7,1,1,0,0,30.5"));
    EXPECT_TRUE(has("words,X-rays,1,0,0,0,0.0"));
    EXPECT_TRUE(has("CapitalABCD,A,0,0,1,0,0.0"));
    EXPECT_TRUE(has("smallabcd,b,1,0,0,0,0.0"));
    EXPECT_TRUE(has("Fruit,Apple,0,0,0,0,0.0"));
}

}  // namespace
