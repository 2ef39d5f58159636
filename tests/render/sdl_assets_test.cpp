// The SDL picture decoder (nominal sizes, rasterisation scale) and the text rasteriser.
#include <SDL2/SDL.h>

#include "engine/platform/sdl_images.h"
#include "engine/platform/sdl_text.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Checks how picture files become sizes and surfaces, and how text requests become measured and
// rasterised blocks. The picture tests write small files into the fixture's content folder, load
// them by name and compare the nominal size, the raster size and the decoded surface, or search
// the log when loading must fail. The text tests need no world: they fill a `TextRequest`, measure
// or rasterise it and inspect the result, and are skipped where the fonts are not installed.
std::string svgWith(const std::string& attributes) {
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#ff0000\"/></svg>";
}

TEST_F(RenderTest, PicturesKeepTheirNominalSizeAndSvgsAreRasterisedTwiceAsLargeUpTo1024) {
    struct Case {
        const char* what;
        std::string attributes;
        int width, height;              // nominal
        int rasterWidth, rasterHeight;  // the surface
    };
    // The raster is twice the nominal size unless its longer side would pass 1024; then both sides
    // shrink by one factor. 2048 x 512 is scaled by 0.5 to 1024 x 256, and 600 would double to
    // 1200, so it stops at 1024. A length of 25.4mm is one inch, which is 96 pixels.
    const Case cases[] = {
        {"width and height", R"(width="100" height="50" viewBox="0 0 10 5")", 100, 50, 200, 100},
        {"px units", R"(width="64px" height="32px")", 64, 32, 128, 64},
        {"the viewBox alone", R"(viewBox="0 0 300 150")", 300, 150, 600, 300},
        {"a relative size: the viewBox", R"(width="100%" height="100%" viewBox="0 0 40 20")", 40,
         20, 80, 40},
        {"millimetres", R"(width="25.4mm" height="25.4mm")", 96, 96, 192, 192},
        {"large: the longer side is capped", R"(width="2048" height="512")", 2048, 512, 1024, 256},
        {"just over half the cap", R"(width="600" height="600")", 600, 600, 1024, 1024},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh name for each case keeps the picture cache from answering with an earlier one.
        std::string name = "svg" + std::to_string(i++);
        svg(name, svgWith(c.attributes));
        Picture p = loadPicture(name);
        ASSERT_TRUE(p);
        EXPECT_EQ(p.size().x, c.width);
        EXPECT_EQ(p.size().y, c.height);
        // The raster size is already known from loading; the decoding below has to produce a
        // surface of just that size.
        EXPECT_EQ(p.data()->rasterWidth, c.rasterWidth);
        EXPECT_EQ(p.data()->rasterHeight, c.rasterHeight);
        SurfacePtr s = decodePicturePixels(*p.data());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, c.rasterWidth);
        EXPECT_EQ(s->h, c.rasterHeight);
        // Code that reads the pixels as bytes relies on this order of channels.
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_RGBA32);
    }
    png("plain", kGreen, 24, 12);
    Picture p = loadPicture("plain");
    ASSERT_TRUE(p);
    EXPECT_EQ(p.size(), Vec2(24, 12));
    EXPECT_EQ(decodePicturePixels(*p.data())->w, 24) << "PNGs as they are";
}

TEST_F(RenderTest, AnUndecodablePictureIsLoggedWithItsFile) {
    svg("broken", "this is not an svg at all");
    std::filesystem::create_directories(content / "pictures");
    std::ofstream(content / "pictures" / "garbage.png") << "not a png";
    for (const char* name : {"broken", "garbage"}) {
        // Cleared for each name, so a line about the first file cannot satisfy the check for the
        // second.
        clearLogHistory();
        EXPECT_FALSE(loadPicture(name)) << name;
        bool named = false;
        for (const auto& line : logHistory())
            named |= line.find(std::string(name) + ".") != std::string::npos;
        EXPECT_TRUE(named) << name;
    }
}

// A header that claims a huge picture is refused before anything is decoded: one log line and an
// empty picture, with and without the platform's decoder.
TEST_F(RenderTest, APictureWhoseHeaderClaimsAHugeSizeIsRefusedUndecoded) {
    // Writes only the start of a PNG: the signature and a header chunk, with the bytes not set
    // here left at zero and no pixel data after them. The size in the header is all there is to
    // judge the file by.
    auto writePng = [&](const std::string& name, std::uint32_t w, std::uint32_t h) {
        unsigned char bytes[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        // Both sizes are stored with the highest byte first: 100000 is 0x000186A0 and becomes 00
        // 01 86 A0.
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = (w >> (24 - 8 * i)) & 0xff;
            bytes[20 + i] = (h >> (24 - 8 * i)) & 0xff;
        }
        bytes[24] = 8;  // bit depth
        bytes[25] = 6;  // RGBA
        std::ofstream(content / "pictures" / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<char*>(bytes), sizeof bytes);
    };
    writePng("huge", 100000, 100000);
    // Only one pixel high, so it is the limit on a side that refuses it and not the pixel count.
    writePng("wide", kMaxPictureSide + 1, 1);
    svg("vast", svgWith(R"(width="100000" height="100000")"));
    // The same names are loaded in both passes and each pass expects its own log line, so a
    // refusal in the first must not make the second one silent.
    for (bool platform : {true, false}) {
        setPictureDecoder(platform ? PictureDecoder(&measurePictureFile) : PictureDecoder());
        for (const char* name : {"huge", "wide"}) {
            SCOPED_TRACE(std::string(name) + (platform ? " with the decoder" : " without"));
            clearLogHistory();
            EXPECT_FALSE(loadPicture(name));
            // Stops the test if there is no line, since the next check reads the first one.
            ASSERT_EQ(logHistory().size(), 1u);
            EXPECT_NE(logHistory()[0].find("refused"), std::string::npos) << logHistory()[0];
        }
    }
    // An SVG is rasterised at a capped size, whatever its nominal size says.
    installSdlPictureDecoder();
    Picture vast = loadPicture("vast");
    ASSERT_TRUE(vast);
    EXPECT_EQ(vast.data()->rasterWidth, kSvgMaxSide);
}

struct TextRasterTest : ::testing::Test {
    void SetUp() override {
        if (fontFile("andika").empty() || fontFile("emoji").empty())
            GTEST_SKIP() << "fonts-sil-andika and fonts-noto-color-emoji are needed";
    }
    // Looks for a nearly opaque pixel whose strongest and weakest channels differ by more than
    // 100, so grey or black letters and faint edges do not count. It reads four bytes a pixel with
    // alpha last, and steps rows by the pitch because a row may be padded.
    static bool anyColourful(SDL_Surface* s) {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                if (p[3] > 200 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 100)
                    return true;
            }
        return false;
    }
};

TEST_F(TextRasterTest, SizesFollowThePixelSizeAndTheWrapWidth) {
    TextRequest r;
    r.text = "one two three";
    r.pixelSize = 20;
    TextBlockSize small = measureText(r);
    r.pixelSize = 40;
    TextBlockSize large = measureText(r);
    EXPECT_EQ(small.lines, 1);
    // The ratio is not exactly 2 because widths are whole pixels and glyphs are fitted to their
    // size.
    EXPECT_NEAR(double(large.width) / small.width, 2.0, 0.1);
    // Half the width of the single line cannot hold all three words, so at least one break is
    // forced.
    r.wrapWidth = large.width / 2;
    TextBlockSize wrapped = measureText(r);
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, r.wrapWidth);
    auto s = rasterizeText(r);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, wrapped.width);
    EXPECT_EQ(s->h, wrapped.height);
    r.text = "a\nb\nc";
    // With no wrap width, the three lines come from the newlines alone.
    r.wrapWidth = 0;
    EXPECT_EQ(measureText(r).lines, 3);
    r.text = "";
    // An empty text has no surface, so callers have to expect null.
    EXPECT_EQ(rasterizeText(r), nullptr);
}

TEST_F(TextRasterTest, PictureGlyphsComeInColourInEmojiTextsAndInLetterTexts) {
    struct Case {
        const char* what;
        std::string text, font;
        bool colourful;
    };
    const Case cases[] = {
        {"letters in black", "Apple", "andika", false},
        {"an emoji text", "\xF0\x9F\x8D\x8E", "emoji", true},
        {"a picture glyph inside letters", "I like \xF0\x9F\x8D\x8E", "andika", true},
    };
    for (const Case& c : cases) {
        TextRequest r;
        r.text = c.text;
        r.font = c.font;
        r.pixelSize = 40;
        // Black text has no colour of its own, so any colourful pixel must come from a picture
        // glyph.
        r.color = {0, 0, 0, 1};
        auto s = rasterizeText(r);
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(anyColourful(s.get()), c.colourful) << c.what;
        EXPECT_GT(s->h, 30) << c.what;
        EXPECT_LT(s->h, 80) << c.what << ": the emoji strike is scaled to the size asked for";
    }
}

}  // namespace
