// DeviceClass: whether the device is a large tablet, by its screen's size and dots per inch.
//
// The rule: the diagonal d = sqrt((width / dpi)^2 + (height / dpi)^2) inches, and the ratio r = the
// longer side divided by the shorter in whole numbers; a large tablet has d > 6.5 and r < 2. So a
// 1024 x 768 screen of 7.9 inches is one (r = 1) and a 2400 x 1080 phone is not (r = 2).
//
// The home screen's settings panel works it out when it starts and keeps it in `isIpad`; the
// canvas tuning of the lesson screens asks `ScreenIsLargeTablet()`, which applies the same rule to
// the screen the app draws on, so it never depends on which of them started first.
// Meets: settingpanel (home), SetCanvasScaler.
#pragma once

class DeviceClass {
  public:
    // Set by the settings panel when it starts.
    static inline bool isIpad = false;

    static float DiagonalInches(int width, int height, float dpi);
    static bool IsLargeTablet(int width, int height, float dpi);
    // The rule for engine::Screen.
    static bool ScreenIsLargeTablet();
};
