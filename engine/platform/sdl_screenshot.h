// Where screenshots are drawn when a window draws in software (the SDL backend).
//
// A window that draws in software onto its own surface, with textures in that surface's channel
// order (sdl_painter.h), makes the very pixels an offscreen target makes: screenshots are then
// drawn in it, through its caches, rather than through a second target with caches of its own.
// Meets: the window (sdl_window.h), screenshots (engine/render/screenshot.h).
#pragma once

#include <SDL2/SDL.h>

#include <functional>

namespace engine {

// Draws the whole current frame and returns the surface that holds it, or null when it cannot
// draw the screen (not the screen's size): screenshots are drawn offscreen then.
using ScreenshotTarget = std::function<SDL_Surface*()>;

// Screenshots go through `target` while it is set; an empty one brings back the offscreen target.
void setScreenshotTarget(ScreenshotTarget target);

}  // namespace engine
