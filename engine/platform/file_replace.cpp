/*
 * Builds the new content under a unique name beside the target, so the final rename stays within
 * one folder and swaps the name in one step. Until that rename succeeds the target is untouched,
 * and a failed step removes the temporary file.
 */
#include "engine/platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool replaceFile(const std::filesystem::path& file, std::string_view text, std::string* problem) {
    std::string tmp = file.string() + ".XXXXXX.tmp";
    // The 4 is the length of ".tmp": the X's before it are replaced inside `tmp` itself.
    int fd = ::mkstemps(tmp.data(), 4);
    auto fail = [&](const char* step) {
        // Saved first, because close and unlink may change errno.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        if (problem) *problem = std::string(step) + ": " + std::strerror(err);
        return false;
    };
    if (fd < 0) {
        if (problem) *problem = std::string("creating the temporary file: ") + std::strerror(errno);
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fchmod(fd, 0644);
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("writing the temporary file");
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) return fail("flushing the temporary file");
    const int closed = ::close(fd);
    // The descriptor is spent even if close failed, so `fail` must not close it again.
    fd = -1;
    if (closed != 0) return fail("closing the temporary file");
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("replacing the old file");
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
