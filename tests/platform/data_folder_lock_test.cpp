// The claim on a data folder: one holder at a time, dropped with its holder.
#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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

    // A folder where the lock file cannot be made says why.
    DataFolderLock nowhere(dir / "missing" / "deeper");
    EXPECT_FALSE(nowhere.held());
    EXPECT_NE(nowhere.problem().find("cannot make the lock file"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
