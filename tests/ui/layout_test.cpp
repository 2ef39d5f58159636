// Row layout, size fitter and aspect fitter.
#include "ui/ui_fixture.h"

namespace uitest {
namespace {

// A child's rectangle relative to its row's upper-left corner: left, top (downwards), width,
// height.
Rect placeInRow(const Object& row, const Object& child) {
    // Screen y grows upwards and a rectangle's y is its lower edge, so the distance from the top
    // is the row's upper edge minus the child's. For a row spanning y 200 to 300 and a child
    // spanning 250 to 300, that is 300 - 300 = 0.
    Rect r = ui::screenRect(row), c = ui::screenRect(child);
    return {c.x - r.x, (r.y + r.h) - (c.y + c.h), c.w, c.h};
}

TEST_F(UiTest, RowLayoutPlacesChildrenByPaddingSpacingAndAlignment) {
    struct Case {
        const char* what;
        std::function<void(RowLayout&, std::vector<Object*>&)> setup;
        std::vector<Rect>
            expect;  // per child: left, top, width, height (inactive children skipped)
    };
    // Children 100x50, 60x80, 40x20 in a 500x100 row.
    std::vector<Case> cases = {
        {"defaults: upper left, touching",
         nullptr,
         {{0, 0, 100, 50}, {100, 0, 60, 80}, {160, 0, 40, 20}}},
        {"padding and spacing",
         [](RowLayout& r, auto&) {
             // The first padding number is the left inset and the third the top one. B starts at
             // 10 + 100 + 15 = 125 and C at 125 + 60 + 15 = 200.
             r.padding = {10, 20, 5, 0};
             r.spacing = 15;
         },
         {{10, 5, 100, 50}, {125, 5, 60, 80}, {200, 5, 40, 20}}},
        {"middle centre",
         [](RowLayout& r, auto&) {
             // Across, the children are centred as one block: 100 + 60 + 40 and two gaps make 220,
             // so the block starts at (500 - 220) / 2 = 140. Down, each is centred alone: A's top
             // is (100 - 50) / 2 = 25.
             r.childAlignment = RowLayout::MiddleCenter;
             r.spacing = 10;
         },
         {{140, 25, 100, 50}, {250, 10, 60, 80}, {320, 40, 40, 20}}},
        {"lower right",
         [](RowLayout& r, auto&) { r.childAlignment = RowLayout::LowerRight; },
         {{300, 50, 100, 50}, {400, 20, 60, 80}, {460, 80, 40, 20}}},
        {"a child's pivot does not move it",
         [](RowLayout&, auto& k) {
             // Children are placed by their edges, so the row has to allow for the pivot when it
             // writes a position; the expected rectangles equal those of the default case.
             k[1]->rect().pivot = {0, 0};
         },
         {{0, 0, 100, 50}, {100, 0, 60, 80}, {160, 0, 40, 20}}},
        {"inactive children take no place",
         [](RowLayout&, auto& k) { k[1]->setActive(false); },
         {{0, 0, 100, 50}, {100, 0, 40, 20}}},
        {"force-expanded slots share the spare width",
         [](RowLayout& r, auto&) { r.childForceExpandWidth = true; },
         {{0, 0, 100, 50}, {200, 0, 60, 80}, {360, 0, 40, 20}}},
        {"controlled and expanded children fill the row",
         [](RowLayout& r, auto&) {
             // Control lets the row set the sizes themselves: 500 less two gaps of 10 leaves 480,
             // or 160 each, at full height. In the case above only the slots grow: the spare 300
             // px add 100 to each, giving starts of 0, 200 and 360 with the sizes kept.
             r.childControlWidth = r.childControlHeight = true;
             r.childForceExpandWidth = r.childForceExpandHeight = true;
             r.spacing = 10;
         },
         {{0, 0, 160, 100}, {170, 0, 160, 100}, {340, 0, 160, 100}}},
        {"scaled children count at their scale",
         [](RowLayout& r, auto& k) {
             // A takes 100 * 2 = 200 px of the row, so B starts at 200 instead of overlapping it.
             r.childScaleWidth = true;
             k[0]->setLocalScale({2, 1, 1});
         },
         {{0, 0, 200, 50}, {200, 0, 60, 80}, {260, 0, 40, 20}}},
        {"a row too wide overflows opposite the alignment",
         [](RowLayout& r, auto& k) {
             // The children need 500 + 60 + 40 = 600 px, 100 more than the row has. The right edge
             // stays aligned, so A starts at -100.
             r.childAlignment = RowLayout::UpperRight;
             k[0]->setSizeDelta({500, 50});
         },
         {{-100, 0, 500, 50}, {400, 0, 60, 80}, {460, 0, 40, 20}}},
    };
    for (auto& cs : cases) {
        Object* c = canvas("C");
        Object* rowObj = box("Row", c, {0, 0}, {500, 100}, false);
        auto* row = rowObj->addComponent<RowLayout>();
        // The odd starting positions must leave no trace in the result, because the row overwrites
        // them.
        std::vector<Object*> kids = {box("A", rowObj, {7, 7}, {100, 50}),
                                     box("B", rowObj, {-3, 9}, {60, 80}),
                                     box("C", rowObj, {0, 0}, {40, 20})};
        kids[2]->rect().anchorMin = {0, 0};  // stretched anchors are replaced, the size kept
        kids[2]->rect().anchorMax = {0.1f, 0.2f};
        // A stretched size is the anchor span times the parent's size plus sizeDelta: 0.1 * 500 -
        // 10 = 40 wide and 0.2 * 100 + 0 = 20 high. This is the 40x20 that must survive the change
        // of anchors.
        kids[2]->rect().sizeDelta = {-10, 0};
        if (cs.setup) cs.setup(*row, kids);
        frame();
        std::vector<Rect> got;
        for (auto* k : kids)
            if (k->activeSelf()) got.push_back(placeInRow(*rowObj, *k));
        // Stops the test here on a mismatch, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(got.size(), cs.expect.size()) << cs.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, cs.expect[i].x, 1e-3) << cs.what << " child " << i;
            EXPECT_NEAR(got[i].y, cs.expect[i].y, 1e-3) << cs.what << " child " << i;
            EXPECT_NEAR(got[i].w, cs.expect[i].w, 1e-3) << cs.what << " child " << i;
            EXPECT_NEAR(got[i].h, cs.expect[i].h, 1e-3) << cs.what << " child " << i;
        }
        Object::destroyImmediate(c);
    }
}

// Content code reads a laid-out child's anchored position as its pivot's distance from the row's
// upper-left corner.
TEST_F(UiTest, LaidOutChildrenAreAnchoredToTheRowsUpperLeft) {
    Object* rowObj = box("Row", canvas("C"), {0, 0}, {500, 100}, false);
    rowObj->addComponent<RowLayout>()->spacing = 10;
    box("A", rowObj, {}, {100, 50});
    Object* b = box("B", rowObj, {}, {60, 80});
    b->rect().pivot = {0.25f, 0.5f};
    frame();
    EXPECT_EQ(b->rectData()->anchorMin, (Vec2{0, 1}));
    EXPECT_EQ(b->rectData()->anchorMax, (Vec2{0, 1}));
    // B's left edge is at 100 + 10 = 110 and its pivot a quarter of 60 further, at 125. Anchored y
    // grows upwards, so half of 80 below the row's top is -40.
    EXPECT_EQ(b->anchoredPosition(), (Vec2{110 + 60 * 0.25f, -40}));
}

TEST_F(UiTest, SwitchingTheRowOffLeavesChildrenFreeToMove) {
    Object* rowObj = box("Row", canvas("C"), {0, 0}, {500, 100}, false);
    auto* row = rowObj->addComponent<RowLayout>();
    Object* a = box("A", rowObj, {}, {100, 50});
    frame();
    row->setEnabled(false);
    // A position written by hand has to outlive the following frames, which it would not if a
    // disabled row still placed its children.
    a->setAnchoredPosition({321, -12});
    frames(2);
    EXPECT_EQ(a->anchoredPosition(), (Vec2{321, -12}));
    row->setEnabled(true);
    frame();
    // Once enabled again, the row takes A back without any other change: its centre is half of
    // 100x50 from the corner, with y negative downwards.
    EXPECT_EQ(a->anchoredPosition(), (Vec2{50, -25}));
}

TEST_F(UiTest, ASizeFitterWrapsTheRowAroundItsChildrenFromThePivot) {
    Object* rowObj = box("Row", canvas("C"), {0, 0}, {10, 10}, false);
    // The pivot sits on the left edge at the screen's centre, x = 500, and resizing keeps the
    // pivot in place, so all added width goes to the right.
    rowObj->rect().pivot = {0, 0.5f};
    auto* row = rowObj->addComponent<RowLayout>();
    row->padding = {5, 7, 3, 4};
    row->spacing = 10;
    auto* fit = rowObj->addComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::PreferredSize;
    box("A", rowObj, {}, {100, 50});
    box("B", rowObj, {}, {60, 80});
    frame();
    // Widths add up along the row with one gap between the two children, whereas the height takes
    // only the tallest child, 80, plus the top and bottom padding.
    EXPECT_EQ(rowObj->rectSize(), (Vec2{5 + 100 + 10 + 60 + 7, 3 + 80 + 4}));
    EXPECT_FLOAT_EQ(ui::screenRect(*rowObj).x, 500) << "grows to the right of its pivot";
    box("C", rowObj, {}, {40, 20});  // a child added later widens the row in the next layout
    frame();
    EXPECT_FLOAT_EQ(rowObj->rectSize().x, 5 + 100 + 10 + 60 + 10 + 40 + 7);
    // An image's preferred size is its picture's; without one, nothing.
    Object* img = box("Img", canvas("D"), {}, {33, 33});
    img->addComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::PreferredSize;
    frame();
    EXPECT_FLOAT_EQ(img->rectSize().x, 0);
}

TEST_F(UiTest, AspectFittersShapeChildrenBeforeTheRowPlacesThem) {
    Object* rowObj = box("Row", canvas("C"), {0, 0}, {500, 100}, false);
    rowObj->addComponent<RowLayout>()->spacing = 10;
    struct Kid {
        int mode;
        float ratio;
        Vec2 size, expect;
    };
    // The ratio is width over height: a height of 80 at 0.5 gives a width of 40, and a width of 60
    // at 2 gives a height of 30. The 5s are the sides that the fitter must replace.
    std::vector<Kid> kids = {{AspectRatioFitter::HeightControlsWidth, 1, {5, 80}, {80, 80}},
                             {AspectRatioFitter::HeightControlsWidth, 0.5f, {5, 80}, {40, 80}},
                             {AspectRatioFitter::WidthControlsHeight, 2, {60, 5}, {60, 30}}};
    std::vector<Object*> objs;
    for (auto& k : kids) {
        Object* o = box("K", rowObj, {}, k.size);
        auto* f = o->addComponent<AspectRatioFitter>();
        f->aspectMode = k.mode;
        f->aspectRatio = k.ratio;
        objs.push_back(o);
    }
    // Shaping and placing must both be done within this one frame. A row placed first would use
    // the old width of 5 and put the second child at 15 instead of 80 + 10 = 90.
    frame();
    float left = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(objs[i]->rectSize(), kids[i].expect) << i;
        EXPECT_NEAR(placeInRow(*rowObj, *objs[i]).x, left, 1e-3) << i;
        left += kids[i].expect.x + 10;
    }
}

TEST_F(UiTest, FitInParentAndEnvelopeParent) {
    // FitInParent takes the largest size that stays inside the parent, EnvelopeParent the smallest
    // that covers it. At ratio 4, fitting is limited by the width (400 / 4 = 100 high) and
    // covering by the height (200 * 4 = 800 wide).
    struct Case {
        int mode;
        float ratio;
        Vec2 expect;
    };
    // The parent is 400 x 200.
    for (auto cs : std::vector<Case>{{AspectRatioFitter::FitInParent, 1, {200, 200}},
                                     {AspectRatioFitter::FitInParent, 4, {400, 100}},
                                     {AspectRatioFitter::EnvelopeParent, 1, {400, 400}},
                                     {AspectRatioFitter::EnvelopeParent, 4, {800, 200}}}) {
        Object* c = canvas("C");
        Object* parent = box("P", c, {0, 0}, {400, 200}, false);
        // The offset and the 1x1 size are both replaced by the fitter, which is why the centre is
        // checked below as well as the size.
        Object* o = box("O", parent, {33, 44}, {1, 1});
        auto* f = o->addComponent<AspectRatioFitter>();
        f->aspectMode = cs.mode;
        f->aspectRatio = cs.ratio;
        frame();
        EXPECT_EQ(o->rectSize(), cs.expect) << cs.mode << " " << cs.ratio;
        EXPECT_EQ(ui::screenRect(*o).center(), (Vec2{500, 250})) << "centred";
        Object::destroyImmediate(c);
    }
}

}  // namespace
}  // namespace uitest
