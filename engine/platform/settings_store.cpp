#include "engine/platform/settings_store.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string formatFloat(float value) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return std::string(buf, result.ptr);
}

std::string errorText(int err) {
    return std::strerror(err);
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the log reads better
// without it.
std::string parseMessage(const std::exception& e) {
    std::string text = e.what();
    if (!text.empty() && text.front() == '[') {
        auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

// Damaged settings files kept aside at most; past that, one is logged and left in place.
constexpr int kMaxBrokenCopies = 100;

void closeQuietly(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(fs::path folder, std::string fileName, Access access)
    : folder_(std::move(folder)), readOnly_(access == Access::ReadOnly) {
    if (folder_.empty()) return;  // no folder: in memory only
    filePath_ = folder_ / fileName;
    if (!readOnly_) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec) {
            logLine("settings: cannot create the data folder " + folder_.string() + " (" +
                    ec.message() + "); changes will not be kept");
        }
    }
    load();
    if (!readOnly_) removeStaleTempFiles();
}

bool SettingsStore::isTempFileName(const std::string& name) const {
    const std::string prefix = filePath_.filename().string() + ".";
    constexpr std::string_view suffix = ".tmp";
    return name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A write that died before its rename leaves its temp file; the store that owns the folder now
// clears them, so they do not pile up run after run.
void SettingsStore::removeStaleTempFiles() {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (isTempFileName(it->path().filename().string())) {
            std::error_code err;
            fs::remove(it->path(), err);
        }
    }
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const Value* v = find(key);
    if (v == nullptr) return fallback;
    const int* i = std::get_if<int>(v);
    return i != nullptr ? *i : fallback;
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    const Value* v = find(key);
    if (v == nullptr) return fallback;
    const float* f = std::get_if<float>(v);
    return f != nullptr ? *f : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    const Value* v = find(key);
    if (v != nullptr) {
        if (const std::string* s = std::get_if<std::string>(v)) return *s;
    }
    return std::string(fallback);
}

bool SettingsStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void SettingsStore::setInt(std::string_view key, int value) {
    set(key, value, std::to_string(value));
}

void SettingsStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        logLine("settings: " + std::string(key) + " was set to " + formatFloat(value) +
                ", which cannot be stored; the key keeps its old value");
        return;
    }
    set(key, value, formatFloat(value));
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value), jsonQuote(value));
}

void SettingsStore::set(std::string_view key, Value value, const std::string& traceValue) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    // The trace records what the app wrote, even when the disk then refuses it: the value holds
    // for the rest of this run either way.
    trace("pref " + std::string(key) + " " + traceValue);
    writeThrough();
}

void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    writeThrough();
}

void SettingsStore::deleteAll() {
    values_.clear();
    writeThrough();
}

bool SettingsStore::save() {
    return writeThrough();
}

void SettingsStore::reload() {
    load();
}

SettingsStore::WriteFault SettingsStore::fault(WriteStep step) const {
    return faultHook_ ? faultHook_(step) : WriteFault::None;
}

void SettingsStore::load() {
    values_.clear();
    if (inMemoryOnly()) return;

    const std::string name = filePath_.string();
    std::error_code ec;
    if (!fs::exists(filePath_, ec)) return;  // a first run: nothing stored yet

    // Keeps a file the store could not fully use next to it, so that the next write does not
    // destroy what is left of a parent's settings. `move` when nothing of it was loaded.
    auto keepAside = [&](bool move) -> std::string {
        // A store that does not own the folder leaves its files alone.
        if (readOnly_) return "left as it is";
        // Each damaged file is kept: the first as `.broken`, later ones as `.broken.2`, `.3`...,
        // never over an earlier one or whatever else has one of those names.
        fs::path aside;
        std::error_code err;
        for (int n = 1; n <= kMaxBrokenCopies; ++n) {
            fs::path candidate = filePath_;
            candidate += n == 1 ? std::string(".broken") : ".broken." + std::to_string(n);
            std::error_code gone;
            if (fs::symlink_status(candidate, gone).type() == fs::file_type::not_found) {
                aside = candidate;
                break;
            }
        }
        if (aside.empty())
            return "could not keep it aside (" + std::to_string(kMaxBrokenCopies) +
                   " damaged copies are kept already)";
        if (move) {
            fs::rename(filePath_, aside, err);
        } else {
            fs::copy_file(filePath_, aside, fs::copy_options::none, err);
        }
        if (err) return "could not keep it aside as " + aside.string() + " (" + err.message() + ")";
        return (move ? "moved to " : "copied to ") + aside.string();
    };

    std::string text, why;
    switch (assets::readRegularFile(name, assets::fileLimit::kSettings, text, &why)) {
        case assets::FileRead::Ok:
            break;
        case assets::FileRead::Missing:
            return;  // gone since the check: nothing stored
        case assets::FileRead::NotAFile:
        case assets::FileRead::TooLarge:
        case assets::FileRead::Unreadable:
            logLine("settings: " + name + " " + why + "; " + keepAside(true) + ", starting empty");
            return;
    }

    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        logLine("settings: " + name + " is not valid JSON (" + parseMessage(e) + "); " +
                keepAside(true) + ", starting empty");
        return;
    }
    if (!doc.is_object()) {
        logLine("settings: " + name + " holds a JSON " + doc.type_name() +
                ", not an object of keys; " + keepAside(true) + ", starting empty");
        return;
    }

    bool skipped = false;
    for (auto& [key, item] : doc.items()) {
        std::string problem;
        if (item.is_number_integer()) {
            // Unsigned and signed integers both land here; a stored int is 32 bits.
            bool fits = item.is_number_unsigned()
                            ? item.get<std::uint64_t>() <=
                                  static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : item.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  item.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (fits) {
                values_.emplace(key, static_cast<int>(item.get<std::int64_t>()));
            } else {
                problem = "an integer beyond 32 bits (" + item.dump() + ")";
            }
        } else if (item.is_number_float()) {
            double d = item.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
                values_.emplace(key, static_cast<float>(d));
            } else {
                problem = "a number beyond float range (" + item.dump() + ")";
            }
        } else if (item.is_string()) {
            values_.emplace(key, item.get<std::string>());
        } else {
            problem = std::string("a ") + item.type_name() + ", not a number or text";
        }
        if (!problem.empty()) {
            skipped = true;
            logLine("settings: " + name + ": key " + jsonQuote(key) + " holds " + problem +
                    "; skipped");
        }
    }
    if (skipped) {
        logLine("settings: " + name + " had entries that were skipped; " + keepAside(false));
    }
}

bool SettingsStore::writeThrough() {
    if (inMemoryOnly()) return true;
    if (readOnly_) return false;  // said once, when the store was made read-only

    json doc = json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            doc[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            doc[key] = static_cast<double>(*f);  // exact; reads back as the same float
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    const std::string name = filePath_.string();
    // A name of its own for every write (mkstemps), in the same folder so that the rename stays
    // on one file system: two writers never write through the same temp file.
    std::string tmp = filePath_.string() + ".XXXXXX.tmp";

    int fd = -1;
    bool created = false;
    auto fail = [&](const char* step, int err) {
        closeQuietly(fd);
        if (created) ::unlink(tmp.c_str());
        logLine("settings: could not save " + name + " (" + step + ": " + errorText(err) +
                "); the previous file is kept");
        return false;
    };
    // A simulated full disk reports the errno a real one would.
    constexpr int kSimulatedError = ENOSPC;

    switch (fault(WriteStep::OpenTemp)) {
        case WriteFault::Crash:
            return false;
        case WriteFault::Fail:
            return fail("creating the temporary file", kSimulatedError);
        case WriteFault::None:
            break;
    }
    fd = ::mkstemps(tmp.data(), 4);
    if (fd < 0) return fail("creating the temporary file", errno);
    created = true;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Readable like any file the user saves; mkstemps makes it private.
    ::fchmod(fd, 0644);

    {
        const WriteFault wf = fault(WriteStep::WriteTemp);
        // A fault at this step strikes half way through, as a disk that fills up does.
        const size_t length = wf == WriteFault::None ? text.size() : text.size() / 2;
        size_t done = 0;
        while (done < length) {
            ssize_t n = ::write(fd, text.data() + done, length - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail("writing the temporary file", errno);
            }
            done += static_cast<size_t>(n);
        }
        if (wf == WriteFault::Crash) return false;
        if (wf == WriteFault::Fail) return fail("writing the temporary file", kSimulatedError);
    }

    switch (fault(WriteStep::SyncTemp)) {
        case WriteFault::Crash:
            return false;
        case WriteFault::Fail:
            return fail("flushing the temporary file", kSimulatedError);
        case WriteFault::None:
            break;
    }
    if (::fsync(fd) != 0) return fail("flushing the temporary file", errno);
    // Some file systems report a deferred write error only at close.
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("closing the temporary file", errno);

    switch (fault(WriteStep::Rename)) {
        case WriteFault::Crash:
            return false;
        case WriteFault::Fail:
            return fail("replacing the old file", kSimulatedError);
        case WriteFault::None:
            break;
    }
    if (::rename(tmp.c_str(), filePath_.c_str()) != 0) return fail("replacing the old file", errno);
    created = false;

    // The rename is only durable once the folder's entry is on disk. The new file is in place
    // already, so a failure here is reported but the write counts as done.
    WriteFault sf = fault(WriteStep::SyncFolder);
    if (sf == WriteFault::Crash) return false;
    int err = 0;
    if (sf == WriteFault::Fail) {
        err = kSimulatedError;
    } else {
        int dirFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0 || ::fsync(dirFd) != 0) err = errno;
        closeQuietly(dirFd);
    }
    if (err != 0) {
        logLine("settings: saved " + name + " but could not sync its folder (" + errorText(err) +
                "); a power cut now could still lose this change");
    }
    return true;
}

}  // namespace engine
