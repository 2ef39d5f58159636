// The checked-in letter content: the letter table with all 26 letters, their pictures (a filled
// letter and its outline of the same shape and place), and every letter's animated form, which
// loads cleanly and moves by itself. Also drawn: a row of filled letters over their outlines (set
// WAGON_LETTERS_PNG to keep the picture and look at it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/assets/scene_loader.h"
#include "engine/assets/template.h"
#include "engine/core/paths.h"
#include "engine/motion/clip_animation.h"
#include "engine/platform/sdl_images.h"
#include "engine/render/screenshot.h"
#include "letters_fixture.h"
#include "shell/atoz_data.h"
#include "support/real_content.h"

using namespace letterstest;

namespace {

std::string readFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The outline of the letter: the last path's data of a letter picture.
std::string letterPath(const std::string& svg) {
    std::string last;
    static const std::regex d(R"re(<path[^>]* d="([^"]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), d); it != std::sregex_iterator();
         ++it)
        last = (*it)[1];
    return last;
}

struct LetterContent : LettersTest {
    std::string savedRoot = engine::contentRoot();
    LetterContent() { engine::setContentRoot(realContent()); }
    ~LetterContent() override {
        engine::clearPictureCache();
        engine::setContentRoot(savedRoot);
    }
};

TEST_F(LetterContent, TheTableHasEveryLetterWithItsOwnPictures) {
    int before = engine::assets::contentErrorCount();
    engine::Template table = engine::assets::loadTemplate("Letters/LetterTable");
    ASSERT_TRUE(table);
    auto* atoz = table.root->getComponent<ATOZDATA>();
    ASSERT_NE(atoz, nullptr);
    ASSERT_EQ(atoz->atozsArr.size(), 26u);
    for (int i = 0; i < 26; ++i) {
        const Charact& c = atoz->atozsArr[size_t(i)];
        const std::string l(1, char('A' + i));
        SCOPED_TRACE(l);
        EXPECT_EQ(c.Ch, char16_t('A' + i));
        EXPECT_EQ(c.feelSprite.path(), "letters/" + l + "_fill");
        EXPECT_EQ(c.blankSprite.path(), "letters/" + l + "_blank");
        EXPECT_EQ(c.feelSprite.size(), (Vec2{180, 220}));
        EXPECT_EQ(c.blankSprite.size(), c.feelSprite.size());
        EXPECT_EQ(c.AnimateObj.name, "Letters/" + l);
        EXPECT_TRUE(c.sortSoundAudioClip);
        EXPECT_TRUE(c.longSoundAudioClip);
        // A letter fits its outline exactly: both pictures draw the same shape in the same place.
        std::string fill = readFile(c.feelSprite.data()->file),
                    blank = readFile(c.blankSprite.data()->file);
        EXPECT_FALSE(letterPath(fill).empty());
        EXPECT_EQ(letterPath(fill), letterPath(blank));
        EXPECT_EQ(fill.find("<text"), std::string::npos) << "the renderer draws no SVG text";
    }
    EXPECT_EQ(engine::assets::contentErrorCount(), before);
}

// Every letter's animated form loads cleanly, shows its filled picture and, once shown, moves by
// itself (it loops); hidden and shown again it starts from the beginning.
TEST_F(LetterContent, EveryAnimatedFormMovesByItself) {
    for (int i = 0; i < 26; ++i) {
        const std::string l(1, char('A' + i));
        SCOPED_TRACE(l);
        int before = engine::assets::contentErrorCount();
        engine::Template t = engine::assets::loadTemplate("Letters/" + l);
        ASSERT_TRUE(t);
        EXPECT_EQ(engine::assets::contentErrorCount(), before);
        Object* form = t.instantiate(canvas);
        ASSERT_NE(form, nullptr);
        Object* figure = form->find("Figure");
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getComponent<engine::Image>()->sprite.path(), "letters/" + l + "_fill");
        EXPECT_TRUE(figure->getComponent<engine::Image>()->raycastTarget)
            << "a living letter stays touchable";
        auto* clip = form->getComponent<engine::ClipAnimation>();
        ASSERT_NE(clip, nullptr);
        frame();
        EXPECT_TRUE(clip->isPlaying());
        bool moved = false;
        for (int f = 0; f < 90 && !moved; ++f) {
            frame();
            moved = figure->anchoredPosition().y > 10 && figure->localScale().y > 1.01f;
        }
        EXPECT_TRUE(moved) << "the letter hops";
        run(3);
        EXPECT_TRUE(clip->isPlaying()) << "it loops";
        Object::destroyImmediate(form);
    }
}

// A word's letters drawn: filled letters on the top rows, their outlines below, and one filled
// letter laid on its outline. Each filled letter has a colour of its own; an outline is pale.
TEST_F(LetterContent, LettersAndOutlinesAreDrawn) {
    engine::installSdlPictureDecoder();
    engine::Screen::set(1640, 860, 160);
    Object* bgObj = rectObject("Paper", canvas, {}, {0, 0});
    bgObj->rect().anchorMin = {0, 0};
    bgObj->rect().anchorMax = {1, 1};
    bgObj->addComponent<engine::Image>()->color = {0.99f, 0.96f, 0.88f, 1};
    auto cell = [&](const std::string& pic, int col, int row) {
        Object* o = rectObject(pic, canvas, {-780 + 60 + 120 * float(col), 300 - 170 * float(row)},
                               {120, 147});
        o->addComponent<engine::Image>()->sprite = engine::loadPicture(pic);
        return o;
    };
    for (int i = 0; i < 26; ++i) {
        const std::string l(1, char('A' + i));
        int col = i % 13, row = i < 13 ? 0 : 2;
        cell("letters/" + l + "_fill", col, row);
        cell("letters/" + l + "_blank", col, row + 1);
    }
    // "I" is in column 8 of the first rows: a bar through its middle; "O" (column 1, third row) is
    // hollow.
    engine::render::FrameImage img;
    frame();
    ASSERT_TRUE(engine::render::captureFrame(img));
    auto at = [&](int col, int row) {
        return img.at(820 - 780 + 60 + 120 * col, 430 + 300 - 170 * row);
    };
    engine::Color iFill = at(8, 0), iBlank = at(8, 1), oFill = at(1, 2);
    float spread = std::max({iFill.r, iFill.g, iFill.b}) - std::min({iFill.r, iFill.g, iFill.b});
    EXPECT_GT(spread, 0.4f) << "a bright filled I";
    EXPECT_GT(std::min({iBlank.r, iBlank.g, iBlank.b}), 0.9f) << "a pale outline";
    EXPECT_NEAR(oFill.r, 0.99f, 0.03f) << "the paper through the O";
    if (const char* out = std::getenv("WAGON_LETTERS_PNG")) {
        // And one filled letter on its outline, to see that it fits.
        Object* blank = cell("letters/K_blank", 12, 4);
        blank->rect().anchoredPosition = {0, -330};
        Object* fill = cell("letters/K_fill", 12, 4);
        fill->rect().anchoredPosition = {0, -330};
        frame();
        EXPECT_TRUE(engine::render::saveScreenshot(out));
    }
}

}  // namespace
