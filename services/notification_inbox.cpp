/*
 * Carries push messages and deep links from the host to whichever handlers are subscribed. The
 * launch notice is process-wide static state, while both services are fetched from the engine's
 * world. The two differ when nobody listens: PushMessaging queues the message for the next
 * subscriber, DeepLinks logs the link and drops it.
 */
#include "services/notification_inbox.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace notifications {
namespace {

LaunchNotice& launch() {
    static LaunchNotice notice;
    return notice;
}

// The device's registration token on a device without a messaging provider.
constexpr const char* kLocalToken = "local-device";

}  // namespace

void SetLaunch(LaunchNotice notice) {
    launch() = std::move(notice);
}
const LaunchNotice& Launch() {
    return launch();
}

void LinkActivated(const std::string& url) {
    DeepLinks::Get().Activate(url);
}
void PushArrived(const PushData& data) {
    PushMessaging::Get().Deliver(data);
}

PushMessaging& PushMessaging::Get() {
    auto& service = engine::world().service<PushMessaging>("app.push_messaging");
    // made_ limits this to the first Get on a service object; without it each call would queue the
    // launch message again.
    if (!service.made_) {
        service.made_ = true;
        if (launch().push) service.held_.push_back(*launch().push);
    }
    return service;
}

// The held queue is emptied by the exchange before any message is handed over, so a message
// delivered from inside a handler cannot disturb the loop. onMessage_ is tested for each message
// because a handler may have cleared it.
void PushMessaging::Subscribe(TokenHandler token, MessageHandler message) {
    onMessage_ = std::move(message);
    if (token) token(kLocalToken);
    std::vector<PushData> held = std::exchange(held_, {});
    for (const PushData& data : held)
        if (onMessage_) onMessage_(data);
}

void PushMessaging::Unsubscribe() {
    onMessage_ = nullptr;
}

void PushMessaging::Deliver(const PushData& data) {
    if (onMessage_) {
        onMessage_(data);
        return;
    }
    engine::logLine("push message arrived with no push handler listening; held until one does");
    held_.push_back(data);
}

DeepLinks& DeepLinks::Get() {
    return engine::world().service<DeepLinks>("app.deep_links");
}

std::string DeepLinks::LaunchAddress() const {
    return launch().link.value_or(std::string());
}

int DeepLinks::Subscribe(Handler handler) {
    // Ids start at 1 and only count up, so a removed listener's id is not given to a later one.
    handlers_.emplace_back(next_, std::move(handler));
    return next_++;
}

void DeepLinks::Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void DeepLinks::Activate(const std::string& url) {
    if (handlers_.empty()) {
        engine::logLine("deep link arrived with no link handler listening; nothing opened");
        return;
    }
    auto handlers = handlers_;  // a handler may unsubscribe
    for (auto& [id, handler] : handlers) handler(url);
}

}  // namespace notifications
