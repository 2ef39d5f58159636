// The outside services platform as this app runs it: local implementations only. Nothing here
// opens a network connection.
//
// - The dependency check: an asynchronous task with a status; on this platform everything it
//   needs is built in, so the task completes at once with "Available".
// - The crash reporter: switched on, an uncaught exception (the C++ terminate path) writes a
//   report into the data folder's "crash-reports" folder before the process ends. Reports stay
//   there; nothing is sent.
// - The remote configuration: defaults, activated values and a real-time update listener. There
//   is no server: fetching reads the optional override file "remote_settings.json" in the data
//   folder (one JSON object of key to text, number or true/false), and a listener added while that
//   file exists receives one update with its keys. Without the file the defaults stay.
// Meets: ServicesInit, CrashReportInit, RemoteSettings.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace services {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
std::string Name(DependencyStatus status);

struct DependencyTask {
    bool completed = false;
    DependencyStatus result = DependencyStatus::UnavailableOther;
};
// Starts the check (the local one is done at once).
DependencyTask CheckAndFixDependenciesAsync();

class CrashReporter {
  public:
    // Uncaught exceptions are reported as fatal into `dataFolder`/crash-reports.
    static void ReportUncaughtExceptionsAsFatal(const std::filesystem::path& dataFolder);
    static bool reportingUncaught();
    // Writes one report now (what the terminate path does); returns the file, or empty.
    static std::filesystem::path WriteReport(const std::string& what);
};

using ConfigValue = std::variant<std::string, long long, double, bool>;
using ConfigValues = std::map<std::string, ConfigValue>;

enum class FetchStatus { Success, Failure, NoFetchYet };

class RemoteConfig {
  public:
    using UpdateListener =
        std::function<void(const std::string& error, const std::vector<std::string>& keys)>;

    static RemoteConfig& Get();  // this run's

    void SetDefaults(ConfigValues defaults);
    // Reads the override file; returns whether the fetch completed.
    bool Fetch();
    FetchStatus lastFetchStatus() const { return status_; }
    std::string fetchTime() const { return fetchTime_; }
    // The fetched values take effect over the defaults.
    void Activate();
    ConfigValue Value(const std::string& key) const;

    int AddUpdateListener(UpdateListener listener);
    void RemoveUpdateListener(int id);

  private:
    ConfigValues defaults_, fetched_, active_;
    FetchStatus status_ = FetchStatus::NoFetchYet;
    std::string fetchTime_;
    std::vector<std::pair<int, UpdateListener>> listeners_;
    int next_ = 1;
};

}  // namespace services
