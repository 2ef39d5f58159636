/*
 * Events and screen views each pass one private or public funnel that checks enableAnalytics,
 * hands the data to the analytics service and then writes the same data to the trace. The other
 * senders only shape arguments for these two.
 */
#include "shell/event_log.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "shell/analytics_service.h"

ENGINE_REGISTER_COMPONENT(EventLog);

void EventLog::LogEventWith(std::string event_name, std::string event_type,
                            std::string event_detail) {
    if (!enableAnalytics) return;
    // Spaces are replaced before the prefix is joined, so preFix itself goes out unchanged: "home
    // open" becomes "evnt_home_open" with the default prefix.
    std::replace(event_name.begin(), event_name.end(), ' ', '_');
    std::string name = preFix + event_name;
    analyticsService().logEvent(name, {{"evnt_type", event_type}, {"evnt_detail", event_detail}});
    engine::trace("event " + name + " type=" + engine::jsonQuote(event_type) +
                  " detail=" + engine::jsonQuote(event_detail));
}

void EventLog::SetEventScreenView(std::string viewName) {
    // The view's name doubles as its screen class here.
    sendScreenView(viewName, viewName);
}

void EventLog::SetEventScreenViewForPlayScreen(std::string viewName, std::string catagory) {
    sendScreenView(viewName, catagory);
}

void EventLog::sendScreenView(const std::string& name, const std::string& screenClass) {
    if (!enableAnalytics) return;
    analyticsService().logScreenView(name, screenClass);
    engine::trace("screen " + engine::jsonQuote(name) + " class=" + engine::jsonQuote(screenClass));
}

void EventLog::LogGameCompleteEvent(std::string val) {
    LogEventWith("learning_completed", "user_learning", "learning_completed/" + val);
}

void EventLog::OnServicesInit() {
    AnalyticsService& service = analyticsService();
    // The user id is set first, so it is already in place when collection is switched on.
    service.setUserId(engine::platform().device().uniqueIdentifier());
    service.setCollectionEnabled(true);
}
