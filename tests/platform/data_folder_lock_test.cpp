// The claim on a data folder: one holder at a time, dropped with its holder.
#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace engine {
namespace {
namespace fs = std::filesystem;

TEST(DataFolderLockTest, OneHolderAtATimeAndTheClaimEndsWithItsHolder) {
    std::string pattern = (fs::temp_directory_path() / "lock_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;

    auto first = std::make_unique<DataFolderLock>(dir);
    EXPECT_TRUE(first->held()) << first->problem();
    // flock belongs to the open file, so a second claim in this process is refused as another
    // process's would be.
    DataFolderLock second(dir);
    EXPECT_FALSE(second.held());
    EXPECT_NE(second.problem().find("another Wagonwise is using the data folder " + dir.string()),
              std::string::npos)
        << second.problem();
    first.reset();
    EXPECT_TRUE(DataFolderLock(dir).held());

    // A folder that cannot be opened says why.
    DataFolderLock nowhere(dir / "missing" / "deeper");
    EXPECT_FALSE(nowhere.held());
    EXPECT_EQ(nowhere.refusal(), DataFolderLock::Refusal::Unusable);
    EXPECT_NE(nowhere.problem().find("cannot open the data folder"), std::string::npos);
    fs::remove_all(dir);
}

// What earlier runs may have left where a lock file used to be: a link, a folder, a file no one
// may open. None of them stops the claim (and so the saving of settings).
TEST(DataFolderLockTest, WhateverLiesInTheFolderTheClaimIsTaken) {
    std::string pattern = (fs::temp_directory_path() / "lock_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    struct Leftover {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Leftover leftovers[] = {
        {"a link to elsewhere",
         [&](const fs::path& p) { fs::create_symlink(dir / "elsewhere", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"a file no one may open",
         [](const fs::path& p) {
             std::ofstream(p) << "x";
             fs::permissions(p, fs::perms::none);
         }},
    };
    for (const Leftover& l : leftovers) {
        const fs::path old = dir / "wagonwise.lock";
        fs::remove_all(old);
        l.make(old);
        DataFolderLock lock(dir);
        EXPECT_TRUE(lock.held()) << l.what << ": " << lock.problem();
        DataFolderLock second(dir);
        EXPECT_EQ(second.refusal(), DataFolderLock::Refusal::HeldElsewhere) << l.what;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
