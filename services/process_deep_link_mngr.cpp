/*
 * Turns a deep link into a category text and a content text and passes them to PushNotification.
 * The launch address and links arriving during the run take the same path: onDeepLinkActivated
 * checks length and splash state, Split cuts the text, and a routine makes the hand-over a frame
 * later. What the two texts mean is decided by PushNotification, not here.
 */
#include "services/process_deep_link_mngr.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "services/notification_inbox.h"
#include "services/push_notification.h"
#include "shell/game_controller.h"

ENGINE_REGISTER_COMPONENT(ProcessDeepLinkMngr);

namespace {

// The loop variable is unsigned so that UTF-8 bytes pass: 0xC3 is 195 here, but as a signed char
// it would be -61 and count as below 0x20.
bool hasControlCharacter(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

void ProcessDeepLinkMngr::awake() {
    // Test mode returns before claiming `Instance` or subscribing, so subscription_ stays 0 and
    // onDestroy has nothing to undo.
    if (istest) {
        onDeepLinkActivated(deeplinkURL);
        return;
    }
    if (ProcessDeepLinkMngr* live = Instance.get(); live && live != this) {
        engine::Object::destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Ref<ProcessDeepLinkMngr> self(this);
    subscription_ = notifications::DeepLinks::Get().Subscribe([self](const std::string& url) {
        if (self) self->onDeepLinkActivated(url);
    });
    const std::string launch = notifications::DeepLinks::Get().LaunchAddress();
    if (launch.empty())
        deeplinkURL = "[none]";
    else
        onDeepLinkActivated(launch);
    object().setParent(nullptr);
    engine::Object::dontDestroyOnLoad(gameObject());
}

void ProcessDeepLinkMngr::onDestroy() {
    if (subscription_ != 0 && engine::World::exists())
        notifications::DeepLinks::Get().Unsubscribe(subscription_);
}

bool ProcessDeepLinkMngr::Split(const std::string& url, std::string& cat, std::string& con,
                                std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    const size_t q = url.find('?');
    if (q == std::string::npos) return fail("it has no \"?\"");
    const size_t colon = url.find(':', q + 1);
    if (colon == std::string::npos) return fail("it has no \":\" after the \"?\"");
    const size_t end = url.find_first_of(":?", colon + 1);
    cat = url.substr(q + 1, colon - q - 1);
    con = url.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
    if (cat.empty() || con.empty()) return fail("its category or content is empty");
    if (hasControlCharacter(cat) || hasControlCharacter(con))
        return fail("it has a control character");
    return true;
}

void ProcessDeepLinkMngr::onDeepLinkActivated(std::string url) {
    if (url.size() > kMaxLink) {
        engine::logLine("ProcessDeepLinkMngr: a link of " + std::to_string(url.size()) +
                        " characters is longer than " + std::to_string(kMaxLink) +
                        "; nothing opened");
        return;
    }
    deeplinkURL = url;
    // No GameController yet counts as the splash still running, so an early link is accepted.
    if (GameController* controller = GameController::instance.get();
        controller && controller->isFlashScreenDone) {
        engine::logLine("ProcessDeepLinkMngr: a link after the splash is ignored");
        return;
    }
    std::string cat, con, why;
    if (!Split(url, cat, con, &why)) {
        engine::logLine("ProcessDeepLinkMngr: the link " + engine::jsonQuote(url) +
                        " does not parse (" + why + "); nothing opened");
        return;
    }
    startRoutine(OpenContent(std::move(cat), std::move(con)));
}

// The texts are taken by value because the routine outlives its caller's locals. The wait also
// moves the hand-over out of awake(), from which a launch link is handled.
engine::Routine ProcessDeepLinkMngr::OpenContent(std::string cat, std::string con) {
    co_await engine::nextFrame();
    PushNotification::Instance()->OpenContentByDeepLink(std::move(cat), std::move(con));
}
