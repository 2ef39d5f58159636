// The device of a headless run: no hardware, everything it is asked to do goes to the trace.
//
// Its answers come from the command line (`--screen`, `--dpi`, `--platform`, `--offline`) through
// `HeadlessDeviceOptions`, so a script can test a phone-sized screen, the iOS store address or the
// no-network panel. Trace lines: `url "ADDRESS"`, `share subject="S" text="T"`, `vibrate`,
// `notice "TEXT"`. The
// unique identifier is derived from the run's seed, so the same seed gives the same analytics user
// id. Meets: the platform services (platform.h), the automation runner (app/) that fills the
// options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/device.h"

namespace engine {

struct HeadlessDeviceOptions {
    ScreenSize screen{1920, 1080};
    float dpi = 160.0f;
    std::string platform{kPlatformDesktop};  // "desktop", "android" or "ios"
    bool offline = false;
    int versionCode = -1;  // no package manager to ask on the desktop or headless
    std::string versionName = "1.0";
    std::uint64_t seed = 1;  // the run's seed; the unique identifier follows from it
    std::string uniqueId;    // when set, the unique identifier instead (installation_id.h)
    std::optional<SafeArea> safeArea;  // none: the whole screen
};

// Reads "WxH" (e.g. "1920x1080"), both positive. Anything else gives nothing and, when `error` is
// given, what is wrong.
std::optional<ScreenSize> parseScreenSize(std::string_view text, std::string* error = nullptr);

class HeadlessDevice : public Device {
  public:
    // An unknown platform name is logged and taken as "desktop".
    explicit HeadlessDevice(HeadlessDeviceOptions options = {});

    void vibrate() override;
    std::string uniqueIdentifier() const override { return uniqueId_; }
    bool isNetworkReachable() const override { return !options_.offline; }
    ScreenSize screenSize() const override { return options_.screen; }
    float dpi() const override { return options_.dpi; }
    SafeArea safeArea() const override;
    void openURL(std::string_view address) override;
    void share(std::string_view subject, std::string_view text) override;
    // The phones' share sheets attach the picture (logged); the desktop has no share sheet: the
    // message goes to the clipboard and a notice says so and where the picture is.
    bool share(std::string_view subject, std::string_view text, std::string_view picture) override;
    // The trace line `notice "TEXT"`.
    void showNotice(std::string_view text) override;
    int versionCode() const override { return options_.versionCode; }
    std::string versionName() const override { return options_.versionName; }
    std::string platformName() const override { return options_.platform; }
    void setScreenSleep(bool allowed) override { screenSleepAllowed_ = allowed; }

    // What a script or test may change while running.
    void setOffline(bool offline) { options_.offline = offline; }
    bool screenSleepAllowed() const { return screenSleepAllowed_; }

  private:
    HeadlessDeviceOptions options_;
    std::string uniqueId_;
    bool screenSleepAllowed_ = true;  // the system's choice until the app says otherwise
};

}  // namespace engine
