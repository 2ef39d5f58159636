// The word lesson on the screen shapes a landscape phone or tablet has: the letters fly to places
// and are dropped in places clear of the lesson's controls, and always on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/camera.h"
#include "lessons/words/word_fixture.h"

using namespace wordtest;
using CT = Category::CategoryType;

namespace {

struct Box {
    float left, bottom, right, top;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    bool inside(const Box& o) const {
        return left >= o.left - 0.5f && right <= o.right + 0.5f && bottom >= o.bottom - 0.5f &&
               top <= o.top + 0.5f;
    }
};

// An object's rectangle as drawn, in world units (the lesson canvas is a screen overlay).
Box boxOf(const Object& o) {
    Vec3 p = o.position();
    engine::Vec2 s = o.rectSize(), k = o.lossyScale();
    float w = s.x * std::fabs(k.x), h = s.y * std::fabs(k.y);
    return {p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2};
}

struct LayoutTest : WordLessonTest, testing::WithParamInterface<std::pair<int, int>> {
    LayoutTest() { engine::Screen::set(GetParam().first, GetParam().second, 160); }
    ~LayoutTest() override { engine::Screen::set(1920, 1080, 160); }
    Box playArea() const {
        Vec3 lu = engine::world().find("LeftUp")->position();
        Vec3 rd = engine::world().find("RightDown")->position();
        return {lu.x, rd.y, rd.x, lu.y};
    }
    std::vector<Box> controls() const {
        std::vector<Box> out;
        for (const char* name : {"BackButton", "RestartButton", "PrevButton", "NextButton"})
            out.push_back(boxOf(*engine::world().find(name)));
        return out;
    }
};

TEST_P(LayoutTest, LettersLandAndAreDroppedClearOfTheControlsAndOnTheScreen) {
    open(CT::words, "XYLOPHONE");
    untilOutlines();
    run(3);  // every flight has landed
    const Box screen{0, 0, float(GetParam().first), float(GetParam().second)};
    const Box area = playArea();
    EXPECT_TRUE(area.inside(screen));
    for (const Box& c : controls()) EXPECT_FALSE(area.overlaps(c)) << "a control in the play area";
    std::vector<CharController*> ls = letters();
    ASSERT_EQ(ls.size(), 9u);
    for (size_t i = 0; i < ls.size(); ++i) {
        // A landed letter's tilt makes its drawn corners a little wider than its rectangle.
        Box b = boxOf(ls[i]->object());
        EXPECT_TRUE(b.inside(area)) << "letter " << i << " landed at " << b.left << "," << b.bottom;
    }
    // Let go on every control in turn: the letter rests inside the play area.
    for (const Box& c : controls()) {
        Vec3 at{(c.left + c.right) / 2, (c.bottom + c.top) / 2, 0};
        dragTo(ls[0], at);
        steps(80);
        EXPECT_TRUE(boxOf(ls[0]->object()).inside(area)) << "let go at " << at.x << "," << at.y;
    }
}

// The background picture covers the screen at its own shape, never stretched: cut at the sides
// on a narrower screen, at the bottom on a wider one, and the sun stays in sight.
TEST_P(LayoutTest, TheBackgroundCoversTheScreenUndistorted) {
    open(CT::words, "CAT");
    frame();
    const Box screen{0, 0, float(GetParam().first), float(GetParam().second)};
    Object* bg = engine::world().find("Background");
    ASSERT_NE(bg, nullptr);
    engine::Rect r = engine::ui::screenRect(*bg);
    Box b{r.x, r.y, r.x + r.w, r.y + r.h};
    EXPECT_NEAR((b.right - b.left) / (b.top - b.bottom), 1920.0f / 1080.0f, 0.01f);
    EXPECT_TRUE(screen.inside(b)) << "the screen is covered";
    // The sun of the picture (centre 1660, 190 from the top of 1920 x 1080, radius 88).
    float k = (b.right - b.left) / 1920;
    Vec3 sun{b.left + 1660 * k, b.top - 190 * k, 0};
    EXPECT_TRUE(
        (Box{sun.x - 88 * k, sun.y - 88 * k, sun.x + 88 * k, sun.y + 88 * k}).inside(screen));
}

// The sweep's car drives across and parks out of sight, whatever the screen's width.
TEST_P(LayoutTest, TheSweepCarEndsItsRunOffTheScreen) {
    open(CT::words, "CAT");
    untilOutlines();
    engine::StateAnimator* car = pop().carRunAnimator.get();
    ASSERT_NE(car, nullptr);
    run(4);  // the run is over
    ASSERT_TRUE(car->object().activeInHierarchy());
    engine::Rect r = engine::ui::screenRect(car->object());
    EXPECT_GE(r.x, float(GetParam().first)) << "the car's left edge is on the screen";
}

// 16:9, 4:3 (a tablet), 20:9 and 21:9 (long phones), a small 4:3 window.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, LayoutTest,
                         testing::Values(std::pair{1920, 1080}, std::pair{2732, 2048},
                                         std::pair{2400, 1080}, std::pair{2560, 1080},
                                         std::pair{800, 600}));

}  // namespace
