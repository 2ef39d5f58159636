// Where push messages and deep links enter the app, and the local push-messaging and deep-link
// services that hand them to the app's handlers.
//
// The host records what the app was launched with (a deep link, a push message) before the run
// with SetLaunch; what arrives while the app runs comes in through LinkActivated and PushArrived,
// on the main thread, between frames. Both are outside input: whoever handles them checks them.
//
// PushMessaging is this run's messaging service. A message that arrives before anyone listens (the
// launch message, on the first frame) is held and handed over when the push handler subscribes,
// as a phone's messaging service holds the message that launched the app. DeepLinks is this run's
// deep-link service: the launch address and the link-activated listeners. Both live with the
// engine::World, so every run starts with none of the last run's listeners.
// Meets: the host (app/, which fills them), PushNotification and ProcessDeepLinkMngr.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace notifications {

// A push message's data part: string keys to string values.
using PushData = std::map<std::string, std::string>;

struct LaunchNotice {
    std::optional<std::string> link;
    std::optional<PushData> push;
};

// What the app was launched with (process-wide, like the phone's launch address).
void SetLaunch(LaunchNotice notice);
const LaunchNotice& Launch();

// At run time: the phone reports a link; a push message arrives.
void LinkActivated(const std::string& url);
void PushArrived(const PushData& data);

class PushMessaging {
  public:
    using MessageHandler = std::function<void(const PushData&)>;
    using TokenHandler = std::function<void(const std::string&)>;

    // This run's service; made on first use, holding the launch message if there is one.
    static PushMessaging& Get();

    // The handlers get the device's token at once and every message from now on (held ones
    // first). One listener at a time: a new subscription replaces the old one.
    void Subscribe(TokenHandler token, MessageHandler message);
    void Unsubscribe();
    void Deliver(const PushData& data);

  private:
    bool made_ = false;
    MessageHandler onMessage_;
    std::vector<PushData> held_;
};

class DeepLinks {
  public:
    using Handler = std::function<void(const std::string&)>;

    static DeepLinks& Get();

    // The address the app was launched by; "" when it was not launched by a link.
    std::string LaunchAddress() const;
    int Subscribe(Handler handler);
    void Unsubscribe(int id);
    // To every listener; logged when nobody listens.
    void Activate(const std::string& url);

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

}  // namespace notifications
