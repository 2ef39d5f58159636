/*
 * Holds the exact, case-sensitive check of platform names and the notice fallback for devices that
 * do not override it.
 */
#include "engine/platform/device.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

bool isKnownPlatformName(std::string_view name) {
    return name == kPlatformDesktop || name == kPlatformAndroid || name == kPlatformIos;
}

void Device::showNotice(std::string_view text) {
    logLine("device: notice: " + std::string(text));
}

}  // namespace engine
