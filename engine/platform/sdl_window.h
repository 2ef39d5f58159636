// The desktop window of the SDL backend: a resizable, high-dpi aware window that shows the world
// at up to 60 frames a second, and turns the mouse, touch screens and keys into engine input.
//
//   - The screen (engine::Screen) is the window's drawable size in pixels, kept in step on every
//     resize; the dpi is the display's (96 when it cannot tell).
//   - The mouse's left button and every finger on a touch screen are fingers for the event system
//     (ids: 0 the mouse, 1, 2... fingers in the order they went down); positions are screen pixels
//     with the origin at the lower-left. Touches that SDL repeats as mouse events are not doubled.
//   - Escape (and a phone's back key) is Key::Escape. F12 saves a screenshot into
//     `screenshotFolder` (a developer aid) and does not reach the app. A window that draws in
//     software draws every screenshot itself, with its own caches (sdl_screenshot.h).
//   - Losing focus or being minimised pauses the app (World::setPaused(true)) and lifts any finger
//     that was down (cancelled: no click); focus back or restored resumes it.
//   - present() draws the world with the same Renderer as screenshots and shows it, with vsync, and
//     waits out the rest of the frame where vsync does not hold the rate (a virtual display). A
//     frame that would look exactly like the one on screen is neither drawn nor shown, so a still
//     screen costs only the app's update and a sleep; an uncovered or resized window is redrawn.
//   - The window draws with the GPU through SDL's accelerated renderer, except where the only GL is
//     a software rasteriser (no GPU device at all, or a GL that names itself so): there it draws
//     with SDL's software renderer straight onto the window's surface, the same drawing as
//     screenshots, at a fraction of the cost and memory. SDL_RENDER_DRIVER in the environment
//     overrides the choice.
// Without a display (no X or Wayland server; only SDL's offscreen or dummy video answers), open()
// returns null and a one-line reason that suggests --headless.
//
// The host installs the SDL picture decoder and text measurer (sdl_images.h, sdl_text.h) before it
// loads content, windowed or headless; open() does not, as that would empty the picture cache.
// Meets: the app's main loop, the UI event system (engine/ui/event_system.h), the renderer.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

namespace render {
class Renderer;
}

struct WindowOptions {
    std::string title = "Wagonwise";
    int width = 1280;  // window size in points (the drawable may have more pixels on high-dpi)
    int height = 720;
    bool fullscreen = false;  // the desktop's size, no border
    bool vsync = true;
    int framesPerSecond = 60;      // the cap present() holds when vsync does not
    std::string screenshotFolder;  // where F12 saves ("" : the working folder)
    // The window only shows a run that something else drives (a script): no input, focus or key
    // reaches the app, and the screen stays the size and dpi the run set, so the run is the one it
    // would be without a window.
    bool showOnly = false;
};

// How the window draws, by the GL_RENDERER name of the machine's GL.
enum class WindowRenderer { Gpu, Software };
WindowRenderer windowRendererFor(std::string_view glRenderer);

class SdlWindow {
  public:
    // The window, or null with `error` set to one line: "no display could be opened (REASON): try
    // --headless".
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles the waiting window events: input to the event system, size to Screen, focus to
    // pause. False once the window was asked to close.
    bool pumpEvents();
    // Draws the current world and shows it.
    void present();
    // Real seconds since the previous call (1/60 on the first), for World::step.
    double frameSeconds();

    int drawableWidth() const;
    int drawableHeight() const;
    bool paused() const { return paused_; }
    render::Renderer& renderer() { return *renderer_; }
    // Whether the window draws in software onto its own surface, and that surface (null otherwise).
    bool drawsInSoftware() const { return software_; }
    SDL_Surface* softwareSurface() const;

  private:
    SdlWindow() = default;
    void syncScreen();
    void setPaused(bool paused);
    void saveDeveloperScreenshot();
    // The whole frame drawn and shown, for a screenshot: the window's surface, or null when it
    // does not draw in software or is not the screen's size.
    SDL_Surface* drawScreenshot();

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<render::Renderer> renderer_;
    bool paused_ = false;
    bool software_ = false;  // drawing in software onto the window's own surface
    bool redraw_ = true;     // the next present() draws whatever it would skip
    bool mouseDown_ = false;
    unsigned long long lastFrame_ = 0;    // performance counter at the previous frameSeconds()
    unsigned long long lastPresent_ = 0;  // at the previous present()
    struct Fingers;
    std::unique_ptr<Fingers> fingers_;
};

}  // namespace engine
