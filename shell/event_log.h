// EventLog: the analytics facade. Every event the app reports goes through here, so that every
// event has the same shape: the prefix `preFix` ("evnt_") before the event name (whose spaces
// become "_"), and two text parameters in this order, "evnt_type" and "evnt_detail". Screen views
// go out as the service's standard screen-view event, their names unchanged (spaces kept).
//
// With `enableAnalytics` off nothing is sent. Our content switches it on. What is sent goes to the
// analytics service (services/analytics_service.h) and to the trace:
//   event NAME type="TYPE" detail="DETAIL"     (NAME with its prefix)
//   screen "NAME" class="CLASS"
// OnServicesInit runs on the services' ready notice, whatever `enableAnalytics` says: it gives the
// service the device's unique identifier as user id and switches collection on.
//
// Callers reach it through Singleton<EventLog>::Instance() at the moment of the call, so it is made
// on first use when no scene carries one.
// Meets: the home screen, lessons, games, parent gate, notifications and rate prompt (callers); the
// service start-up (the ready notice).
#pragma once

#include <string>

#include "engine/core/schema.h"
#include "shell/singleton.h"

class EventLog : public Singleton<EventLog> {
    ENGINE_COMPONENT(EventLog)
  public:
    std::string preFix = "evnt_";
    bool enableAnalytics = false;

    void LogEventWith(std::string event_name, std::string event_type, std::string event_detail);
    void SetEventScreenView(std::string viewName);
    void SetEventScreenViewForPlayScreen(std::string viewName, std::string catagory);
    // "learning_completed", type "user_learning", detail "learning_completed/" + val.
    void LogGameCompleteEvent(std::string val);
    void OnServicesInit();

    static void describe(engine::Schema<EventLog>& s) {
        s.base<Singleton<EventLog>>()
            .field("preFix", &EventLog::preFix)
            .field("enableAnalytics", &EventLog::enableAnalytics)
            .method("SetEventScreenView", &EventLog::SetEventScreenView)
            .method("LogGameCompleteEvent", &EventLog::LogGameCompleteEvent)
            .method("OnServicesInit", &EventLog::OnServicesInit);
    }

  private:
    void sendScreenView(const std::string& name, const std::string& screenClass);
};
