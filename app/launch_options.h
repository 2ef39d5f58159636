// What the app was launched with, and where deep links and push messages that arrive while it runs
// are handed to.
//
// The host fills `LaunchOptions` once from the command line before the first frame; app code reads
// it through `launchOptions()` (the notification code reads the launch link and the launch push
// message from it, the services read the data folder). It is process-wide because the phone's
// launch address and launch notification are too: they belong to the run, not to a scene.
//
// Messages and links that arrive while the app runs (the script's `link URL` and `push JSON`, a
// phone backend's link-activated event) go to the registered `NotificationSink`. The default sink
// hands them to the app's deep-link and push-messaging services (services/notification_inbox.h);
// setLaunchOptions hands them the launch link and launch message too. A test may register its own.
//
// Meets: the command line (options.h), the host (app_host.h), the automation runner (script.h), the
// app's push-notification and deep-link handling (services/notification_inbox.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A push message's data part: string keys to string values.
using PushData = std::map<std::string, std::string>;

// Reads the data map of a push message written as JSON: one object whose values are strings (a
// number or a boolean is taken as its JSON text, so {"category": 3} reads as "3"). Anything else
// (not JSON, not an object, a nested object, a list, null) gives nothing and, when `error` is
// given, a sentence saying what is wrong.
std::optional<PushData> parsePushData(std::string_view json, std::string* error = nullptr);

struct PushMessage {
    std::string json;  // as it was given
    PushData data;     // parsed with parsePushData
};

struct LaunchOptions {
    // The deep link the app was launched by (none: not launched by a link).
    std::optional<std::string> link;
    // The first push message of the run (--push), which arrives on the first frame: the JSON text
    // as given and its data map. Set together, or neither. The runner does not also hand it to the
    // sink: the push-notification code takes it from here, on the first frame, as the message the
    // app was launched with.
    std::optional<std::string> pushJson;
    std::optional<PushData> pushData;

    // Where the settings store and the on-device event log live (a fresh temporary folder in a
    // headless run without --data-dir).
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::uint64_t seed = 1;
    std::string platform = "desktop";  // "desktop", "android" or "ios"
    bool offline = false;
    bool headless = false;
    bool showFrameTime = false;  // the frame-time display (--show-frame-time)
};

// The options of this run (all defaults until the host sets them).
const LaunchOptions& launchOptions();
// The host (and tests) set the options of a run.
void setLaunchOptions(LaunchOptions options);

// Receives the links and push messages that arrive while the app runs, on the main thread,
// between frames.
class NotificationSink {
  public:
    virtual ~NotificationSink() = default;
    // The phone reports a deep link (the address as given).
    virtual void linkActivated(const std::string& url) = 0;
    // A push message arrives.
    virtual void pushReceived(const PushMessage& message) = 0;
};

// The registered sink, or the default one that logs.
NotificationSink& notificationSink();
// Registers a sink (null: back to the default) and returns the one registered before (null when
// it was the default).
std::unique_ptr<NotificationSink> setNotificationSink(std::unique_ptr<NotificationSink> sink);

}  // namespace app
