// Screenshots: the current world drawn offscreen, with or without a display.
//
// The frame is drawn by the same Renderer as the window, onto a software renderer over an RGBA
// surface of Screen::width() x Screen::height() pixels, so a headless run makes the same picture
// a window shows. The offscreen target and its caches live with the world, so a script that takes
// many screenshots decodes and rasterises each picture and text once. A window that draws in
// software draws screenshots itself, with its own caches and the same pixels (the SDL backend's
// sdl_screenshot.h). Screenshots are opaque: alpha 255 everywhere, as a screen shows them.
// Meets: the automation runner (`screenshot FILE`), the window (F12), screen-fitting's developer
// aid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine::render {

// An RGBA frame, 8 bits a channel, top row first.
struct FrameImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // The colour at a screen point (pixels, origin lower-left, y up), channels 0..1.
    Color at(int x, int y) const;
};

// Draws the current world (engine::world()) offscreen. False and a log line on failure.
bool captureFrame(FrameImage& out);

// What the last offscreen frame of the current world drew and made (zeros before the first).
FrameStats lastOffscreenFrame();

// Whether saveScreenshot may make the file's folder: developer aids and tests do; the automation
// runner does not (a script writes only into folders that exist).
enum class ScreenshotFolder { Make, MustExist };

// Draws the current world offscreen and writes it as a PNG. The picture is encoded in memory and
// written to a temp file beside FILE that is renamed over it once every byte is on disk, so a full
// disk or any failed write leaves no truncated PNG (and any old FILE as it was). FILE must be a
// regular file or not exist yet: a device (/dev/full), folder or FIFO is refused. False, a log
// line and `why` (when given) on failure.
bool saveScreenshot(const std::string& file, std::string* why = nullptr,
                    ScreenshotFolder folder = ScreenshotFolder::Make);

}  // namespace engine::render
