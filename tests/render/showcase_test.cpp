// The showcase scene (every kind of thing the renderer draws) loaded from its file with the real
// pictures and fonts, drawn headless at 1280 x 720. Set WAGON_SHOWCASE_PNG to keep the picture
// (and look at it: the pixels checked here are only a few).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/scene_loader.h"
#include "engine/motion/rig.h"
#include "engine/platform/sdl_text.h"
#include "engine/ui/graphic.h"
#include "render_fixture.h"

using namespace engine;

namespace {

std::filesystem::path here() {
    return std::filesystem::path(__FILE__).parent_path();
}

struct ShowcaseTest : ::testing::Test {
    World world;
    std::string savedRoot = contentRoot();
    ShowcaseTest() {
        setContentRoot((here() / ".." / ".." / "content").lexically_normal().string());
        installSdlPictureDecoder();
        installSdlTextMeasurer();
        Screen::set(1280, 720, 160);
    }
    ~ShowcaseTest() override {
        Text::setMeasurer({});
        clearPictureCache();
        setContentRoot(savedRoot);
    }
};

TEST_F(ShowcaseTest, EveryKindOfElementIsDrawn) {
    std::ifstream rigFile(here() / "showcase" / "ShowcaseRig.json");
    ASSERT_TRUE(makeRig(Json::parse(rigFile), "ShowcaseRig", "ShowcaseRig.json"));
    std::string file = (here() / "showcase" / "RenderShowcase.json").string();
    world.scenes().setBuilder([&](const std::string&, Scene& s) {
        int errors = 0;
        bool ok = assets::loadSceneFile(file, s, &errors);
        EXPECT_EQ(errors, 0);
        return ok;
    });
    world.scenes().loadSceneAsync("RenderShowcase", LoadMode::Single);
    // A quarter of a second: the figure's arm half way up, the particles on their way.
    for (int i = 0; i < 15; ++i) world.step(1.0 / 60);
    render::FrameImage img;
    ASSERT_TRUE(render::captureFrame(img));
    EXPECT_TRUE(rendertest::near(img.at(5, 715), {0x9f / 255.f, 0xd3 / 255.f, 0xf5 / 255.f, 1}))
        << "the camera's sky";
    EXPECT_TRUE(rendertest::near(img.at(30, 40), {0x6c / 255.f, 0xc2 / 255.f, 0x4a / 255.f, 1}))
        << "the hill on the camera canvas";
    // The transition circles grow from the same centre; each later one is drawn over the earlier.
    Color centre = img.at(640, 320), ring = img.at(640 + 35, 320), outer = img.at(640 + 55, 320);
    EXPECT_LT(std::max({centre.r, centre.g, centre.b}), 0.35f)
        << "the smallest, dark circle on top";
    EXPECT_GT(ring.r, ring.g + 0.3f) << "the middle, red circle around it";
    EXPECT_GT(outer.r, 0.5f) << "the largest circle outside both";
    EXPECT_LT(outer.b, 0.5f);
    auto st = render::lastOffscreenFrame();
    if (!fontFile("andika").empty() && !fontFile("emoji").empty()) {
        EXPECT_EQ(st.textRasters, 4);
    }
    EXPECT_GE(st.quads, 19 + 24 + 10);  // the pictures, the sparkles and the stars
    EXPECT_GT(st.triangles, 0) << "the figure's round parts";
    if (const char* out = std::getenv("WAGON_SHOWCASE_PNG")) {
        EXPECT_TRUE(render::saveScreenshot(out));
    }
}

}  // namespace
