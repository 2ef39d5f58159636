// The analytics service: where the app's events and screen views go.
//
// The app talks to it only through the facade EventLog (event_log.h), which gives every event
// its shape. This interface is what any service must accept: a named event with text parameters, a
// screen view (screen name and screen class), a user id and a collection switch.
//
// The default service is LocalAnalytics: nothing leaves the device, which is the safe default for
// an app made for small children. It appends each event and screen view as one JSON line to the
// on-device event log, `events.jsonl` in the app's data folder (engine::platform().dataFolder()),
// and keeps nothing on disk when the data folder is empty. Each line goes out in one append; a log
// whose last line was cut short gets the next line on a fresh one, and the reader (readLog) skips
// a torn line with a log line, so one bad line never costs the ones after it. While collection is
// off it records nothing; collection is on from the start, as analytics clients usually are, and
// the services' ready notice switches it on again.
//
// The log stays bounded. Once an append takes it past `trimAboveBytes`, its oldest lines are
// folded into one line of kind "summary" at its front (ProgressSummary, which is what the
// grown-ups' corner and the wagons' stars read) and only the newest `keepBytes` of lines are kept
// after it, in one atomic replacement of the file: a crash leaves the old log or the new one,
// never a figure counted twice or lost.
//
// A build that has a provider installs it with installAnalyticsService(); otherwise each World gets
// its own LocalAnalytics (so runs and tests never share a user id or a collection switch).
// Meets: EventLog (the only caller), engine/platform (the data folder), engine/core/log.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

using AnalyticsParameter = std::pair<std::string, std::string>;

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // One named event with its text parameters, in the order given.
    virtual void logEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    // The service's standard screen-view event.
    virtual void logScreenView(const std::string& screenName, const std::string& screenClass) = 0;
    virtual void setUserId(const std::string& id) = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
};

class LocalAnalytics : public AnalyticsService {
  public:
    static constexpr const char* kFileName = "events.jsonl";

    void logEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void logScreenView(const std::string& screenName, const std::string& screenClass) override;
    void setUserId(const std::string& id) override { userId_ = id; }
    void setCollectionEnabled(bool enabled) override { collecting_ = enabled; }

    const std::string& userId() const { return userId_; }
    bool collecting() const { return collecting_; }
    // The event log of the installed data folder; empty when there is no data folder.
    static std::filesystem::path logFile();
    // The events of an event log, oldest first; a line that is not a whole JSON object is
    // skipped and logged. Nothing when the file does not exist or is refused (logged).
    static std::vector<nlohmann::json> readLog(const std::filesystem::path& file);
    // Folds the lines before the newest `keepBytes` of the log into its summary line (see above).
    // False, with a log line, when the log could not be read or replaced (it is then unchanged).
    static bool trimLog(const std::filesystem::path& file, size_t keepBytes);
    // Removes the event log of the installed data folder (the grown-ups cleared the progress).
    static bool clearLog();

    size_t trimAboveBytes = 256u << 10;
    size_t keepBytes = 128u << 10;

  private:
    void append(const std::string& line);

    std::string userId_;
    bool collecting_ = true;
    bool lastWriteFailed_ = false;
    bool trimFailed_ = false;
};

// The installed service, or the current World's LocalAnalytics.
AnalyticsService& analyticsService();
// Installs a service for every later call (null: back to the local one). Returns the one before.
std::unique_ptr<AnalyticsService> installAnalyticsService(
    std::unique_ptr<AnalyticsService> service);
