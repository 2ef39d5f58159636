/*
 * Holds the one Platform of the process, built with defaults on first use unless one was installed
 * before. Installing or resetting destroys the current one, so references from platform() must not
 * be kept across either call.
 */
#include "engine/platform/platform.h"

#include "engine/platform/headless_device.h"

namespace engine {
namespace {

std::unique_ptr<Platform>& installed() {
    static std::unique_ptr<Platform> p;
    return p;
}

}  // namespace

// Each service left null gets a default; the default device is the headless one.
Platform::Platform(PlatformServices services) : services_(std::move(services)) {
    if (!services_.settings) services_.settings = std::make_unique<SettingsStore>();
    if (!services_.calendar) services_.calendar = std::make_unique<Calendar>();
    if (!services_.random) services_.random = std::make_unique<Random>();
    if (!services_.device) services_.device = std::make_unique<HeadlessDevice>();
}

Platform& platform() {
    auto& p = installed();
    if (!p) p = std::make_unique<Platform>();
    return *p;
}

void installPlatform(PlatformServices services) {
    installed() = std::make_unique<Platform>(std::move(services));
}

void resetPlatform() {
    installed().reset();
}

}  // namespace engine
