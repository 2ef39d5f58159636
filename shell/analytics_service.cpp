#include "shell/analytics_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/file_replace.h"
#include "engine/platform/platform.h"
#include "shell/progress_summary.h"

namespace {

std::unique_ptr<AnalyticsService>& installed() {
    static std::unique_ptr<AnalyticsService> s;
    return s;
}

// Texts reach the log as the app has them; bytes that are not UTF-8 become U+FFFD rather than
// losing the line.
std::string jsonLine(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json common(const char* kind, const std::string& userId) {
    nlohmann::json j;
    j["time"] = engine::World::exists() ? engine::gameTime().unscaledTime() : 0.0;
    j["date"] = engine::platform().calendar().todayString();
    j["kind"] = kind;
    if (!userId.empty()) j["user"] = userId;
    return j;
}

}  // namespace

std::filesystem::path LocalAnalytics::logFile() {
    const auto& folder = engine::platform().dataFolder();
    if (folder.empty()) return {};
    return folder / kFileName;
}

void LocalAnalytics::logEvent(const std::string& name,
                              const std::vector<AnalyticsParameter>& parameters) {
    if (!collecting_) return;
    nlohmann::json j = common("event", userId_);
    j["name"] = name;
    // Kept as a list: the order of the parameters is part of what was sent.
    nlohmann::json params = nlohmann::json::array();
    for (const auto& [key, value] : parameters) params.push_back({key, value});
    j["params"] = params;
    append(jsonLine(j));
}

void LocalAnalytics::logScreenView(const std::string& screenName, const std::string& screenClass) {
    if (!collecting_) return;
    nlohmann::json j = common("screen_view", userId_);
    j["screen_name"] = screenName;
    j["screen_class"] = screenClass;
    append(jsonLine(j));
}

namespace {

// Appends one line in a single write (opened for reading too, to look at the last byte), so lines
// of two apps on one folder never interleave. A log whose last line was cut short (a run killed
// mid-write, a full disk) does not end in a newline: this line then starts on a fresh one, so only
// the torn line is lost.
std::string appendLine(const std::filesystem::path& file, const std::string& line,
                       size_t& sizeAfter) {
    int fd =
        ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "it is not a regular file";
    }
    std::string text;
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text = "\n";
    text += line;
    text += '\n';
    std::string problem;
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = std::strerror(errno);
            break;
        }
        done += size_t(n);
    }
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    sizeAfter = size_t(st.st_size) + text.size();
    return problem;
}

}  // namespace

void LocalAnalytics::append(const std::string& line) {
    std::filesystem::path file = logFile();
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    size_t size = 0;
    const std::string problem = appendLine(file, line, size);
    const bool failed = !problem.empty();
    // A log that cannot be trimmed (said once) is not tried again at every event of this run.
    if (!failed && size > trimAboveBytes && !trimFailed_) trimFailed_ = !trimLog(file, keepBytes);
    // One line for a failure, not one per event: a full disk should not flood the log.
    if (failed && !lastWriteFailed_)
        engine::logLine("analytics: cannot write the event log " + file.string() + " (" + problem +
                        ")");
    lastWriteFailed_ = failed;
}

std::vector<nlohmann::json> LocalAnalytics::readLog(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::string text, why;
    switch (engine::assets::readRegularFile(file.string(), engine::assets::fileLimit::kEventLog,
                                            text, &why)) {
        case engine::assets::FileRead::Ok:
            break;
        case engine::assets::FileRead::Missing:
            return events;
        default:
            engine::logLine("analytics: the event log " + file.string() + " " + why + "; not read");
            return events;
    }
    size_t lineNo = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        const bool whole = end != std::string::npos;
        if (!whole) end = text.size();
        ++lineNo;
        std::string_view line(text.data() + at, end - at);
        at = whole ? end + 1 : end;
        if (line.empty()) continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            engine::logLine("analytics: " + file.string() + " line " + std::to_string(lineNo) +
                            " is not a whole event (" +
                            (whole ? "not a JSON object" : "cut short") + "); skipped");
            continue;
        }
        events.push_back(std::move(j));
    }
    return events;
}

bool LocalAnalytics::trimLog(const std::filesystem::path& file, size_t keep) {
    std::string text, why;
    if (engine::assets::readRegularFile(file.string(), engine::assets::fileLimit::kEventLog, text,
                                        &why) != engine::assets::FileRead::Ok) {
        engine::logLine("analytics: the event log " + file.string() + " " + why + "; not trimmed");
        return false;
    }
    // Lines from the end, as long as they fit in `keep`: the first of them is `cut`.
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.emplace_back(text.data() + at, end - at);
        at = end;
    }
    size_t cut = lines.size(), kept = 0;
    while (cut > 0 && kept + lines[cut - 1].size() <= keep) kept += lines[--cut].size();
    if (cut == 0) return true;
    ProgressSummary summary;
    for (size_t i = 0; i < cut; ++i) {
        // A torn line among the old ones was lost already; it folds to nothing.
        nlohmann::json j = nlohmann::json::parse(lines[i], nullptr, false);
        if (!j.is_discarded()) summary.Add(j);
    }
    std::string next = jsonLine(summary.ToLine()) + "\n";
    for (size_t i = cut; i < lines.size(); ++i) next += lines[i];
    std::string problem;
    if (!engine::replaceFile(file, next, &problem)) {
        engine::logLine("analytics: cannot trim the event log " + file.string() + " (" + problem +
                        ")");
        return false;
    }
    return true;
}

bool LocalAnalytics::clearLog() {
    const std::filesystem::path file = logFile();
    if (file.empty()) return true;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) {
        engine::logLine("analytics: cannot remove the event log " + file.string() + " (" +
                        ec.message() + ")");
        return false;
    }
    return true;
}

AnalyticsService& analyticsService() {
    if (auto& s = installed()) return *s;
    return engine::world().service<LocalAnalytics>("app.analytics.local");
}

std::unique_ptr<AnalyticsService> installAnalyticsService(
    std::unique_ptr<AnalyticsService> service) {
    return std::exchange(installed(), std::move(service));
}
