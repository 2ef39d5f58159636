// The SDL window (declared in engine/platform/sdl_window.h). It is built with the SDL backend
// module: it draws with the Renderer through the SDL painter and feeds the UI event system, which
// the platform module does not link against.
#include "engine/platform/sdl_window.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_painter.h"
#include "engine/platform/sdl_screenshot.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/ui/event_system.h"

namespace engine {

// SDL finger ids are large and arbitrary; the event system gets small ones, 1 upwards, reused
// once lifted.
struct SdlWindow::Fingers {
    std::map<SDL_FingerID, int> ids;
    int idFor(SDL_FingerID f) {
        if (auto it = ids.find(f); it != ids.end()) return it->second;
        for (int id = 1;; ++id) {
            bool taken = false;
            for (auto& [k, v] : ids) taken |= v == id;
            if (!taken) return ids[f] = id;
        }
    }
};

namespace {

Key keyFor(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

// The GL_RENDERER string of the current GL context ("" without one).
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (!SDL_GL_GetCurrentContext()) return "";
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Whether the system has a GPU device a GL driver could use (always on systems where we cannot
// tell).
bool hasGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    return true;
#endif
}

std::string noDisplay(const std::string& why) {
    return "no display could be opened (" + why + "): try --headless";
}

double seconds(Uint64 ticks) {
    return double(ticks) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

WindowRenderer windowRendererFor(std::string_view glRenderer) {
    std::string name(glRenderer);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(software) != std::string::npos) return WindowRenderer::Software;
    return WindowRenderer::Gpu;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlWindow> {
        if (error) *error = noDisplay(why);
        return nullptr;
    };
    // A phone's back key arrives as a key instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Full-resolution drawing on high-dpi displays where the system would otherwise scale us up.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // The window's own surface, never a GL texture behind it, when the window draws in software.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a session folder there is no Wayland compositor to reach, and its client library
    // would print a line of its own on the way: try the others only.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("XDG_RUNTIME_DIR") &&
        !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM,offscreen,dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    // With no X or Wayland server SDL falls back to video drivers that show nothing; a window
    // there would run the app blind. Only a driver asked for by name is taken as meant.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no X11 or Wayland display" +
                    std::string(std::getenv("DISPLAY") ? "" : ", DISPLAY is not set"));
    }

    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->options_ = options;
    w->fingers_ = std::make_unique<Fingers>();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width > 0 ? options.width : 1280,
                                  options.height > 0 ? options.height : 720, flags);
    if (!w->window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    const bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    // Without a GPU device GL can only be a software rasteriser: not even loaded (it would cost
    // more memory than the whole app).
    if (chosen || hasGpuDevice()) w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    if (w->sdlRenderer_ && !chosen) {
        // A GL renderer without a GPU is a software rasteriser behind GL: many threads, every
        // frame in full. Drawing straight onto the window's surface is far cheaper there.
        SDL_RendererInfo info{};
        std::string gl = glRendererName();
        if (SDL_GetRendererInfo(w->sdlRenderer_, &info) == 0 &&
            std::string_view(info.name).starts_with("opengl") &&
            windowRendererFor(gl) == WindowRenderer::Software) {
            logLine("the window draws in software (the only GL is " + gl + ")");
            SDL_DestroyRenderer(w->sdlRenderer_);
            w->sdlRenderer_ = nullptr;
        }
    }
    if (!w->sdlRenderer_)
        w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdlRenderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no renderer for the window: " + why);
    }
    SDL_RendererInfo info{};
    w->software_ = SDL_GetRendererInfo(w->sdlRenderer_, &info) == 0 &&
                   (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    w->renderer_ = makeSdlRenderer(w->sdlRenderer_);
    if (w->software_) setScreenshotTarget([window = w.get()] { return window->drawScreenshot(); });
    w->syncScreen();
    w->lastPresent_ = SDL_GetPerformanceCounter();
    return w;
}

SdlWindow::~SdlWindow() {
    if (software_) setScreenshotTarget({});
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing else of SDL running (sound has its own subsystem), close SDL itself: only
        // that lets go of its connection to the desktop's message bus.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

SDL_Surface* SdlWindow::softwareSurface() const {
    return software_ ? SDL_GetWindowSurface(window_) : nullptr;
}

SDL_Surface* SdlWindow::drawScreenshot() {
    SDL_Surface* s = softwareSurface();
    if (!s || s->w != Screen::width() || s->h != Screen::height() || !World::exists())
        return nullptr;
    // Drawn whole and shown: the window then shows the frame the screenshot holds.
    renderer_->drawShownFrame(world());
    SDL_RenderPresent(sdlRenderer_);
    redraw_ = false;
    return s;
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return h;
}

void SdlWindow::syncScreen() {
    if (options_.showOnly) return;
    int w = drawableWidth(), h = drawableHeight();
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0))
        ddpi = 96;
    if (w != Screen::width() || h != Screen::height() || ddpi != Screen::dpi())
        Screen::set(w, h, ddpi);
}

void SdlWindow::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        // Whatever was held down is let go, without a click: the app may not see the real lift.
        if (mouseDown_) eventSystem().pointerCancel(0);
        mouseDown_ = false;
        for (auto& [f, id] : fingers_->ids) eventSystem().pointerCancel(id);
        fingers_->ids.clear();
    }
    if (World::exists()) world().setPaused(paused);
}

void SdlWindow::saveDeveloperScreenshot() {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%y%m%d_%H%M%S", std::localtime(&now));
    std::string folder = options_.screenshotFolder.empty() ? "." : options_.screenshotFolder;
    std::string file = folder + "/screenshot_" + stamp + ".png";
    if (render::saveScreenshot(file)) logLine("screenshot saved: " + file);
}

bool SdlWindow::pumpEvents() {
    bool open = true;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    float sx = float(drawableWidth()) / float(winW > 0 ? winW : 1);
    float sy = float(drawableHeight()) / float(winH > 0 ? winH : 1);
    // Window points (y down) to screen pixels (y up).
    auto fromWindow = [&](float x, float y) {
        return Vec2{x * sx, float(drawableHeight()) - y * sy};
    };
    auto fromTouch = [&](float nx, float ny) {
        return Vec2{nx * float(drawableWidth()), (1 - ny) * float(drawableHeight())};
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (options_.showOnly) {
            // Only closing and uncovering the window count; the run's own input drives the app.
            if (e.type == SDL_QUIT) open = false;
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                redraw_ = true;
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                        redraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        redraw_ = true;
                        syncScreen();
                        SDL_GetWindowSize(window_, &winW, &winH);
                        sx = float(drawableWidth()) / float(winW > 0 ? winW : 1);
                        sy = float(drawableHeight()) / float(winH > 0 ? winH : 1);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        setPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        setPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                mouseDown_ = true;
                eventSystem().pointerDown(0, fromWindow(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                eventSystem().pointerMove(0, fromWindow(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !mouseDown_)
                    break;
                mouseDown_ = false;
                eventSystem().pointerUp(0, fromWindow(float(e.button.x), float(e.button.y)));
                break;
            case SDL_FINGERDOWN:
                eventSystem().pointerDown(fingers_->idFor(e.tfinger.fingerId),
                                          fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (fingers_->ids.count(e.tfinger.fingerId))
                    eventSystem().pointerMove(fingers_->ids[e.tfinger.fingerId],
                                              fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (auto it = fingers_->ids.find(e.tfinger.fingerId); it != fingers_->ids.end()) {
                    eventSystem().pointerUp(it->second, fromTouch(e.tfinger.x, e.tfinger.y));
                    fingers_->ids.erase(it);
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F12) {
                    saveDeveloperScreenshot();
                } else if (Key k = keyFor(e.key.keysym.sym); k != Key::None) {
                    eventSystem().keyDown(k);
                }
                break;
            case SDL_KEYUP:
                if (Key k = keyFor(e.key.keysym.sym); k != Key::None) eventSystem().keyUp(k);
                break;
            default:
                break;
        }
    }
    return open;
}

void SdlWindow::present() {
    syncScreen();
    // A frame like the last one is neither drawn nor shown: on a still screen the app sleeps
    // through the frame below. A window that was uncovered or resized is drawn in full.
    if (redraw_) {
        renderer_->drawShownFrame(world());
        SDL_RenderPresent(sdlRenderer_);
        redraw_ = false;
    } else if (renderer_->drawFrameIfChanged(world())) {
        const auto& region = renderer_->lastRegion();
        if (region.empty() || !software_) {
            SDL_RenderPresent(sdlRenderer_);
        } else {
            // Drawn in the window's own surface: show only the rectangles that changed.
            std::vector<SDL_Rect> rects;
            for (const auto& r : region) rects.push_back({r.x, r.y, r.w, r.h});
            SDL_RenderFlush(sdlRenderer_);
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
        }
    }
    // Where vsync does not hold the rate (a virtual display, a driver that ignores it), wait out
    // the frame ourselves rather than spin.
    // (In the browser its animation frames hold the rate, and a wait there would only spin.)
#ifndef __EMSCRIPTEN__
    double frame = 1.0 / (options_.framesPerSecond > 0 ? options_.framesPerSecond : 60);
    double spent = seconds(SDL_GetPerformanceCounter() - lastPresent_);
    if (spent < frame - 0.001) SDL_Delay(Uint32((frame - spent) * 1000));
#endif
    lastPresent_ = SDL_GetPerformanceCounter();
}

double SdlWindow::frameSeconds() {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = lastFrame_ ? seconds(now - lastFrame_) : 1.0 / 60;
    lastFrame_ = now;
    return dt > 0 ? dt : 1.0 / 60;
}

}  // namespace engine
