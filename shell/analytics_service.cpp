#include "shell/analytics_service.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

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

void LocalAnalytics::append(const std::string& line) {
    std::filesystem::path file = logFile();
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    out.flush();
    bool failed = !out;
    // One line for a failure, not one per event: a full disk should not flood the log.
    if (failed && !lastWriteFailed_)
        engine::logLine("analytics: cannot write the event log " + file.string());
    lastWriteFailed_ = failed;
}

AnalyticsService& analyticsService() {
    if (auto& s = installed()) return *s;
    return engine::world().service<LocalAnalytics>("app.analytics.local");
}

std::unique_ptr<AnalyticsService> installAnalyticsService(
    std::unique_ptr<AnalyticsService> service) {
    return std::exchange(installed(), std::move(service));
}
