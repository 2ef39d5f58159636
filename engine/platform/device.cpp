/*
 * Accepts exactly the three platform names, with case significant.
 */
#include "engine/platform/device.h"

namespace engine {

bool isKnownPlatformName(std::string_view name) {
    return name == kPlatformDesktop || name == kPlatformAndroid || name == kPlatformIos;
}

}  // namespace engine
