// The SDL window: no display gives a one-line reason, and on a display (Xvfb in CI: run the tests
// under xvfb-run) the window feeds the event system, the screen size, pause and F12.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "render_fixture.h"
#include "support/env_scope.h"

using namespace engine;

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// What the X libraries, the message bus and the GL driver allocate while SDL opens and closes a
// window stays theirs (some of it in libraries SDL unloads again): not leaks of ours.
struct IgnoreSystemLeaks {
    // LeakSanitizer exempts what this thread allocates between the two calls, so an instance has
    // to live in the same scope as the SDL call it covers.
    IgnoreSystemLeaks() { __lsan_disable(); }
    ~IgnoreSystemLeaks() { __lsan_enable(); }
};
#else
// The guard is empty where the macro is not defined, so the tests declare it the same way in
// either build.
struct IgnoreSystemLeaks {};
#endif

namespace {

// The message has to read "no display could be opened (", a reason, then "): try --headless". The
// reason itself is left open because it depends on the SDL driver.
TEST(SdlWindowTest, WithoutADisplayOpenSaysSoInOneLineAndSuggestsHeadless) {
    struct Case {
        const char* what;
        const char* driver;
        const char* display;
    };
    const Case cases[] = {
        {"no DISPLAY at all", nullptr, nullptr},
        {"an X display that is not there", "x11", ":4242"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvScope env;
        env.set("SDL_VIDEODRIVER", c.driver);
        env.set("DISPLAY", c.display);
        // The first case names no driver, so SDL tries its own list, and a Wayland session named
        // here could supply a display after all.
        env.set("WAYLAND_DISPLAY", nullptr);
        std::string error;
        IgnoreSystemLeaks quiet;
        auto w = SdlWindow::open({}, &error);
        EXPECT_EQ(w, nullptr);
        // Searching backwards from position 0 can match only at position 0, so this is a test for
        // a prefix.
        EXPECT_EQ(error.rfind("no display could be opened (", 0), 0u) << error;
        EXPECT_NE(error.find("): try --headless"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Keeps the pause callbacks in order of arrival, so a test can check how many came as well as
// their values.
class PauseProbe : public Component {
    ENGINE_COMPONENT(PauseProbe)
  public:
    std::vector<bool> seen;
    void onApplicationPause(bool paused) override { seen.push_back(paused); }
};

// Opens a real window for each test. Input goes through SDL's own queue: push() places an event
// there, pumpEvents() hands it on, and world.step() makes it visible through Input.
struct WindowTest : rendertest::RenderTest {
    EnvScope env;
    std::unique_ptr<SdlWindow> window;
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run to test the window";
        WindowOptions o;
        o.width = 320;
        o.height = 240;
        // The F12 test counts the files in this folder, so the two paths have to stay the same.
        o.screenshotFolder = (content / "shots").string();
        std::string error;
        IgnoreSystemLeaks quiet;
        window = SdlWindow::open(o, &error);
        // DISPLAY may be set while no server answers, so a failed open skips the test and gives
        // its reason.
        if (!window) GTEST_SKIP() << error;
    }
    // GoogleTest calls this after a skip in SetUp as well; the window is null then and reset()
    // does nothing. Closing here instead of in the fixture's destructor keeps the close under the
    // leak guard.
    void TearDown() override {
        IgnoreSystemLeaks quiet;
        window.reset();
    }
    // SDL copies the event into its queue, so the parameter may go out of scope. Nothing reaches
    // the window before the next pumpEvents().
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    // Fills the button member of the SDL_Event union, so the type has to be button down or button
    // up. Motion events are built by hand in the test.
    SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
        return e;
    }
    SDL_Event key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

TEST_F(WindowTest, TheScreenIsTheDrawableSize) {
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    EXPECT_EQ(Screen::height(), window->drawableHeight());
    // The drawable may have more pixels than the window has units: at a scale of 2 the width is
    // 640, hence "at least".
    EXPECT_GE(Screen::width(), 320);
    EXPECT_GT(Screen::dpi(), 0);
}

TEST_F(WindowTest, TheMouseIsTheFingerWithTheOriginAtTheLowerLeft) {
    // Pixels per window unit. SDL counts y from the top, Input from the bottom: at scale 1 and
    // height 240 the press at (10, 20) is expected at (10, 220).
    float s = float(window->drawableWidth()) / 320;
    // Takes out the events SDL queued while opening the window, so that the count below covers the
    // pushed press alone.
    window->pumpEvents();
    push(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    ASSERT_TRUE(window->pumpEvents());
    EXPECT_EQ(eventSystem().queuedEvents(), 1);
    // Pumping only queues the press; Input reports it after the world has stepped.
    world.step(1.0 / 60);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().x, 10 * s, 1);
    EXPECT_NEAR(Input::mousePosition().y, window->drawableHeight() - 20 * s, 1);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 30;
    move.motion.y = 20;
    push(move);
    push(mouse(SDL_MOUSEBUTTONUP, 30, 20));
    window->pumpEvents();
    world.step(1.0 / 60);
    EXPECT_NEAR(Input::mousePosition().x, 30 * s, 1);

    // Touch screens' copies of fingers as mouse events are not a second finger.
    SDL_Event copy = mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    copy.button.which = SDL_TOUCH_MOUSEID;
    push(copy);
    window->pumpEvents();
    // The step above has to have emptied the queue for zero to show that the copy was dropped.
    EXPECT_EQ(eventSystem().queuedEvents(), 0);
}

TEST_F(WindowTest, EscapeIsTheBackKeyAndF12SavesAScreenshot) {
    window->pumpEvents();
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    window->pumpEvents();
    world.step(1.0 / 60);
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));

    camera();
    // F12 is handled inside pumpEvents(): the file is expected without another world step, and the
    // queue stays empty.
    push(key(SDL_KEYDOWN, SDLK_F12));
    window->pumpEvents();
    EXPECT_EQ(eventSystem().queuedEvents(), 0) << "F12 does not reach the app";
    int pngs = 0;
    std::error_code ec;
    // With the error code a missing folder gives an empty range instead of an exception, and the
    // count then fails as 0.
    for (auto& f : std::filesystem::directory_iterator(content / "shots", ec))
        pngs += f.path().extension() == ".png";
    EXPECT_EQ(pngs, 1);
}

TEST_F(WindowTest, LosingFocusPausesAndLetsGoOfTheFinger) {
    auto* probe = object("Probe")->addComponent<PauseProbe>();
    window->pumpEvents();
    push(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    window->pumpEvents();
    world.step(1.0 / 60);
    // The finger has to be down here, or the later check that it was let go would prove nothing.
    ASSERT_TRUE(Input::getMouseButton(0));

    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already paused: said once
    window->pumpEvents();
    // The release becomes visible to Input with this step, just as the press did.
    world.step(1.0 / 60);
    EXPECT_TRUE(window->paused());
    EXPECT_FALSE(Input::getMouseButton(0));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window->pumpEvents();
    EXPECT_FALSE(window->paused());
    // Four window events give two callbacks: the second loss finds the window already paused, and
    // only one of the two returning events resumes it.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, PresentDrawsAndQuitEndsThePump) {
    camera();
    Canvas* c = object("Canvas")->addComponent<Canvas>();
    Object* box = Object::create("Box", &c->object());
    box->rect().sizeDelta = {50, 50};
    box->addComponent<Image>()->color = rendertest::kRed;
    world.step(1.0 / 60);
    {
        IgnoreSystemLeaks quiet;  // the X frame buffer SDL keeps for the window
        window->present();
        window->present();
    }
    // Two frames were presented and one box exists, so the expected 1 shows that the figure covers
    // the last frame and is not a running sum.
    EXPECT_EQ(window->renderer().lastFrame().quads, 1);
    EXPECT_GT(window->frameSeconds(), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // False is the pump's signal to the caller's loop to stop; an ordinary event gives true, as
    // the mouse test asserts.
    EXPECT_FALSE(window->pumpEvents());
}

TEST_F(WindowTest, ATurnedPictureOnTheWindowsOwnSurfaceHasTheScreenshotsPixels) {
    // The comparison reads the window's software surface, so it applies only when the window draws
    // that way.
    if (!window->drawsInSoftware()) GTEST_SKIP() << "the window draws with a GPU";
    png("halves", rendertest::kRed, rendertest::kBlue, 32, 32);
    camera();
    Canvas* c = object("Canvas")->addComponent<Canvas>();
    Object* turned = Object::create("Turned", &c->object());
    turned->rect().sizeDelta = {90, 70};
    // At 33 degrees no edge follows a pixel row or column, so both drawing paths must agree on
    // slanted edges as well.
    turned->setLocalEuler({0, 0, 33});
    turned->addComponent<Image>()->sprite = loadPicture("halves");
    world.step(1.0 / 60);
    {
        IgnoreSystemLeaks quiet;
        window->present();
    }
    render::FrameImage shot;
    ASSERT_TRUE(render::captureFrame(shot));
    // RGBA32 means the byte order R, G, B, A on any machine, matching the screenshot. The
    // conversion returns a new surface that is ours to free.
    SDL_Surface* shown =
        SDL_ConvertSurfaceFormat(window->softwareSurface(), SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, shot.width);
    ASSERT_EQ(shown->h, shot.height);
    int wrong = 0, drawn = 0;
    for (int y = 0; y < shown->h; ++y)
        for (int x = 0; x < shown->w; ++x) {
            // SDL rows may end in padding, so they advance by pitch, while the screenshot is
            // packed: at width 320, pixel (5, 2) starts at byte (2 * 320 + 5) * 4 = 2580.
            const Uint8* p = static_cast<Uint8*>(shown->pixels) + y * shown->pitch + x * 4;
            const std::uint8_t* q = &shot.rgba[(size_t(y) * size_t(shot.width) + size_t(x)) * 4];
            bool same = true;
            // Each colour channel may differ by 1 for rounding; alpha is not compared.
            for (int ch = 0; ch < 3; ++ch) same &= std::abs(int(p[ch]) - int(q[ch])) <= 1;
            wrong += !same;
            // Counts clearly red or blue pixels, since two dark, empty pictures would agree as
            // well. The box covers 90 * 70 = 6300 canvas units, well above the 2000 asked for.
            drawn += q[0] > 128 || q[2] > 128;
        }
    SDL_FreeSurface(shown);
    EXPECT_GT(drawn, 2000) << "the turned picture is on screen";
    EXPECT_EQ(wrong, 0) << "pixels of the window that differ from the screenshot";
}

}  // namespace

namespace {

// A GL that is a software rasteriser gives way to drawing in software on the window's surface.
TEST(SdlWindowTest, TheWindowDrawsInSoftwareWhereTheOnlyGlIsASoftwareRasteriser) {
    // A single word is not enough to decide: the AMD name contains "LLVM" and the Intel one
    // "Mesa", as software names do, yet both must give Gpu.
    const struct {
        const char* glRenderer;
        WindowRenderer choice;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", WindowRenderer::Software},
        {"softpipe", WindowRenderer::Software},
        {"Software Rasterizer", WindowRenderer::Software},
        {"Mesa X11 swrast", WindowRenderer::Software},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", WindowRenderer::Gpu},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", WindowRenderer::Gpu},
        {"", WindowRenderer::Gpu},  // no name to go by: SDL's own choice stands
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowRendererFor(c.glRenderer), c.choice) << c.glRenderer;
}

}  // namespace
