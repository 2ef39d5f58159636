/*
 * Holds the process-wide launch options and the slot for a registered sink, both as statics inside
 * functions, so they exist from their first use. setLaunchOptions replaces the options and passes
 * parts of them on to the notification code and the frame display. Links and messages go through
 * notificationSink(), which picks the registered sink or the fallback. parsePushData uses none of
 * this state.
 */
#include "app/launch_options.h"

#include "engine/core/log.h"
#include "engine/core/schema.h"
#include "services/notification_inbox.h"
#include "shell/fps_display.h"

namespace app {
namespace {

LaunchOptions& current() {
    static LaunchOptions options;
    return options;
}

// The app's own handling: links and messages go to the services' deep-link and push-messaging
// services of the running world, whose handlers check them.
class ServicesSink : public NotificationSink {
  public:
    void linkActivated(const std::string& url) override { notifications::LinkActivated(url); }
    void pushReceived(const PushMessage& message) override {
        notifications::PushArrived(message.data);
    }
};

std::unique_ptr<NotificationSink>& registered() {
    static std::unique_ptr<NotificationSink> sink;
    return sink;
}

}  // namespace

std::optional<PushData> parsePushData(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<PushData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    engine::Json j = engine::Json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded()) return fail("the push message is not JSON");
    if (!j.is_object()) return fail("the push message is not a JSON object of keys to texts");
    PushData data;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const engine::Json& v = it.value();
        if (v.is_string()) {
            data[it.key()] = v.get<std::string>();
        } else if (v.is_number() || v.is_boolean()) {
            data[it.key()] = v.dump();
        } else {
            // One unusable value drops the whole map: {"a": "x", "b": null} gives nothing, not
            // just "a".
            return fail("the value of \"" + it.key() + "\" in the push message is not a text");
        }
    }
    return data;
}

const LaunchOptions& launchOptions() {
    return current();
}

void setLaunchOptions(LaunchOptions options) {
    // This comes first because the two calls below read the stored copy; by then the parameter has
    // been moved from.
    current() = std::move(options);
    notifications::SetLaunch({current().link, current().pushData});
    FPSDisplay::shown = current().showFrameTime;
}

NotificationSink& notificationSink() {
    static ServicesSink fallback;
    if (auto& s = registered()) return *s;
    return fallback;
}

std::unique_ptr<NotificationSink> setNotificationSink(std::unique_ptr<NotificationSink> sink) {
    // The caller owns the sink it gets back; dropping the result destroys that sink and ends
    // references to it.
    return std::exchange(registered(), std::move(sink));
}

}  // namespace app
