#include "engine/platform/web_device.h"

#include <emscripten/html5.h>

namespace engine {

void WebDevice::vibrate() {
    SdlDevice::vibrate();
    // As long as a phone's short system buzz; where the browser has no vibration this does nothing.
    emscripten_vibrate(50);
}

}  // namespace engine
