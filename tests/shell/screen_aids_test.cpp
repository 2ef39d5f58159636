// Screen fitting and the developer aids: the large-tablet rule, the canvas tuning it drives, the
// frame-time text, and the screenshot file's name and place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/camera.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "shell/device_class.h"
#include "shell/fps_display.h"
#include "shell/screen_shot_screepts.h"
#include "shell/set_canvas_scaler.h"
#include "shell/shell_fixture.h"

namespace {

// Tests the large-tablet rule first as plain arithmetic on pixels and dpi, with no world behind
// it. The fixture tests after it set engine::Screen, build objects in the stage scene and step
// frames so that the components can react. The screenshot test instead installs its own platform
// services, so that folder and date are known. Screen size and the FPSDisplay::shown switch are
// shared by the whole process, so they are put back after use.
TEST(DeviceClassTest, ALargeTabletHasAWideDiagonalAndANearlySquareShape) {
    struct Case {
        int w, h;
        float dpi;
        bool tablet;
    };
    // The diagonal is the pixel diagonal over the dpi: 1024x768 has 1280 pixels, so 7.9 inches at
    // 162 dpi but 4.3 at 300. The ratio is long side over short side in whole numbers, so
    // 1920/1080 counts as 1. The 2048x1024 row is about 22.9 inches, so the ratio alone rejects
    // it. The all-zero row requires a plain false for an empty screen.
    const Case cases[] = {
        {1024, 768, 162, true},    // 7.9 inches, ratio 1
        {768, 1024, 162, true},    // the same, upright
        {2400, 1080, 400, false},  // 6.6 inches, but ratio 2
        {1024, 768, 300, false},   // ratio 1, but 4.3 inches
        {1920, 1080, 160, true},   // 13.8 inches, ratio 1 in whole numbers
        {2048, 1024, 100, false},  // ratio exactly 2
        {0, 0, 160, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceClass::IsLargeTablet(c.w, c.h, c.dpi), c.tablet)
            << c.w << "x" << c.h << " at " << c.dpi;
    EXPECT_NEAR(DeviceClass::DiagonalInches(1024, 768, 162), 7.9f, 0.01f);
}

struct ScreenAidsTest : ShellTest {
    ScreenAidsTest() { stage(); }
    // The title test ends on a 300 dpi screen, which would otherwise carry over into later tests.
    ~ScreenAidsTest() override { engine::Screen::set(1920, 1080, 160); }
};

TEST_F(ScreenAidsTest, TitlesGrowOnALargeTabletOnly) {
    for (bool tablet : {true, false}) {
        engine::Screen::set(1024, 768, tablet ? 162.0f : 300.0f);
        engine::Object* canvas = engine::Object::create("Canvas");
        // Wired while inactive, so that the component does not wake before its title and subtitle
        // are set.
        canvas->setActive(false);
        auto* scaler = canvas->addComponent<engine::CanvasScaler>();
        engine::Object* title = engine::Object::create("Title", canvas);
        engine::Object* subtitle = engine::Object::create("Subtitle", canvas);
        auto* tune = canvas->addComponent<SetCanvasScaler>();
        tune->title = title;
        tune->subtitle = subtitle;
        canvas->setActive(true);
        frame();
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, tablet ? 0.3f : 0.5f);
        EXPECT_FLOAT_EQ(title->localScale().x, tablet ? 1.3f : 1.0f);
        EXPECT_FLOAT_EQ(subtitle->localScale().y, tablet ? 1.3f : 1.0f);
    }
}

TEST_F(ScreenAidsTest, TheFrameTimeTextIsSmoothedAndHiddenUnlessAskedFor) {
    // 1/60 s is 16.67 ms, rounded to one decimal; 0.025 s gives 1/0.025 = 40 fps.
    EXPECT_EQ(FPSDisplay::Format(1.0f / 60), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.025f), "25.0 ms (40 fps)");
    for (bool shown : {false, true}) {
        FPSDisplay::shown = shown;
        auto* fps = engine::Object::create("Aids")->addComponent<FPSDisplay>();
        // The text sits on a child object, so hiding it leaves the component itself running.
        engine::Object* o = engine::Object::create("FrameTime", fps->gameObject());
        auto* text = o->addComponent<engine::Text>();
        fps->txt_fpsDisplay = text;
        // 120 frames are two simulated seconds, enough for the smoothed value to settle. The
        // hidden pass expects the same average, so smoothing goes on while the text stays empty.
        frames(120);
        EXPECT_EQ(o->activeSelf(), shown);
        EXPECT_NEAR(fps->deltaTime, 1.0f / 60, 0.0005f);
        EXPECT_EQ(text->text, shown ? "16.7 ms (60 fps)" : "");
    }
    FPSDisplay::shown = false;
}

TEST_F(ScreenAidsTest, ScreenshotsGoIntoTheDataFolderUnderCleanNames) {
    // Slashes at the ends are dropped and inner ones kept as separators; a ".." part becomes "_",
    // so the path cannot climb out of the data folder.
    EXPECT_EQ(screenShotScreepts::CleanFolder("/Screenshots/"), "Screenshots");
    EXPECT_EQ(screenShotScreepts::CleanFolder("../../etc"), "_/_/etc");
    EXPECT_EQ(screenShotScreepts::CleanFolder("a:b/c*d"), "a_b/c_d");
    // In a file name a slash is replaced too, since it would start a subfolder.
    EXPECT_EQ(screenShotScreepts::CleanFileName("shot/1?"), "shot_1_");

    const auto data = std::filesystem::temp_directory_path() / "wagon-shots-test";
    engine::PlatformServices services;
    services.dataFolder = data;
    // A fixed calendar makes the date part of the name predictable: 260309 is year, month and day,
    // two digits each.
    services.calendar = std::make_unique<engine::Calendar>(engine::Date{2026, 3, 9});
    engine::installPlatform(std::move(services));
    auto* shots = engine::Object::create("Shots")->addComponent<screenShotScreepts>();
    shots->folder = "/Shots/";
    const std::filesystem::path file = shots->NextFile();
    EXPECT_EQ(file.parent_path(), data / "Shots");
    const std::string name = file.filename().string();
    EXPECT_EQ(name.rfind("screenshot_260309_", 0), 0u) << name;
    // The time of day is not compared, only the length it gives the name.
    EXPECT_EQ(name.size(), std::string("screenshot_260309_HHmmss.png").size()) << name;
    // NextFile also writes the cleaned folder back into the field.
    EXPECT_EQ(shots->folder, "Shots");
}

}  // namespace
