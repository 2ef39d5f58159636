// A world with a live scene, a small screen and a content folder of generated pictures, for
// drawing a known scene offscreen and reading its pixels back.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/picture.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_images.h"
#include "engine/render/screenshot.h"

namespace rendertest {

// Gives render tests their common ground: construction points the content root at a private folder
// and loads an empty scene, the helpers write pictures and add objects, and `frame` advances the
// world and captures it for `near` to compare. A picture has to be written before it is loaded.
// The content root and the picture cache outlive a single test, so the destructor restores the one
// and empties the other.
inline constexpr engine::Color kRed{1, 0, 0, 1};
inline constexpr engine::Color kGreen{0, 1, 0, 1};
inline constexpr engine::Color kBlue{0, 0, 1, 1};
inline constexpr engine::Color kSky{0.5f, 0.75f, 0.95f, 1};  // a camera's default background

struct RenderTest : ::testing::Test {
    engine::World world;
    std::filesystem::path content;
    std::string savedRoot;

    RenderTest() {
        savedRoot = engine::contentRoot();
        // The process id and the test name keep tests that run side by side out of each other's
        // folders.
        content = std::filesystem::temp_directory_path() /
                  ("wagon-render-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(content / "pictures");
        engine::setContentRoot(content.string());
        engine::installSdlPictureDecoder();
        engine::Screen::set(200, 100, 160);
        world.scenes().setBuilder([](const std::string&, engine::Scene&) { return true; });
        world.scenes().loadSceneAsync("Stage", engine::LoadMode::Single);
        // The load is asynchronous, so a step runs before the test body adds its objects.
        world.step(1.0 / 60);
        // Tests that search the log then find only lines written after the set-up.
        engine::clearLogHistory();
    }
    ~RenderTest() override {
        // Names such as "halves" are reused with other sizes, so a cached picture must not reach
        // the next test.
        engine::clearPictureCache();
        engine::setContentRoot(savedRoot);
        std::error_code ec;
        // The overload with an error code does not throw on failure, which matters inside a
        // destructor.
        std::filesystem::remove_all(content, ec);
    }

    // A PNG picture of `w` x `h` pixels: the left half `left`, the right half `right`.
    void png(const std::string& name, engine::Color left, engine::Color right, int w = 16,
             int h = 16) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, not 127. Channels are expected
        // in 0..1.
        auto b = [](float v) { return Uint8(v * 255 + 0.5f); };
        // The right part takes the odd column: a width of 5 splits into 2 and 3.
        SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
        SDL_FillRect(s, &l, SDL_MapRGBA(s->format, b(left.r), b(left.g), b(left.b), b(left.a)));
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, b(right.r), b(right.g), b(right.b), b(right.a)));
        auto file = content / "pictures" / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        IMG_SavePNG(s, file.string().c_str());
        SDL_FreeSurface(s);
    }
    void png(const std::string& name, engine::Color c, int w = 16, int h = 16) {
        png(name, c, c, w, h);
    }
    void svg(const std::string& name, const std::string& text) {
        auto file = content / "pictures" / (name + ".svg");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load.
        std::ofstream(file) << text;
    }

    engine::Object* object(const std::string& name, engine::Vec3 pos = {},
                           engine::Object* parent = nullptr) {
        engine::Object* o = engine::Object::create(name, parent);
        o->setLocalPosition(pos);
        return o;
    }
    engine::Camera* camera(engine::Vec3 pos = {0, 0, -10}, float size = 5,
                           engine::Color bg = kSky) {
        engine::Camera* c = object("Camera", pos)->addComponent<engine::Camera>();
        c->object().setTag("MainCamera");
        // Half the visible height in world units: 5 shows 10 units over 100 pixels, 10 pixels a
        // unit.
        c->orthographicSize = size;
        c->backgroundColor = bg;
        return c;
    }

    // Each call also moves time on by 1/60 s, so a test that counts simulated time must include
    // it: 29 steps and one frame make half a second.
    engine::render::FrameImage frame() {
        world.step(1.0 / 60);
        engine::render::FrameImage img;
        EXPECT_TRUE(engine::render::captureFrame(img));
        return img;
    }
};

// Alpha is not compared. The default tolerance is about 7 of 255 levels, enough for byte rounding
// such as 0.5 read back as 128/255.
inline ::testing::AssertionResult near(engine::Color got, engine::Color want, float tol = 0.03f) {
    auto d = [](float a, float b) { return std::fabs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

}  // namespace rendertest
