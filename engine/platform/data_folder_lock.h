// The claim of one app on its data folder, so that two apps started on the same folder do not
// write its files at the same time.
//
// The claim is an exclusive flock on the data folder itself, held while this object lives; the
// system drops it when the process ends in any way, so a killed run never leaves the folder
// locked. Claiming the folder rather than a file in it means nothing inside can stand in the way:
// an old lock file that is a link, a folder or another user's file (left by a run as another
// user) is not ours to trust and is simply not used.
// The claim is refused, with `problem()` saying why, when another process holds it, or when the
// folder cannot be written (made by another user): the host then makes the settings store
// read-only (settings_store.h), tells the user, and the run goes on.
// Meets: the host (app/app_host.h), which takes it before the settings store is made.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
  public:
    enum class Refusal { None, HeldElsewhere, Unusable };

    // Tries once, without waiting.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held: another app has the folder, or the folder cannot be used.
    Refusal refusal() const { return refusal_; }
    const std::string& problem() const { return problem_; }

  private:
    int fd_ = -1;
    Refusal refusal_ = Refusal::None;
    std::string problem_;
};

}  // namespace engine
