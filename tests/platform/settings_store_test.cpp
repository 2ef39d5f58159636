// The settings store: values and types, the pref trace, and what survives on disk when writes
// crash or fail and when the file is broken.
#include "engine/platform/settings_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using Step = SettingsStore::WriteStep;
using Fault = SettingsStore::WriteFault;

// A path that can't be opened gives an empty string, the same as an empty file, because the failed
// stream has no characters to pass on. Binary mode keeps the bytes exact for the before-and-after
// comparisons.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes straight to the path without going through the store, so a test can plant broken content.
// It does not create the folder, which has to exist first.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The temp files a write leaves beside the settings file (each write makes its own).
std::vector<std::string> tempFiles(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 is a prefix test. The size check keeps size() - 4 from wrapping
        // round. "settings.json.broken" passes the prefix test but fails the ".tmp" one, so the
        // file kept aside is not counted.
        if (name.rfind("settings.json.", 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".tmp") == 0)
            found.push_back(name);
    }
    return found;
}

const char* stepName(Step step) {
    switch (step) {
        case Step::OpenTemp:
            return "OpenTemp";
        case Step::WriteTemp:
            return "WriteTemp";
        case Step::SyncTemp:
            return "SyncTemp";
        case Step::Rename:
            return "Rename";
        case Step::SyncFolder:
            return "SyncFolder";
    }
    // Reached only by a value outside the listed steps. Leaving out a default case lets the
    // compiler warn when a new step has no name here.
    return "?";
}

// Gives each test its own temporary folder, an emptied log history and a trace sink that collects
// into trace_. Tests may delete dir_ and build it again, since only the path is kept here.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // dir_ can take the path only after the call.
        std::string pattern = (fs::temp_directory_path() / "settings_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "settings.json";
        setLogQuiet(true);
        clearLogHistory();
        // The sink captures this, so it must be removed before the fixture goes away. Each line is
        // copied into a string because a string_view does not own its text.
        setTraceSink([this](std::string_view line) { trace_.emplace_back(line); });
    }
    void TearDown() override {
        // Removed first, so that no later trace line can reach the trace_ of a destroyed fixture.
        setTraceSink({});
        setLogQuiet(false);
        // The error_code overload reports trouble through ec instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Trace lines other than log lines (those are checked through the log history).
    std::vector<std::string> prefLines() const {
        std::vector<std::string> out;
        for (const auto& line : trace_) {
            if (line.rfind("log ", 0) != 0) out.push_back(line);
        }
        return out;
    }

    fs::path dir_;
    fs::path file_;
    // Holds log lines as well as pref lines, in order of arrival. Tests clear it just before the
    // call they want to measure.
    std::vector<std::string> trace_;
};

// The first store is filled and closed, then a second one on the same folder shows what the file
// kept. save() is never called, so the sets and deletes themselves have to get the data to disk.
TEST_F(SettingsStoreTest, TypesAbsentKeysAndDeletesSurviveAReload) {
    {
        SettingsStore store(dir_);
        EXPECT_FALSE(store.inMemoryOnly());
        EXPECT_EQ(store.filePath(), file_);

        // Absent keys read as zero or empty, or as the given fallback.
        EXPECT_FALSE(store.hasKey("BgVolume"));
        EXPECT_EQ(store.getInt("BgVolume"), 0);
        EXPECT_EQ(store.getFloat("BgVolume"), 0.0f);
        EXPECT_EQ(store.getString("BgVolume"), "");
        EXPECT_EQ(store.getInt("BgVolume", 7), 7);
        EXPECT_EQ(store.getFloat("BgVolume", 0.25f), 0.25f);
        EXPECT_EQ(store.getString("BgVolume", "none"), "none");
        // Has to stand before the first set, which would create the file.
        EXPECT_FALSE(fs::exists(file_)) << "reading must not create the file";

        store.setInt("Min", INT_MIN);
        store.setInt("Max", INT_MAX);
        store.setFloat("Tenth", 0.1f);
        store.setFloat("Two", 2.0f);  // integral, but still a float after a reload
        // Covers a quote, a newline and two-byte UTF-8 characters. The letter t is no hex digit,
        // so it ends the \xA9 escape before it.
        store.setString("Text", "say \"hi\"\n\xC3\xA9t\xC3\xA9");
        // An empty string is a stored value, not an absent key. Only hasKey can tell the two
        // apart, since getString gives "" for both.
        store.setString("Empty", "");

        // A key holds the type it was last set with; other types read as the fallback.
        store.setInt("Changes", 5);
        store.setString("Changes", "five");
        EXPECT_EQ(store.getString("Changes"), "five");
        EXPECT_EQ(store.getInt("Changes", -1), -1);
        EXPECT_EQ(store.getFloat("Changes", -1.0f), -1.0f);

        store.setInt("Gone", 1);
        store.deleteKey("Gone");
        // Deleting a key that was never set must do nothing and log nothing; the empty history at
        // the end of the test covers this.
        store.deleteKey("NeverThere");
        EXPECT_FALSE(store.hasKey("Gone"));
    }

    SettingsStore again(dir_);
    EXPECT_EQ(again.getInt("Min"), INT_MIN);
    EXPECT_EQ(again.getInt("Max"), INT_MAX);
    // Compared exactly, without a tolerance: 0.1f has no exact binary form, so the file must hold
    // enough digits to bring back the same float.
    EXPECT_EQ(again.getFloat("Tenth"), 0.1f);
    EXPECT_EQ(again.getFloat("Two"), 2.0f);
    EXPECT_EQ(again.getInt("Two", -1), -1) << "a float must not come back as an int";
    EXPECT_EQ(again.getString("Text"), "say \"hi\"\n\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(again.hasKey("Empty"));
    EXPECT_EQ(again.getString("Changes"), "five");
    EXPECT_EQ(again.getInt("Changes", -1), -1);
    EXPECT_FALSE(again.hasKey("Gone"));

    again.deleteAll();
    EXPECT_FALSE(again.hasKey("Min"));
    // A new store reads the disk, so this shows that deleteAll reached the file and did not just
    // empty the memory of again.
    EXPECT_FALSE(SettingsStore(dir_).hasKey("Max"));
    // front() is evaluated only when the expectation fails, which means that the history is not
    // empty.
    EXPECT_TRUE(logHistory().empty()) << logHistory().front();
}

TEST_F(SettingsStoreTest, TwoStoresOnOneFolderSeeEachOthersWrites) {
    // Two runs sharing a data folder: the second run starts with what the first wrote.
    SettingsStore first(dir_);
    first.setInt("OpenFirstTime", 1);
    first.setString("LastCallDate", "2024-05-01");

    // Opened while first is still alive, so the values must have been on disk as soon as the
    // setters returned, not when first is destroyed.
    SettingsStore second(dir_);
    EXPECT_EQ(second.getInt("OpenFirstTime"), 1);
    EXPECT_EQ(second.getString("LastCallDate"), "2024-05-01");

    second.setInt("RATED", 1);
    second.deleteKey("LastCallDate");
    // Reloading has to replace what first holds, not just add to it: RATED appears, and
    // LastCallDate, gone from the file, must go from memory too.
    first.reload();
    EXPECT_EQ(first.getInt("RATED"), 1);
    EXPECT_FALSE(first.hasKey("LastCallDate"));
    EXPECT_EQ(first.getInt("OpenFirstTime"), 1);
}

TEST_F(SettingsStoreTest, EverySetSendsOnePrefLine) {
    struct Case {
        std::function<void(SettingsStore&)> set;
        std::string line;
    };
    // The cases run in order on one store. Floats are traced with six significant digits, so 1/3
    // gives 0.333333, 1234567 gives 1.23457e+06 and 2.0f gives a bare 2. Strings are quoted and
    // escaped, which tells an empty one from nothing at all.
    const std::vector<Case> cases = {
        {[](SettingsStore& s) { s.setInt("BgVolume", 1); }, "pref BgVolume 1"},
        {[](SettingsStore& s) { s.setInt("BgVolume", 1); }, "pref BgVolume 1"},  // unchanged too
        {[](SettingsStore& s) { s.setInt("Offset", -42); }, "pref Offset -42"},
        {[](SettingsStore& s) { s.setFloat("Volume", 0.5f); }, "pref Volume 0.5"},
        {[](SettingsStore& s) { s.setFloat("Volume", 2.0f); }, "pref Volume 2"},
        {[](SettingsStore& s) { s.setFloat("Third", 1.0f / 3.0f); }, "pref Third 0.333333"},
        {[](SettingsStore& s) { s.setFloat("Big", 1234567.0f); }, "pref Big 1.23457e+06"},
        {[](SettingsStore& s) { s.setFloat("Tiny", -0.000125f); }, "pref Tiny -0.000125"},
        {[](SettingsStore& s) { s.setString("LastCallDate", "2024-05-01"); },
         "pref LastCallDate \"2024-05-01\""},
        {[](SettingsStore& s) { s.setString("Quote", "a \"b\"\\\n"); },
         "pref Quote \"a \\\"b\\\"\\\\\\n\""},
        {[](SettingsStore& s) { s.setString("Empty", ""); }, "pref Empty \"\""},
    };
    SettingsStore onDisk(dir_);
    SettingsStore inMemory;
    // The same table runs against both kinds of store, because the trace must not depend on
    // whether there is a file behind it.
    for (SettingsStore* store : {&onDisk, &inMemory}) {
        for (const auto& c : cases) {
            // Cleared for each case, so the comparison with a one-element list also catches a
            // second, unwanted line.
            trace_.clear();
            c.set(*store);
            EXPECT_EQ(prefLines(), std::vector<std::string>{c.line})
                << (store->inMemoryOnly() ? "in memory" : "on disk");
        }
        trace_.clear();
        store->deleteKey("Volume");
        store->deleteAll();
        EXPECT_TRUE(prefLines().empty()) << "deletes send no pref line";
    }
    EXPECT_TRUE(inMemory.inMemoryOnly());
    EXPECT_TRUE(inMemory.filePath().empty());
    EXPECT_TRUE(logHistory().empty());

    // A float the file cannot hold is refused with a log line; the key keeps its value.
    onDisk.setFloat("Volume", 0.5f);
    trace_.clear();
    // JSON has no form for NaN or infinity. The history was just found empty, so the count of 2
    // below belongs to these two calls alone.
    onDisk.setFloat("Volume", std::numeric_limits<float>::quiet_NaN());
    onDisk.setFloat("Volume", std::numeric_limits<float>::infinity());
    EXPECT_TRUE(prefLines().empty());
    EXPECT_EQ(logHistory().size(), 2u);
    EXPECT_EQ(onDisk.getFloat("Volume"), 0.5f);
    EXPECT_EQ(SettingsStore(dir_).getFloat("Volume"), 0.5f);
}

TEST_F(SettingsStoreTest, ACrashAtAnyStepOfAWriteLeavesTheOldOrTheNewFile) {
    struct Case {
        Step step;
        bool newValueOnDisk;  // once the rename has happened the new file is the file
        bool tempLeftBehind;
    };
    // The fault strikes before its step takes effect. At OpenTemp there is no temp file yet; at
    // Rename the finished temp file is still beside the old one, so BgVolume reads 1; at
    // SyncFolder the rename is done, so it reads 0 and no temp file remains.
    const Case cases[] = {
        {Step::OpenTemp, false, false},  {Step::WriteTemp, false, true},
        {Step::SyncTemp, false, true},   {Step::Rename, false, true},
        {Step::SyncFolder, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(stepName(c.step));
        // Clears what the previous case left. The store's constructor makes the folder again.
        fs::remove_all(dir_);
        {
            SettingsStore store(dir_);
            store.setInt("BgVolume", 1);
            store.setString("LastCallDate", "2024-05-01");
            // Installed after the first two sets, so they are written in full and form the old
            // file that the interrupted write must not harm.
            store.setWriteFaultHook(
                [&](Step s) { return s == c.step ? Fault::Crash : Fault::None; });
            store.setInt("BgVolume", 0);
            // The process died here: nothing is logged and nothing is cleaned up.
        }
        // Must be counted before the next store is opened, because opening it removes the
        // leftovers.
        EXPECT_EQ(tempFiles(dir_).size(), c.tempLeftBehind ? 1u : 0u);

        // The next run loads the file, ignores any half-written temp file beside it and clears
        // it away.
        clearLogHistory();
        SettingsStore next(dir_);
        EXPECT_EQ(next.getInt("BgVolume"), c.newValueOnDisk ? 0 : 1);
        EXPECT_EQ(next.getString("LastCallDate"), "2024-05-01");
        EXPECT_TRUE(logHistory().empty());
        EXPECT_FALSE(fs::exists(dir_ / "settings.json.broken"));
        EXPECT_TRUE(tempFiles(dir_).empty());

        next.setInt("Vibratedevice", 1);
        EXPECT_EQ(SettingsStore(dir_).getInt("Vibratedevice"), 1);
        EXPECT_TRUE(tempFiles(dir_).empty());
    }
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileAndTheValueInMemoryAndLogsOneLine) {
    struct Case {
        Step step;
        bool newValueOnDisk;
    };
    const Case cases[] = {
        {Step::OpenTemp, false}, {Step::WriteTemp, false}, {Step::SyncTemp, false},
        {Step::Rename, false},   {Step::SyncFolder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(stepName(c.step));
        fs::remove_all(dir_);
        SettingsStore store(dir_);
        store.setInt("BgVolume", 1);
        const std::string before = readFile(file_);

        clearLogHistory();
        // Unlike Crash, Fail lets the store go on running, so it must clean up its temp file and
        // report the error. The hook's failure is logged with the system's text for a full disk.
        store.setWriteFaultHook([&](Step s) { return s == c.step ? Fault::Fail : Fault::None; });
        store.setInt("BgVolume", 0);
        ASSERT_EQ(logHistory().size(), 1u);
        EXPECT_NE(logHistory()[0].find(file_.string()), std::string::npos) << logHistory()[0];
        EXPECT_NE(logHistory()[0].find("No space left on device"), std::string::npos)
            << logHistory()[0];
        EXPECT_EQ(store.getInt("BgVolume"), 0) << "the run goes on with the value it set";
        EXPECT_TRUE(tempFiles(dir_).empty()) << "a failed write cleans up";
        // Syncing the folder comes after the rename, so a failure there is logged although the new
        // file is already in place.
        if (c.newValueOnDisk) {
            EXPECT_EQ(SettingsStore(dir_).getInt("BgVolume"), 0);
        } else {
            EXPECT_EQ(readFile(file_), before);
            EXPECT_EQ(SettingsStore(dir_).getInt("BgVolume"), 1);
        }

        // Once the disk has room again, the next write carries everything, the failed key too.
        store.setWriteFaultHook({});
        store.setInt("Vibratedevice", 1);
        SettingsStore next(dir_);
        // This key was not set again after the failure. It reaches the disk because a write puts
        // out all the values in memory, not just the one that changed.
        EXPECT_EQ(next.getInt("BgVolume"), 0);
        EXPECT_EQ(next.getInt("Vibratedevice"), 1);
    }

    // A real failure from the system: the data folder vanished under a running store.
    fs::remove_all(dir_);
    SettingsStore store(dir_);
    store.setInt("BgVolume", 1);
    // The folder is removed after the store has opened. A write does not make it again, so both
    // the set and the explicit save fail until the test recreates it.
    fs::remove_all(dir_);
    clearLogHistory();
    store.setInt("BgVolume", 0);
    ASSERT_EQ(logHistory().size(), 1u);
    EXPECT_NE(logHistory()[0].find("No such file or directory"), std::string::npos)
        << logHistory()[0];
    EXPECT_EQ(store.getInt("BgVolume"), 0);
    EXPECT_FALSE(store.save());
    fs::create_directories(dir_);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(SettingsStore(dir_).getInt("BgVolume"), 0);
}

TEST_F(SettingsStoreTest, ABrokenFileIsLoggedReadAsEmptyAndKeptAside) {
    struct Case {
        std::string name;
        std::string content;
        std::string logged;  // part of the log line saying what is wrong
    };
    // The first three fail to parse, while the last two are valid JSON whose top level is not an
    // object. The binary text is given its length, 3 bytes plus the 7 of "garbage", because it
    // would otherwise end at its leading zero byte.
    const std::vector<Case> cases = {
        {"truncated", "{\"BgVolume\": 1, \"RATED\"", "is not valid JSON"},
        {"empty", "", "is not valid JSON"},
        {"binary", std::string("\x00\xff\x13garbage", 10), "is not valid JSON"},
        {"list", "[1, 2]", "holds a JSON array"},
        {"text", "\"BgVolume\"", "holds a JSON string"},
    };
    const fs::path aside = dir_ / "settings.json.broken";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the file put aside by the previous case, so each case has to produce its
        // own.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeFile(file_, c.content);

        clearLogHistory();
        SettingsStore store(dir_);
        ASSERT_EQ(logHistory().size(), 1u);
        const std::string& line = logHistory()[0];
        EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        EXPECT_FALSE(store.hasKey("BgVolume"));
        EXPECT_EQ(readFile(aside), c.content);

        // The next write makes a good file and leaves the broken one where it was put.
        store.setInt("BgVolume", 1);
        EXPECT_EQ(SettingsStore(dir_).getInt("BgVolume"), 1);
        EXPECT_EQ(readFile(aside), c.content);
    }
}

// A second damaged file, or a name already taken by something else, never costs the first one.
TEST_F(SettingsStoreTest, EachDamagedFileIsKeptBesideTheEarlierOnes) {
    struct Case {
        std::string name;
        std::function<void()> before;  // what already lies where the first copy would go
        fs::path expected;             // where the new damaged file is kept
    };
    const fs::path first = dir_ / "settings.json.broken";
    const std::vector<Case> cases = {
        {"an earlier damaged file", [&] { writeFile(first, "earlier"); },
         dir_ / "settings.json.broken.2"},
        {"a folder of that name", [&] { fs::create_directories(first / "x"); },
         dir_ / "settings.json.broken.2"},
        {"two earlier ones",
         [&] {
             writeFile(first, "earlier");
             writeFile(dir_ / "settings.json.broken.2", "later");
         },
         dir_ / "settings.json.broken.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.before();
        writeFile(file_, "{not json");
        clearLogHistory();
        SettingsStore store(dir_);
        EXPECT_EQ(readFile(c.expected), "{not json");
        ASSERT_EQ(logHistory().size(), 1u);
        EXPECT_NE(logHistory()[0].find("moved to " + c.expected.string()), std::string::npos)
            << logHistory()[0];
        if (fs::is_regular_file(first)) EXPECT_EQ(readFile(first), "earlier");
        if (fs::is_directory(first)) EXPECT_TRUE(fs::exists(first / "x"));
    }
}

TEST_F(SettingsStoreTest, ASettingsFileThatIsNoPlainFileOrTooLargeIsRefusedWithoutWaiting) {
    // Each of these once hung the first frame (a FIFO), ate memory until abort (/dev/zero) or
    // took seconds to parse: now none is read, each is logged, moved aside and replaced.
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::string logged;
    };
    // Opening a FIFO to read normally blocks until a writer comes, so a store that tried it would
    // hang this test rather than fail it.
    const std::vector<Case> cases = {
        {"folder", [](const fs::path& f) { fs::create_directories(f); }, "(a folder)"},
        {"fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "(a FIFO)"},
        {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "(a character device)"},
        {"huge",
         [](const fs::path& f) {
             // The text is valid JSON, so only its size can get it refused: 1048576 letters plus
             // 11 characters around them make 1048587 bytes.
             writeFile(f, "{\"Pad\": \"" + std::string(1u << 20, 'x') + "\"}");
         },
         "larger than the 1 MB"},
    };
    const fs::path aside = dir_ / "settings.json.broken";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file_);
        clearLogHistory();
        {
            SettingsStore store(dir_);
            ASSERT_EQ(logHistory().size(), 1u);
            EXPECT_NE(logHistory()[0].find(file_.string()), std::string::npos) << logHistory()[0];
            EXPECT_NE(logHistory()[0].find(c.logged), std::string::npos) << logHistory()[0];
            // symlink_status does not follow links, so in the device case this looks at the moved
            // link itself and not at /dev/zero.
            EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
            EXPECT_FALSE(store.hasKey("Pad"));
            store.setInt("BgVolume", 1);
        }
        EXPECT_EQ(SettingsStore(dir_).getInt("BgVolume"), 1);
        // The write must have put a regular file in place of the link, rather than writing through
        // it to the device.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
    }
}

TEST_F(SettingsStoreTest, TwoWritersAtOnceNeverShareATempFile) {
    // A second store writes while the first is between writing its temp file and renaming it:
    // with one shared temp name the second write replaced the first one's temp file, and the
    // first rename then failed or put the wrong text in place.
    SettingsStore first(dir_);
    SettingsStore second(dir_);
    // The hook runs inside first.setInt, when the temp file of first is complete but not yet
    // renamed. The whole write of second, its own rename included, happens there; then first
    // renames over the result. second has no hook, so the calls do not nest further.
    first.setWriteFaultHook([&](Step s) {
        if (s == Step::Rename) second.setInt("Other", 2);
        return Fault::None;
    });
    clearLogHistory();
    first.setInt("BgVolume", 1);
    EXPECT_TRUE(logHistory().empty()) << logHistory().front();
    SettingsStore after(dir_);
    EXPECT_EQ(after.getInt("BgVolume"), 1) << "the last rename wins, whole";
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.broken"));
    EXPECT_TRUE(tempFiles(dir_).empty());
}

TEST_F(SettingsStoreTest, AReadOnlyStoreReadsTheFileAndNeverTouchesTheFolder) {
    {
        SettingsStore owner(dir_);
        owner.setInt("BgVolume", 1);
    }
    const std::string before = readFile(file_);
    // The file name is spelled out only because the access mode comes after it in the parameter
    // list.
    SettingsStore guest(dir_, SettingsStore::kDefaultFileName, SettingsStore::Access::ReadOnly);
    EXPECT_TRUE(guest.readOnly());
    EXPECT_EQ(guest.getInt("BgVolume"), 1);
    guest.setInt("BgVolume", 0);
    EXPECT_EQ(guest.getInt("BgVolume"), 0) << "the change holds for this run";
    // Returns false because nothing may be written, though the changed value stays readable in
    // memory.
    EXPECT_FALSE(guest.save());
    EXPECT_EQ(readFile(file_), before);

    // A broken file is left where it is for the owner to deal with.
    writeFile(file_, "{ torn");
    clearLogHistory();
    SettingsStore guest2(dir_, SettingsStore::kDefaultFileName, SettingsStore::Access::ReadOnly);
    // A read-only store still reports the broken file; it just does not move it aside.
    EXPECT_EQ(logHistory().size(), 1u);
    EXPECT_EQ(readFile(file_), "{ torn");
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.broken"));
    EXPECT_TRUE(tempFiles(dir_).empty());
}

TEST_F(SettingsStoreTest, EntriesOfTheWrongKindAreSkippedAndTheFileCopiedAside) {
    // The two raw strings join into one JSON object. Flag and List have types the store does not
    // hold, Huge is above the int limit of 2147483647, and Wide is far above the largest float,
    // about 3.4e38. The other three entries must load despite them.
    const std::string content =
        R"({"BgVolume": 1, "Flag": true, "Huge": 12345678901, "LastCallDate": "2024-05-01",)"
        R"( "List": [1], "Volume": 0.75, "Wide": 1e300})";
    writeFile(file_, content);

    SettingsStore store(dir_);
    EXPECT_EQ(store.getInt("BgVolume"), 1);
    EXPECT_EQ(store.getString("LastCallDate"), "2024-05-01");
    EXPECT_EQ(store.getFloat("Volume"), 0.75f);
    for (const char* key : {"Flag", "Huge", "List", "Wide"}) {
        EXPECT_FALSE(store.hasKey(key)) << key;
        bool named = false;
        for (const auto& line : logHistory()) {
            // One and the same line must hold both the file path and the quoted key, so that a
            // reader of the log can find the bad entry.
            named |= line.find(file_.string()) != std::string::npos &&
                     line.find(std::string("\"") + key + "\"") != std::string::npos;
        }
        EXPECT_TRUE(named) << key << " is not named in the log";
    }
    EXPECT_EQ(logHistory().size(), 5u);  // one line a skipped key, one for the copy
    // Here the file is copied, not moved as a wholly broken one is, because its good entries are
    // still in use. The copy keeps the skipped entries.
    EXPECT_EQ(readFile(dir_ / "settings.json.broken"), content);
    EXPECT_EQ(readFile(file_), content) << "loading alone does not rewrite the file";
}

}  // namespace
}  // namespace engine
