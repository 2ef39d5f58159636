/*
 * Holds an exclusive flock on the data folder itself for the object's lifetime; the constructor
 * opens, locks and checks the folder, then either keeps the descriptor or records a refusal with
 * its text.
 */
#include "engine/platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    // Without O_CLOEXEC a program started by exec would inherit the descriptor and could keep the
    // lock held after the destructor's close.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        refusal_ = Refusal::Unusable;
        problem_ =
            "cannot open the data folder " + folder.string() + " (" + std::strerror(errno) + ")";
        return;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, since close may overwrite errno.
        int err = errno;
        ::close(fd);
        refusal_ = err == EWOULDBLOCK ? Refusal::HeldElsewhere : Refusal::Unusable;
        problem_ = err == EWOULDBLOCK
                       ? "another Wagonwise is using the data folder " + folder.string()
                       : "cannot lock the data folder " + folder.string() + " (" +
                             std::strerror(err) + ")";
        return;
    }
    // A folder this user may not write (made by a run as another user) would fail every save.
    if (::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        int err = errno;
        ::close(fd);
        refusal_ = Refusal::Unusable;
        problem_ =
            "cannot write in the data folder " + folder.string() + " (" + std::strerror(err) + ")";
        return;
    }
    // Stored only on success; the failure paths have already closed their descriptor.
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

}  // namespace engine
