/*
 * Passes the platform's data folder to the crash reporter, which changes nothing when that folder
 * is empty.
 */
#include "services/crash_report_init.h"

#include "engine/platform/platform.h"
#include "services/local_services.h"

ENGINE_REGISTER_COMPONENT(CrashReportInit);

void CrashReportInit::OnServicesInit() {
    services::CrashReporter::ReportUncaughtExceptionsAsFatal(engine::platform().dataFolder());
}
