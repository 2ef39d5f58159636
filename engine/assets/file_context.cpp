/*
 * Reads content files within a size limit, parses JSON and turns loading problems into log lines
 * that say where they arose. While a file's objects are being built, references to other objects
 * are only queued; resolveAll must run after every root has been added, because lookup searches
 * those roots. Each failure goes through error, which raises both the context's own count and a
 * process-wide total. Reading is separate from that: the read functions return a status and a
 * reason, and leave reporting to the caller.
 */
#include "engine/assets/file_context.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine::assets {
namespace {
// Sums the errors of every context and of direct callers of countContentError; nothing here resets
// it.
int gContentErrors = 0;
}

void countContentError() {
    ++gContentErrors;
}
int contentErrorCount() {
    return gContentErrors;
}

void FileContext::error(const std::string& message) {
    ++errors_;
    countContentError();
    std::string line = file_;
    if (current_) line += ": object '" + current_->path() + "'";
    if (!fieldPath.empty()) line += ": field '" + fieldPathText() + "'";
    logLine(line + ": " + message);
}

void FileContext::resolveObject(const std::string& path, std::function<std::string(Object*)> done) {
    // The current object and field path are copied because loading moves on before the path is
    // resolved; resolveAll puts them back so a late error still names the right place.
    pending_.push_back({path, current_, fieldPath, std::move(done)});
}

// Paths starting with "./" or "../" walk from the given object; others start at a root's name.
// Null means nothing matched.
Object* FileContext::lookup(const std::string& path, Object* from) const {
    if (path == ".") return from;
    if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
        Object* cur = from;
        std::string_view rest = path;
        // "../Door/Knob" goes to the parent, then its Door, then Knob. Climbing above a root makes
        // cur null, which ends the walk with null. Empty and "." segments are skipped.
        while (!rest.empty() && cur) {
            size_t slash = rest.find('/');
            std::string_view seg = rest.substr(0, slash);
            if (seg == "..")
                cur = cur->parent();
            else if (seg != "." && !seg.empty())
                cur = cur->find(seg);
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        return cur;
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        // Roots may share a name, so a failed search below one goes on to the next; a bare name
        // takes the first match.
        if (Object* o = r->find(std::string_view(path).substr(slash + 1))) return o;
    }
    return nullptr;
}

void FileContext::resolveAll() {
    while (!pending_.empty()) {
        // The batch is moved out first because a callback may call resolveObject, and growing
        // pending_ during the iteration would invalidate it. Additions are picked up by the next
        // round.
        auto batch = std::move(pending_);
        pending_.clear();
        for (auto& p : batch) {
            current_ = p.from;
            fieldPath = p.fieldPath;
            Object* o = lookup(p.path, p.from);
            if (!o) {
                error("no object at '" + p.path + "'");
                continue;
            }
            // The callback returns an empty string on success, otherwise the problem to report.
            std::string problem = p.done(o);
            if (!problem.empty()) error(problem);
        }
    }
    current_ = nullptr;
    fieldPath.clear();
}

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a plain file";
}

std::string sizeText(std::size_t bytes) {
    // A larger unit is used only when it divides exactly: 2048 gives "2 KB", but 1536 stays "1536
    // bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

FileRead readRegularFile(const std::string& file, std::size_t maxBytes, std::string& out,
                         std::string* why) {
    out.clear();
    auto refuse = [&](FileRead r, std::string reason) {
        // Clearing again drops anything already read, so a refusal halfway through never hands
        // back partial content.
        out.clear();
        if (why) *why = std::move(reason);
        return r;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist and counts
        // as missing.
        if (err == ENOENT || err == ENOTDIR) return refuse(FileRead::Missing, "no such file");
        return refuse(FileRead::Unreadable,
                      std::string("cannot be opened (") + std::strerror(err) + ")");
    }
    struct stat st {};
    // Examining the open descriptor rather than the name ensures that the file checked is the one
    // read.
    if (::fstat(fd, &st) != 0) {
        // Saved before close, which may overwrite errno.
        int err = errno;
        ::close(fd);
        return refuse(FileRead::Unreadable,
                      std::string("cannot be examined (") + std::strerror(err) + ")");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(FileRead::NotAFile,
                      std::string("is not a regular file (") + kindOf(st.st_mode) + ")");
    }
    auto tooLarge = [&] {
        return refuse(FileRead::TooLarge,
                      "is larger than the " + sizeText(maxBytes) + " such a file may have");
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    // Reserved only after the size check, so the limit also bounds this allocation.
    out.reserve(static_cast<std::size_t>(st.st_size));
    // The file may grow while it is read: read no more than the limit allows.
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            // Checked before appending, so out never exceeds the limit; a file of exactly maxBytes
            // is accepted.
            if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
                ::close(fd);
                return tooLarge();
            }
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            int err = errno;
            ::close(fd);
            return refuse(FileRead::Unreadable,
                          std::string("cannot be read (") + std::strerror(err) + ")");
        }
    }
    ::close(fd);
    return FileRead::Ok;
}

std::string invalidJsonLine(const std::string& file, const std::string& error, FileRead read) {
    return file + (read == FileRead::Ok ? ": not valid JSON: " : ": ") + error;
}

JsonFile readJsonFile(const std::string& file, Json& out, std::string* error, FileRead* read) {
    std::string text, why;
    const FileRead r = readRegularFile(file, fileLimit::kContent, text, &why);
    if (read) *read = r;
    switch (r) {
        case FileRead::Ok:
            break;
        case FileRead::Missing:
            // Neither out nor error is touched here; only the status tells the caller.
            return JsonFile::Missing;
        case FileRead::NotAFile:
        case FileRead::TooLarge:
        case FileRead::Unreadable:
            if (error) *error = "the file " + why;
            return JsonFile::Invalid;
    }
    try {
        // A parse error throws before the assignment, so out keeps its earlier value.
        out = Json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return JsonFile::Invalid;
    }
    return JsonFile::Ok;
}

}  // namespace engine::assets
