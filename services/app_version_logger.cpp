/*
 * Logs two lines at start, both read from the platform's device object; the version code is
 * printed unchanged.
 */
#include "services/app_version_logger.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

ENGINE_REGISTER_COMPONENT(AppVersionLogger);

void AppVersionLogger::start() {
    engine::Device& device = engine::platform().device();
    engine::logLine("App Version: " + device.versionName());
    engine::logLine("bundle Version code: " + std::to_string(device.versionCode()));
}
