// What the finger hits, and which component gets each pointer event.
#include "ui/ui_fixture.h"

namespace uitest {
namespace {

// The topmost raycast target wins; hidden, disabled and non-target graphics are skipped; alpha 0
// still hits; canvases stack by sorting order, and a canvas with its raycaster off is transparent.
TEST_F(UiTest, RaycastPicksTheTopmostTargetAndSkipsWhatCannotBeHit) {
    struct Scene {
        Object *low, *high, *back, *kid, *front, *nested, *nestedBox, *squashed, *turned;
    };
    // Each case gets a scene of its own because the changes alter it. Positions are offsets from
    // the centre of a 1000x500 screen: (-400, -150) puts a box's centre at (100, 100).
    auto build = [] {
        Scene s;
        // Made first but drawn on top: a higher sorting order.
        s.high = canvas("High", 1);
        box("Corner", s.high, {-400, -150}, {100, 100});  // covers (50..150, 50..150)
        s.low = canvas("Low", 0);
        s.back = box("Back", s.low, {0, 0}, {400, 400});      // (300..700, 50..450)
        s.kid = box("Kid", s.back, {0, 0}, {100, 100});       // (450..550, 200..300)
        s.front = box("Front", s.low, {150, 0}, {200, 200});  // (550..750, 150..350)
        box("CornerBelow", s.low, {-400, -150}, {100, 100});
        s.nested = Object::create("Nested", s.low);
        s.nested->addComponent<Canvas>();
        // The nested canvas has a raycaster of its own, and while that is off, the one on Low does
        // not answer for the graphics inside it. NestedBox is then visible but cannot be hit.
        s.nested->addComponent<GraphicRaycaster>()->setEnabled(false);
        s.nestedBox = box("NestedBox", s.nested, {-350, 150}, {100, 100});  // (100..200, 350..450)
        s.squashed = box("Squashed", s.low, {380, 180}, {100, 100});        // (830..930, 380..480)
        s.squashed->setLocalScale({0, 1, 1});
        s.turned = box("Turned", s.low, {-250, 0}, {100, 100});  // centre (250, 250)
        // Half the diagonal of a 100 px square is about 70.7, so (250, 315), 65 above the centre,
        // is now inside. The point (205, 205) lies about 63.6 from the centre, straight towards a
        // side that is only 50 away, and is outside.
        s.turned->setLocalEuler({0, 0, 45});
        return s;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        Vec2 at;
        const char* expect;
    };
    std::vector<Case> cases = {
        {"a later sibling is on top", nullptr, {650, 250}, "Front"},
        {"a child is drawn over its parent", nullptr, {500, 250}, "Kid"},
        {"outside the child, the parent", nullptr, {400, 100}, "Back"},
        {"edges count as inside", nullptr, {300, 50}, "Back"},
        {"not a raycast target",
         [](Scene& s) { s.front->getComponent<Image>()->raycastTarget = false; },
         {650, 250},
         "Back"},
        {"inactive", [](Scene& s) { s.front->setActive(false); }, {650, 250}, "Back"},
        {"image disabled",
         [](Scene& s) { s.front->getComponent<Image>()->setEnabled(false); },
         {650, 250},
         "Back"},
        {"fully transparent still hits",
         [](Scene& s) { s.front->getComponent<Image>()->color.a = 0; },
         {650, 250},
         "Front"},
        {"a higher sorting order is on top", nullptr, {100, 100}, "Corner"},
        {"its raycaster off, the canvas below is hit",
         [](Scene& s) { s.high->getComponent<GraphicRaycaster>()->setEnabled(false); },
         {100, 100},
         "CornerBelow"},
        {"its canvas disabled, the canvas below is hit",
         [](Scene& s) { s.high->getComponent<Canvas>()->setEnabled(false); },
         {100, 100},
         "CornerBelow"},
        {"a nested canvas with its raycaster off", nullptr, {150, 400}, "(none)"},
        {"... and on again",
         [](Scene& s) { s.nested->getComponent<GraphicRaycaster>()->setEnabled(true); },
         {150, 400},
         "NestedBox"},
        {"scaled flat: nothing to hit", nullptr, {880, 430}, "(none)"},
        {"turned 45 degrees: its old corner is outside", nullptr, {205, 205}, "(none)"},
        {"turned 45 degrees: its new corner is inside", nullptr, {250, 315}, "Turned"},
        {"outside everything", nullptr, {990, 10}, "(none)"},
    };
    for (auto& c : cases) {
        Scene s = build();
        // No frame runs between the change and the raycast, so the hit test has to notice the
        // change at once.
        if (c.change) c.change(s);
        EXPECT_EQ(nameOf(eventSystem().raycast(c.at)), c.expect) << c.what;
        // Both canvases must go before the next case; a leftover, unchanged scene with the same
        // names could answer in place of the new one.
        Object::destroyImmediate(s.high);
        Object::destroyImmediate(s.low);
    }
}

TEST_F(UiTest, RaycastAllListsEveryTargetTopmostFirst) {
    Object* c = canvas("C");
    Object* back = box("Back", c, {0, 0}, {400, 400});
    box("Kid", back, {0, 0}, {100, 100});
    // Front covers the point and is drawn last, yet it is left out of the list because it is not a
    // raycast target.
    box("Front", c, {0, 0}, {50, 50})->getComponent<Image>()->raycastTarget = false;
    std::vector<std::string> names;
    // The order is that of drawing reversed, so the child Kid comes before its parent Back.
    for (Object* o : eventSystem().raycastAll({500, 250})) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Kid", "Back"}));
}

// Canvas > Panel (answers drags) > Card (answers down, up, click) > Label (an image only).
TEST_F(UiTest, EventsBubbleToTheNearestHandlerAndTheDragThresholdDecidesClickOrDrag) {
    struct Case {
        const char* what;
        float dpi;
        Vec2 start;
        std::vector<Vec2> path;  // moves after the press at `start`; the last point is the release
        std::vector<std::string> expect;
    };
    const std::vector<std::string> click = {"Card.down", "Card.up", "Card.click"};
    // One gesture is shared by two objects. The press stays with Card until the drag starts on
    // Panel; then Card gets its up without a click, and the later release brings it nothing more.
    const std::vector<std::string> dragged = {"Card.down", "Panel.beginDrag", "Card.up",
                                              "Panel.drag", "Panel.endDrag"};
    std::vector<Case> cases = {
        {"tap", 160, {500, 250}, {{500, 250}}, click},
        {"9 px is still a tap", 160, {500, 250}, {{509, 250}}, click},
        {"10 px is a drag: no click, the press ends at the drag",
         160,
         {500, 250},
         {{510, 250}},
         dragged},
        {"a drag goes on over other objects",
         160,
         {500, 250},
         {{530, 250}, {700, 250}},
         {"Card.down", "Panel.beginDrag", "Card.up", "Panel.drag", "Panel.drag", "Panel.endDrag"}},
        {"lifted beside the card: no click",
         160,
         {500, 286},
         {{500, 294}},
         {"Card.down", "Card.up"}},
        {"at 320 dpi 15 px is a tap", 320, {500, 250}, {{515, 250}}, click},
        {"at 320 dpi 20 px is a drag", 320, {500, 250}, {{520, 250}}, dragged},
    };
    Object* c = canvas("C");
    Object* panel = box("Panel", c, {0, 0}, {600, 400});
    probe(panel, kBeginDrag | kDrag | kEndDrag);
    Object* card = box("Card", panel, {0, 0}, {100, 80});  // (450..550, 210..290)
    probe(card, kPointerDown | kPointerUp | kPointerClick);
    // Label is what a press at (500, 250) hits, and having no handlers it passes the press up to
    // Card and the drag on to Panel. The press at (500, 286) lands on Card above Label; its
    // release at 294 is only 8 px away but past Card's upper edge of 290, so there is no click.
    box("Label", card, {0, 0}, {60, 40});
    for (auto& cs : cases) {
        // Only the dpi differs between cases, so the objects can be shared. The drag threshold
        // grows with it: 10 px at 160 dpi, 20 px at 320.
        Screen::set(1000, 500, cs.dpi);
        // Throws away anything recorded earlier, so that the comparison below sees this gesture
        // alone.
        take();
        press(cs.start);
        // The last point is left to release(), so a path needs at least one. Writing i + 1 <
        // size() avoids size() - 1, which would wrap round on an empty path.
        for (size_t i = 0; i + 1 < cs.path.size(); ++i) moveTo(cs.path[i]);
        release(cs.path.back());
        EXPECT_EQ(take(), cs.expect) << cs.what;
    }
}

TEST_F(UiTest, PointerEventsCarryPositionsAndTheHit) {
    Object* c = canvas("C");
    Object* card = box("Card", c, {0, 0}, {200, 200});
    Probe* p = probe(card, kPointerDown | kBeginDrag | kDrag | kEndDrag);
    press({500, 250});
    EXPECT_EQ(p->last.target, card);
    EXPECT_EQ(p->last.pressObject, card);
    // The first move is already past the threshold and brings both beginDrag and a drag.
    moveTo({520, 260});
    moveTo({530, 270});
    EXPECT_EQ(p->last.position, (Vec2{530, 270}));
    // The delta is counted from the previous move, (530, 270) - (520, 260), not from the press,
    // which would give (30, 20).
    EXPECT_EQ(p->last.delta, (Vec2{10, 10}));
    EXPECT_EQ(p->last.pressPosition, (Vec2{500, 250}));
    EXPECT_TRUE(p->last.dragging);
    EXPECT_EQ(eventSystem().draggedObject(0), card);
    release({530, 270});
    // Two moves give two drags; the release at the last position adds only endDrag.
    EXPECT_EQ(take(), (std::vector<std::string>{"Card.down", "Card.beginDrag", "Card.drag",
                                                "Card.drag", "Card.endDrag"}));
    EXPECT_FALSE(eventSystem().isPointerDown(0));
}

// A handler that is disabled, or whose object is gone, is passed over; a destroyed press target
// mid-gesture does not break the gesture.
TEST_F(UiTest, DisabledHandlersArePassedOverAndDestroyedOnesForgotten) {
    Object* c = canvas("C");
    Object* outer = box("Outer", c, {0, 0}, {400, 400});
    probe(outer, kPointerDown | kPointerUp | kPointerClick);
    Object* inner = box("Inner", outer, {0, 0}, {100, 100});
    Probe* ip = probe(inner, kPointerDown | kPointerUp | kPointerClick);
    // Inner's image is still hit while its handler is off, so the events climb past it to Outer.
    ip->setEnabled(false);
    tap({500, 250});
    EXPECT_EQ(take(), (std::vector<std::string>{"Outer.down", "Outer.up", "Outer.click"}));
    ip->setEnabled(true);
    press({500, 250});
    // The press belongs to Inner and is not handed on when Inner goes: the release gives Outer
    // neither an up nor a click, although Outer now lies under the finger.
    Object::destroyImmediate(inner);
    release({500, 250});
    EXPECT_EQ(take(), (std::vector<std::string>{"Inner.down"}));
    // The next tap starts afresh and finds Outer, so nothing of the broken gesture is left behind.
    tap({500, 250});
    EXPECT_EQ(take(), (std::vector<std::string>{"Outer.down", "Outer.up", "Outer.click"}));
}

TEST_F(UiTest, ASecondFingerIsRoutedOnItsOwn) {
    Object* c = canvas("C");
    probe(box("Left", c, {-200, 0}, {100, 100}), kPointerDown | kPointerUp | kPointerClick);
    probe(box("Right", c, {200, 0}, {100, 100}), kPointerDown | kPointerUp | kPointerClick);
    // The events are sent directly so that both fingers go down within one frame.
    eventSystem().pointerDown(0, {300, 250});
    eventSystem().pointerDown(1, {700, 250});
    frame();
    // The fingers lift in the opposite order to their presses. Each still needs its own press
    // target: with a shared one, Right's press would replace Left's and the last release could not
    // click Left.
    eventSystem().pointerUp(1, {700, 250});
    frame();
    eventSystem().pointerUp(0, {300, 250});
    frame();
    EXPECT_EQ(take(), (std::vector<std::string>{"Left.down", "Right.down", "Right.up",
                                                "Right.click", "Left.up", "Left.click"}));
}

}  // namespace
}  // namespace uitest
