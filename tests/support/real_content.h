// The app's real content folder for tests that load it: WAGON_CONTENT when set (CTest sets it),
// else the source tree's content/.
#pragma once

#include <cstdlib>
#include <string>

inline std::string realContent() {
    const char* env = std::getenv("WAGON_CONTENT");
    return env && *env ? env : std::string(WAGON_SOURCE_DIR) + "/content";
}
