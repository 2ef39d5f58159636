/*
 * Turns two stored integers into yes-or-no answers, where a negative number counts as on too.
 */
#include "shell/main_screen.h"

#include "engine/platform/platform.h"

bool MainScreen::IsVibrate() {
    return engine::platform().settings().getInt("Vibratedevice") != 0;
}

bool MainScreen::IsCheckMusic() {
    return engine::platform().settings().getInt("BgVolume") != 0;
}
