// The claim of one app on its data folder, so that two apps started on the same folder do not
// write its files at the same time.
//
// The lock is an exclusive flock on `wagonwise.lock` in the folder, held while this object lives;
// the system drops it when the process ends in any way, so a killed run never leaves the folder
// locked. When another process holds it, `held()` is false and `problem()` says so: the host then
// makes the settings store read-only (settings_store.h) and the run goes on.
// Meets: the host (app/app_host.h), which takes it before the settings store is made.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "wagonwise.lock";

    // Tries once, without waiting.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held (another app has the folder, or the lock file cannot be made).
    const std::string& problem() const { return problem_; }

  private:
    int fd_ = -1;
    std::string problem_;
};

}  // namespace engine
