/*
 * Converts pixels to inches and joins that diagonal with the side ratio in one test.
 */
#include "shell/device_class.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"

float DeviceClass::DiagonalInches(int width, int height, float dpi) {
    // Zero inches fails the size test, so an unknown dpi never yields a large tablet.
    if (dpi <= 0) return 0;
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}

bool DeviceClass::IsLargeTablet(int width, int height, float dpi) {
    const int longer = std::max(width, height);
    const int shorter = std::min(width, height);
    if (shorter <= 0) return false;
    // Integer division drops the fraction: 1920 by 1080 gives 1 and passes.
    return DiagonalInches(width, height, dpi) > 6.5f && longer / shorter < 2;
}

bool DeviceClass::ScreenIsLargeTablet() {
    return IsLargeTablet(engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
}
