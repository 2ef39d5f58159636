/*
 * Connects a second start of the app to the copy already running, over a Unix domain socket. Both
 * sides derive the same path from the data folder; the sender connects, writes one line and
 * closes, while the listener collects bytes per connection across calls to poll until a line is
 * whole. There is no thread here: requests move on only when poll is called. The kernel queues
 * connections, so a sender can succeed before the listener has looked at its message.
 */
#include "engine/platform/single_instance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

bool fillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The path must leave room for its terminating zero: with Linux's 108-byte sun_path, 107 bytes
    // fit and 108 are refused rather than cut short.
    if (text.empty() || text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Returns a connected descriptor the caller must close, or -1 on any failure, including a path
// that is too long.
int connectTo(const std::filesystem::path& path) {
    sockaddr_un address;
    if (!fillAddress(path, address)) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// FNV-1a: a short, stable name for a data folder's path.
std::string folderHash(const std::string& text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    // Sixteen hex digits and the terminating zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The kernel supplies the peer's user id, so the sender cannot choose it; a failed lookup counts
// as another user.
bool fromOwnUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Takes the line without its newline. "open x" gives the address "x", while "open " with nothing
// after it is no request.
std::optional<SingleInstance::Request> parse(const std::string& line) {
    SingleInstance::Request r;
    if (line == "front") {
        r.front = true;
        return r;
    }
    constexpr std::string_view open = "open ";
    if (line.rfind(open, 0) == 0 && line.size() > open.size()) {
        r.address = line.substr(open.size());
        return r;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path SingleInstance::socketPathFor(const std::filesystem::path& dataFolder) {
    std::error_code ec;
    // Made absolute and normalised before hashing, so "/a/./b" and "/a/b" lead to the same socket.
    std::filesystem::path folder = std::filesystem::absolute(dataFolder, ec);
    if (ec) folder = dataFolder;
    const std::string name =
        "wagonwise-" + folderHash(folder.lexically_normal().string()) + ".sock";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
            return std::filesystem::path(runtime) / name;
    }
    return folder / name;
}

bool SingleInstance::handOver(const std::filesystem::path& socket, const Request& request) {
    int fd = connectTo(socket);
    if (fd < 0) return false;
    std::string line = request.front ? "front\n" : "open " + request.address + "\n";
    bool sent = line.size() <= kMaxMessage;
    // send may take only part of the line, so the loop goes on from what was accepted.
    // MSG_NOSIGNAL turns a vanished listener into an error return instead of a SIGPIPE that would
    // end the process.
    for (size_t done = 0; sent && done < line.size();) {
        ssize_t n = ::send(fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            sent = false;
        else
            done += size_t(n);
    }
    ::close(fd);
    return sent;
}

std::unique_ptr<SingleInstance> SingleInstance::listen(const std::filesystem::path& socket,
                                                       std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SingleInstance> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    sockaddr_un address;
    if (!fillAddress(socket, address))
        return fail("the socket path " + socket.string() + " is too long");
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return fail(std::string("no socket: ") + std::strerror(errno));
    // bind creates the socket file under the umask: 0777 without 0177 leaves 0600. The umask
    // belongs to the whole process, so each path below restores it.
    const mode_t old = ::umask(0177);  // the socket is for this user only
    int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (rc != 0 && errno == EADDRINUSE) {
        // Someone's socket is there: a live copy answers; a dead one's is replaced. Only a socket
        // of our own is removed.
        if (int live = connectTo(socket); live >= 0) {
            ::close(live);
            ::umask(old);
            ::close(fd);
            return fail("another copy is running");
        }
        struct stat st {};
        // lstat does not follow a symbolic link, so a link at this path is not taken for a socket
        // and stays.
        if (::lstat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlink(socket.c_str());
            rc = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    ::umask(old);
    if (rc != 0 || ::listen(fd, 8) != 0) {
        // Read before close, which may change errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        return fail("cannot listen on " + socket.string() + " (" + why + ")");
    }
    // From here the object owns the descriptor, and its destructor closes it and removes the
    // socket file.
    std::unique_ptr<SingleInstance> self(new SingleInstance());
    self->fd_ = fd;
    self->path_ = socket;
    return self;
}

SingleInstance::~SingleInstance() {
    for (Pending& p : pending_) ::close(p.fd);
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
}

// `handle` runs while `p` refers into pending_, so it must not call poll on this object.
void SingleInstance::poll(const std::function<void(const Request&)>& handle) {
    for (;;) {
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c < 0) break;
        if (!fromOwnUser(c)) {
            logLine("single copy: a connection from another user is refused");
            ::close(c);
            continue;
        }
        pending_.push_back({c, {}, 0});
    }
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        bool done = false, ended = false;
        char buf[1024];
        for (;;) {
            ssize_t n = ::recv(p.fd, buf, sizeof buf, 0);
            if (n > 0) {
                p.buffer.append(buf, size_t(n));
                if (p.buffer.size() > kMaxMessage) {
                    ended = true;
                    break;
                }
                continue;
            }
            if (n == 0) ended = true;
            break;  // n < 0: nothing more now (or an error: the poll limit ends it)
        }
        std::string line;
        if (auto nl = p.buffer.find('\n'); nl != std::string::npos) {
            line = p.buffer.substr(0, nl);
            done = true;
        }
        // A whole line wins over `ended`, so a sender that writes and closes at once is still
        // served. Otherwise the count grows by one per poll, and the 121st without a line drops
        // the connection.
        if (done || ended || ++p.polls > kMaxPolls) {
            if (done) {
                if (auto r = parse(line))
                    handle(*r);
                else
                    logLine("single copy: a message that is no request is dropped");
            } else {
                logLine("single copy: an unfinished message is dropped");
            }
            ::close(p.fd);
            // The next entry moves into slot i, so i stays as it is.
            pending_.erase(pending_.begin() + long(i));
            continue;
        }
        ++i;
    }
}

}  // namespace engine
