// ProcessDeepLinkMngr: receives deep links from the phone and hands the category and content they
// name to PushNotification.
//
// A link has the form PREFIX?CATEGORY:CONTENT (the content ends at the next ":" or "?", or at the
// end), e.g. wagonwise://open?3:Apple. Links are outside input: one longer than kMaxLink
// characters, without "?" or without ":" after it, with an empty category or content, or with a
// control character in either, opens nothing and is logged in one line; the app starts normally.
// A link that arrives after the splash has finished is ignored.
//
// The first one created becomes `Instance`, listens to the deep-link service for the rest of the
// run and survives scene changes; it reads the launch address ("[none]" when there was none).
// Another one destroys itself. With `istest` it only handles its authored `deeplinkURL`.
// Meets: the deep-link service (notification_inbox.h), PushNotification, GameController (the
// splash's done flag).
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"

class ProcessDeepLinkMngr : public engine::Component {
    ENGINE_COMPONENT(ProcessDeepLinkMngr)
  public:
    static constexpr size_t kMaxLink = 2048;

    static inline engine::Ref<ProcessDeepLinkMngr> Instance;

    std::string deeplinkURL;
    bool istest = false;

    void onDeepLinkActivated(std::string url);
    engine::Routine OpenContent(std::string cat, std::string con);

    // Splits PREFIX?CATEGORY:CONTENT; false (with the reason) when the link does not parse.
    static bool Split(const std::string& url, std::string& cat, std::string& con,
                      std::string* why = nullptr);

    void awake() override;
    void onDestroy() override;

    static void describe(engine::Schema<ProcessDeepLinkMngr>& s) {
        s.field("deeplinkURL", &ProcessDeepLinkMngr::deeplinkURL)
            .field("istest", &ProcessDeepLinkMngr::istest);
    }

  private:
    int subscription_ = 0;
};
