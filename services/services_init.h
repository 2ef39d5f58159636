// ServicesInit: checks once at start that the services platform's parts are present (the local
// platform of services/local_services.h), and then raises the services-ready event
// `servicesInitilize`: an authored list of calls, made once, in their authored order (ours:
// EventLog, CrashReportInit, PushNotification, RemoteSettings). After a failed check the event is
// not raised in this run and the app works on without the services.
//
// A single-instance component (the shared base of shell/singleton.h).
// Meets: the local services platform, the services-ready subscribers (bound in the content).
#pragma once

#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "shell/singleton.h"

class ServicesInit : public Singleton<ServicesInit> {
    ENGINE_COMPONENT(ServicesInit)
  public:
    engine::Signal servicesInitilize;
    bool app = false;  // the platform's default app object has been made (no behaviour)
    bool servicesReady = false;

    engine::Routine InitlizeServicesCoro();

    void start() override;

    static void describe(engine::Schema<ServicesInit>& s) {
        s.base<Singleton<ServicesInit>>().field("servicesInitilize",
                                                &ServicesInit::servicesInitilize);
    }
};
