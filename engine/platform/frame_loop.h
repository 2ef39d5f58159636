// The app's frame loop, run the way the platform wants it.
//
// On the desktop it is a plain loop: `frame` runs again and again until it returns false, and
// runFrameLoop then returns. In the browser nothing may block: the page calls `frame` once per
// animation frame of the browser (which paces it to the display), and runFrameLoop never returns
// to its caller; the caller's locals stay alive for as long as the page runs, so a caller may hand
// in a function that refers to them. When `frame` returns false there the loop stops.
// Meets: the app's windowed run (app/runner.cpp).
#pragma once

#include <functional>

namespace engine {

// True in the browser build: one page, nothing that blocks, no other processes to meet.
#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif

void runFrameLoop(std::function<bool()> frame);

}  // namespace engine
