/*
 * Implements the dependency check, the crash reporter and the remote configuration on local files
 * and memory. The crash reporter keeps one static folder text, set when reporting is switched on
 * and read again by the terminate handler. RemoteConfig moves values through three maps: Fetch
 * fills fetched_ from the override file, Activate lays those over defaults_ to build active_, and
 * Value reads active_ only.
 */
#include "services/local_services.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"
#include "engine/core/schema.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace services {
namespace {

constexpr const char* kOverrideFile = "remote_settings.json";

// An empty text means reporting is off; reportingUncaught and WriteReport both test for that.
std::string& crashFolder() {
    static std::string folder;  // kept as text: the terminate path only uses C stdio
    return folder;
}

// Rethrowing the current exception is how its type and text are reached here, and the catch-all
// covers thrown values not derived from std::exception. A terminate handler must not return, hence
// the abort after the report is written.
[[noreturn]] void onTerminate() {
    std::string what = "terminate without an exception";
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = std::string("uncaught exception: ") + ex.what();
        } catch (...) {
            what = "uncaught exception of an unknown type";
        }
    }
    CrashReporter::WriteReport(what);
    std::abort();
}

}  // namespace

std::string Name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

DependencyTask CheckAndFixDependenciesAsync() {
    return {true, DependencyStatus::Available};
}

void CrashReporter::ReportUncaughtExceptionsAsFatal(const std::filesystem::path& dataFolder) {
    if (dataFolder.empty()) {
        engine::logLine("CrashReporter: no data folder; crashes are not recorded");
        return;
    }
    // The folder is set before the handler is installed, so the handler finds it whenever it runs.
    crashFolder() = (dataFolder / "crash-reports").string();
    std::set_terminate(onTerminate);
}

bool CrashReporter::reportingUncaught() {
    return !crashFolder().empty();
}

std::filesystem::path CrashReporter::WriteReport(const std::string& what) {
    if (crashFolder().empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(crashFolder(), ec);
    // One file a report, numbered, so a crash never overwrites the last one.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path file =
            std::filesystem::path(crashFolder()) / ("crash-" + std::to_string(n) + ".txt");
        if (std::filesystem::exists(file, ec)) continue;
        // Mode "wx" fails if the file already exists, so one created since the exists check is
        // passed over rather than overwritten. With crash-1.txt and crash-2.txt present the report
        // goes to crash-3.txt; when no number up to 999 can be opened, the result is an empty
        // path.
        if (std::FILE* f = std::fopen(file.string().c_str(), "wx")) {
            std::fprintf(f, "wagonwise crash report\n%s\n", what.c_str());
            std::fclose(f);
            return file;
        }
    }
    return {};
}

RemoteConfig& RemoteConfig::Get() {
    return engine::world().service<RemoteConfig>("app.remote_config");
}

// Replaces the whole set of defaults, then lays the fetched values over it again, so a key that
// was fetched keeps its fetched value.
void RemoteConfig::SetDefaults(ConfigValues defaults) {
    defaults_ = std::move(defaults);
    active_ = defaults_;
    for (auto& [k, v] : fetched_) active_[k] = v;
}

// Drops the previous fetch first, so a key removed from the override file does not linger in
// fetched_. The result is true for an unreadable file too; callers tell the cases apart by
// lastFetchStatus. Values already active stay as they are until Activate or SetDefaults rebuilds
// them.
bool RemoteConfig::Fetch() {
    const std::filesystem::path folder = engine::platform().dataFolder();
    fetched_.clear();
    if (folder.empty() || !std::filesystem::exists(folder / kOverrideFile)) {
        status_ = FetchStatus::Success;  // nothing overridden
        fetchTime_ = engine::formatDate(engine::platform().calendar().today());
        return true;
    }
    const std::string file = (folder / kOverrideFile).string();
    engine::Json j;
    std::string why;
    if (engine::assets::readJsonFile(file, j, &why) != engine::assets::JsonFile::Ok ||
        !j.is_object()) {
        engine::logLine("RemoteSettings: " + file + " is not one JSON object; defaults kept");
        status_ = FetchStatus::Failure;
        return true;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const engine::Json& v = it.value();
        // The integer test must come before the general number test, which accepts integers as
        // well: 5 is kept as a long long, 5.5 as a double.
        if (v.is_string())
            fetched_[it.key()] = v.get<std::string>();
        else if (v.is_boolean())
            fetched_[it.key()] = v.get<bool>();
        else if (v.is_number_integer())
            fetched_[it.key()] = v.get<long long>();
        else if (v.is_number())
            fetched_[it.key()] = v.get<double>();
        else
            engine::logLine("RemoteSettings: " + file + ": " + it.key() +
                            " must be a text, a number or true/false; left out");
    }
    status_ = FetchStatus::Success;
    fetchTime_ = engine::formatDate(engine::platform().calendar().today());
    return true;
}

void RemoteConfig::Activate() {
    active_ = defaults_;
    for (auto& [k, v] : fetched_) active_[k] = v;
}

ConfigValue RemoteConfig::Value(const std::string& key) const {
    auto it = active_.find(key);
    // An unknown key gives an empty text, the same answer as a key whose value is an empty text.
    return it == active_.end() ? ConfigValue(std::string()) : it->second;
}

// The listener may be called inside this function, before the caller has received its id. It is
// therefore stored as a copy, leaving the parameter usable for that call.
int RemoteConfig::AddUpdateListener(UpdateListener listener) {
    const int id = next_++;
    listeners_.emplace_back(id, listener);
    const std::filesystem::path folder = engine::platform().dataFolder();
    if (!folder.empty() && std::filesystem::exists(folder / kOverrideFile)) {
        Fetch();
        std::vector<std::string> keys;
        for (auto& [k, v] : fetched_) keys.push_back(k);
        if (status_ == FetchStatus::Success)
            listener("", keys);
        else
            listener("the override file could not be read", {});
    }
    return id;
}

void RemoteConfig::RemoveUpdateListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace services
