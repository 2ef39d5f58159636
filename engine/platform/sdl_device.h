// The desktop's device: the headless device's answers (screen, dpi, platform, network, the trace
// of every address and share), and on top the things a desktop can really do: an address the
// parent gate lets through opens in the user's browser, and the screen-sleep choice goes to the
// display.
// Meets: the parent gate and the settings panel (addresses), GameController (screen sleep).
#pragma once

#include "engine/platform/headless_device.h"

namespace engine {

// Brings the app's windows to the front (a second start asked for it).
void raiseAppWindows();

// Whether the desktop hands this address to the browser: http or https, the scheme in any case.
bool isWebAddress(std::string_view address);

class SdlDevice : public HeadlessDevice {
  public:
    using HeadlessDevice::HeadlessDevice;

    // Traced as headless, then opened by the system's handler. Only web addresses (http, https)
    // are handed on: the addresses are ours (content/settings.json), and nothing else should
    // start a program on the user's desktop.
    void openURL(std::string_view address) override;
    void setScreenSleep(bool allowed) override;
    // The desktop has no share sheet: the message goes to the clipboard, and a notice says so.
    using HeadlessDevice::share;
    bool share(std::string_view subject, std::string_view text, std::string_view picture) override;
    // Traced as headless, and shown in a message box over the window.
    void showNotice(std::string_view text) override;
};

}  // namespace engine
