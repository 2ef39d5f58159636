// The browser's device: the desktop's SDL device (an address the parent gate lets through opens
// in a new tab), and a vibration that reaches the phone's motor where the browser offers one
// (navigator.vibrate; nothing happens where it does not, as on a desktop).
// Meets: the same callers as every device (engine/platform/device.h).
#pragma once

#include "engine/platform/sdl_device.h"

namespace engine {

class WebDevice : public SdlDevice {
  public:
    using SdlDevice::SdlDevice;

    void vibrate() override;
};

}  // namespace engine
