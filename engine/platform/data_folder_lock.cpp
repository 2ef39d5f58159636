/*
 * Takes an exclusive lock on a file in the data folder and keeps its descriptor open as the claim.
 * Any failure leaves fd_ at -1 and the reason in problem_.
 */
#include "engine/platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // O_NOFOLLOW refuses a symbolic link as the lock file; O_CLOEXEC keeps programs started later
    // from inheriting the descriptor.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem_ = "cannot make the lock file " + file.string() + " (" + std::strerror(errno) + ")";
        return;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, since close may overwrite errno.
        int err = errno;
        ::close(fd);
        problem_ = err == EWOULDBLOCK
                       ? "another Wagonwise is using the data folder " + folder.string()
                       : "cannot lock " + file.string() + " (" + std::strerror(err) + ")";
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

}  // namespace engine
