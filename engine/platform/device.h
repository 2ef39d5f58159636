// The device the app runs on: what the phone offers besides drawing, sound and input.
//
// One interface, one backend per platform (the SDL desktop backend, the phone backends, the
// headless one in headless_device.h). The app reaches it only through the platform services
// (platform.h), so that no app code asks which platform it is on except through `platformName()`.
// Meets: the settings panel and lessons (vibration), the parent gate (addresses, share sheet,
// network), screen fitting (screen size, dpi, safe area), analytics (unique identifier, version).
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct ScreenSize {
    int width = 0;  // pixels
    int height = 0;

    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The part of the screen no notch, rounded corner or system bar covers, in the same pixel
// coordinates as screen positions.
struct SafeArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const SafeArea&, const SafeArea&) = default;
};

class Device {
  public:
    virtual ~Device() = default;

    // One short buzz. Callers check the app's vibration switch first; the device does not.
    virtual void vibrate() = 0;
    // Stable for this installation; analytics uses it as the user id.
    virtual std::string uniqueIdentifier() const = 0;
    // Whether any network connection is up (not whether a given server answers).
    virtual bool isNetworkReachable() const = 0;

    virtual ScreenSize screenSize() const = 0;
    virtual float dpi() const = 0;
    virtual SafeArea safeArea() const = 0;

    // Opens an outside address in the browser or the store. An empty address is logged and
    // ignored.
    virtual void openURL(std::string_view address) = 0;
    // Opens the system share sheet with this subject and text.
    virtual void share(std::string_view subject, std::string_view text) = 0;
    // Shares a picture with the message where the platform's share sheet takes one; returns false
    // where it cannot attach it (the message alone is then shared, and the caller says so).
    virtual bool share(std::string_view subject, std::string_view text, std::string_view picture) {
        share(subject, text);
        (void)picture;
        return false;
    }
    // Tells the grown-up using the device something they must know (a setting that cannot be
    // kept, what an action did where the platform has no other answer): one short sentence or two.
    // The base writes it to the log.
    virtual void showNotice(std::string_view text);

    // The build's version code (-1 when the platform cannot tell) and its version name.
    virtual int versionCode() const = 0;
    virtual std::string versionName() const = 0;
    // "desktop", "android" or "ios": which store addresses apply.
    virtual std::string platformName() const = 0;

    // Whether the screen may dim and lock while the app runs. The app forbids it while it runs
    // and gives the choice back to the system when it stops.
    virtual void setScreenSleep(bool allowed) = 0;
};

// The platform names `platformName()` returns.
inline constexpr std::string_view kPlatformDesktop = "desktop";
inline constexpr std::string_view kPlatformAndroid = "android";
inline constexpr std::string_view kPlatformIos = "ios";

bool isKnownPlatformName(std::string_view name);

}  // namespace engine
