// MainScreen: the two stored preferences the home screen's settings panel switches, read by
// whoever needs them (the lessons before they vibrate on a wrong drop, the parent gate, the music).
// Both read the settings store each time, so a change made in the panel applies at once.
// Meets: the settings panel (writes the keys), the lessons' drop checks, the parent gate.
#pragma once

class MainScreen {
  public:
    // True when "Vibratedevice" is not 0.
    static bool IsVibrate();
    // True when "BgVolume" is not 0.
    static bool IsCheckMusic();
};
