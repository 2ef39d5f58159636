// CrashReportInit: on the services' ready notice, switches the crash reporter to report uncaught
// exceptions as fatal. Reports are files in the data folder (services/local_services.h); nothing
// is sent anywhere.
// A single-instance component. Meets: ServicesInit (the ready notice), the crash reporter.
#pragma once

#include "engine/core/schema.h"
#include "shell/singleton.h"

class CrashReportInit : public Singleton<CrashReportInit> {
    ENGINE_COMPONENT(CrashReportInit)
  public:
    void OnServicesInit();

    static void describe(engine::Schema<CrashReportInit>& s) {
        s.base<Singleton<CrashReportInit>>().method("OnServicesInit",
                                                    &CrashReportInit::OnServicesInit);
    }
};
