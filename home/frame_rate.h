// The frame rate the app asks for.
//
// The home screen asks for 60 frames a second when its switcher is made. Its per-frame steps (the
// clouds' drift, the wheels' turn per frame of movement) are tuned for that rate. A host that
// paces its own loop may read the request; the windowed loop runs at the display's rate with
// vsync, and the headless runner at its --fps, whatever is asked here. -1 means no request (the
// platform's own rate). Process-wide; each new engine::World starts with no request.
// Meets: LevelManager (sets it), the app host (may read it).
#pragma once

class FrameRate {
  public:
    static int targetFrameRate() { return target_; }
    static void setTargetFrameRate(int fps) { target_ = fps; }

  private:
    static inline int target_ = -1;
};
