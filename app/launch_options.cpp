#include "app/launch_options.h"

#include "engine/core/log.h"
#include "engine/core/schema.h"

namespace app {
namespace {

LaunchOptions& current() {
    static LaunchOptions options;
    return options;
}

// Until the notification code registers its handler, a link or message is only noted, so that a
// script run shows it arrived and went nowhere.
class LoggingSink : public NotificationSink {
  public:
    void linkActivated(const std::string& url) override {
        engine::logLine("deep link " + engine::jsonQuote(url) +
                        " arrived; no link handler is registered");
    }
    void pushReceived(const PushMessage& message) override {
        engine::logLine("push message " + message.json + " arrived; no push handler is registered");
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
            return fail("the value of \"" + it.key() + "\" in the push message is not a text");
        }
    }
    return data;
}

const LaunchOptions& launchOptions() {
    return current();
}

void setLaunchOptions(LaunchOptions options) {
    current() = std::move(options);
}

NotificationSink& notificationSink() {
    static LoggingSink fallback;
    if (auto& s = registered()) return *s;
    return fallback;
}

std::unique_ptr<NotificationSink> setNotificationSink(std::unique_ptr<NotificationSink> sink) {
    return std::exchange(registered(), std::move(sink));
}

}  // namespace app
