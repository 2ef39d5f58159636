// Decoding ahead: which pictures of a new scene are made on the workers, that what the renderer
// takes is what it would have decoded itself, the budgets, and that nothing is made ahead while it
// is off (a headless run).
#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets/scene_loader.h"
#include "engine/core/scene.h"
#include "engine/platform/sdl_images.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

struct DecodeAheadTest : RenderTest {
    ~DecodeAheadTest() override { setDecodeAhead(false); }

    // A scene file of the given objects, built into a scene of its own.
    std::unique_ptr<Scene> build(const std::string& objects) {
        auto file = content / "scenes" / "Ahead.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"({"objects": [)" << objects << "]}";
        auto scene = std::make_unique<Scene>("Ahead");
        EXPECT_TRUE(assets::loadSceneFile(file.string(), *scene));
        return scene;
    }
    static long long bytesOf(const Picture& p) {
        return (long long)p.data()->rasterWidth * p.data()->rasterHeight * 4;
    }
    static bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format)
            return false;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                            size_t(a->w) * 4) != 0)
                return false;
        return true;
    }
};

// What the new scene's graphics show is made ahead: an active Image, RawImage or SpriteRenderer;
// not a disabled graphic, an inactive object or what lies under one.
TEST_F(DecodeAheadTest, TheActiveGraphicsOfANewSceneAreMadeAheadAndNothingElse) {
    struct Case {
        const char* what;
        std::string object;  // its picture is "p"
        bool ahead;
    };
    const Case cases[] = {
        {"an image", R"({"name": "A", "components": [{"type": "Image", "sprite": "p"}]})", true},
        {"a raw image", R"({"name": "A", "components": [{"type": "RawImage", "texture": "p"}]})",
         true},
        {"a sprite", R"({"name": "A", "components": [{"type": "SpriteRenderer", "picture": "p"}]})",
         true},
        {"under an active parent",
         R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Image", "sprite": "p"}]}]})",
         true},
        {"a disabled image",
         R"({"name": "A", "components": [{"type": "Image", "enabled": false, "sprite": "p"}]})",
         false},
        {"an inactive object",
         R"({"name": "A", "active": false, "components": [{"type": "Image", "sprite": "p"}]})",
         false},
        {"under an inactive parent",
         R"({"name": "A", "active": false, "children": [{"name": "B", "components": [{"type": "Image", "sprite": "p"}]}]})",
         false},
    };
    png("p", kRed, 32, 16);
    setDecodeAhead(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearPictureCache();  // a fresh picture each time: nothing made for it yet
        auto scene = build(c.object);
        EXPECT_EQ(decodedAheadBytes(), c.ahead ? 32 * 16 * 4 : 0);
        Picture p = loadPicture("p");
        ASSERT_TRUE(p);
        SurfacePtr pixels = decodePicturePixels(*p.data());  // taken, or decoded here
        ASSERT_TRUE(pixels);
        EXPECT_EQ(decodedAheadBytes(), 0) << "taken once";
    }
}

// A picture whose pixels were handed out lately is still held by the renderer: a later scene that
// shows it again does not make it again.
TEST_F(DecodeAheadTest, APictureHandedOutLatelyIsNotMadeAgain) {
    png("p", kRed, 32, 16);
    setDecodeAhead(true);
    const std::string shows = R"({"name": "A", "components": [{"type": "Image", "sprite": "p"}]})";
    auto first = build(shows);
    EXPECT_EQ(decodedAheadBytes(), 32 * 16 * 4);
    Picture p = loadPicture("p");
    ASSERT_TRUE(decodePicturePixels(*p.data()));
    auto second = build(shows);
    EXPECT_EQ(decodedAheadBytes(), 0);
}

// Pixels made ahead, and those decoded again when asked a second time, are the ones a decode makes.
TEST_F(DecodeAheadTest, WhatIsTakenIsWhatADecodeMakes) {
    svg("round", R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">)"
                 R"(<circle cx="30" cy="20" r="18" fill="#3366cc"/></svg>)");
    png("half", kGreen, kBlue, 20, 10);
    Picture round = loadPicture("round"), half = loadPicture("half");
    ASSERT_TRUE(round && half);
    SurfacePtr roundAlone = decodePicturePixels(*round.data());
    SurfacePtr halfAlone = decodePicturePixels(*half.data());

    setDecodeAhead(true);
    auto scene = build(R"({"name": "R", "components": [{"type": "Image", "sprite": "round"}]},
                          {"name": "H", "components": [{"type": "Image", "sprite": "half"}]})");
    EXPECT_EQ(decodedAheadBytes(), bytesOf(round) + bytesOf(half));
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_TRUE(samePixels(decodePicturePixels(*round.data()).get(), roundAlone.get())) << ask;
        EXPECT_TRUE(samePixels(decodePicturePixels(*half.data()).get(), halfAlone.get())) << ask;
    }
    EXPECT_EQ(decodedAheadBytes(), 0);
}

// However many pictures a scene shows, what is made ahead stays within its budget; the pictures
// beyond are decoded when drawn, as without decoding ahead.
TEST_F(DecodeAheadTest, WhatIsMadeAheadStaysWithinItsBudget) {
    // 1024 x 1024 each (4 MB): the budget holds a few.
    std::string objects;
    const int count = int(kDecodeAheadBudget / (4 << 20)) + 3;
    for (int i = 0; i < count; ++i) {
        std::string name = "big" + std::to_string(i);
        png(name, kRed, 1024, 1024);
        objects += std::string(i ? "," : "") + R"({"name": ")" + name +
                   R"(", "components": [{"type": "Image", "sprite": ")" + name + R"("}]})";
    }
    setDecodeAhead(true);
    auto scene = build(objects);
    EXPECT_EQ(decodedAheadBytes(), kDecodeAheadBudget);
    for (int i = 0; i < count; ++i) {
        Picture p = loadPicture("big" + std::to_string(i));
        SurfacePtr pixels = decodePicturePixels(*p.data());
        ASSERT_TRUE(pixels) << i;
        EXPECT_EQ(pixels->w, 1024);
        EXPECT_LE(decodedAheadBytes(), kDecodeAheadBudget);
    }
    EXPECT_EQ(decodedAheadBytes(), 0);
}

// Off (as in every headless run), a new scene makes nothing ahead.
TEST_F(DecodeAheadTest, OffNothingIsMadeAhead) {
    png("p", kRed);
    auto scene = build(R"({"name": "A", "components": [{"type": "Image", "sprite": "p"}]})");
    EXPECT_EQ(decodedAheadBytes(), 0);
    Picture p = loadPicture("p");
    EXPECT_TRUE(decodePicturePixels(*p.data()));
}

}  // namespace
