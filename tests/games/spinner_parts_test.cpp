// Spinner parts on objects made in code: a draw from a category smaller than the wheel, the tap
// cooldown, and the clips' slot, attachment and page-turning parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/motion/rig.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/render/sprite_renderer.h"
#include "games/click_control.h"
#include "games/clip_parts.h"
#include "games/controller.h"
#include "shell/shell_fixture.h"

namespace {

using engine::Object;

// Builds small object trees by hand, lets the components live through frame() and run(), and then
// reads their public fields. PartsTest sets up the stage before each test body, and its trace is
// recording before that, so logged() can look up a message from any point in the test. BookTest
// adds a five-page book for the page-turning test, while the slot tests share one four-slot rig.
struct PartsTest : ShellTest {
    TraceCapture trace;
    PartsTest() { stage(); }
    bool logged(const std::string& text) const {
        return trace.firstTime("log \"" + text + "\"") >= 0;
    }
};

TEST_F(PartsTest, ADrawFromACategorySmallerThanTheWheelFillsWhatItCanAndEnds) {
    Object* slots = Object::create("Slots");
    for (int i = 0; i < 6; ++i) Object::create("Slot" + std::to_string(i), slots);
    Object* o = Object::create("Spinner");
    auto* c = o->addComponent<Controller>();
    c->skeletonFiles = slots;
    c->categoryName = "Shape";
    for (int items : {0, 3, 6}) {
        SCOPED_TRACE(items);
        // The same six slots ask for 0, 3 and 6 items. With 3 items, six calls must give three
        // successes and three refusals instead of searching forever for an unused number; the
        // sorted list 0, 1, 2 then shows that no index was drawn twice.
        c->_categoryLengthInt = items;
        c->randomList.clear();
        int drawn = 0;
        for (int i = 0; i < c->SlotCount(); ++i) drawn += c->GetRandomNumber() ? 1 : 0;
        EXPECT_EQ(drawn, items);
        std::vector<int> sorted = c->randomList;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < items; ++i) EXPECT_EQ(sorted[i], i);
    }
}

TEST_F(PartsTest, ALaterCooldownDoesNotPutOffAnEarlierReEnable) {
    auto* click = Object::create("Click")->addComponent<ClickControl>();
    click->SetClickOff(2);
    run(1);
    click->SetClickOff(4);
    EXPECT_FALSE(click->isClick);
    run(1.05);
    EXPECT_TRUE(click->isClick);  // the first one's re-enable
    // On a clock starting at the first call, that call ends at 2 s and this one, made at 1 s, ends
    // at 5 s. The check at 2.05 s already finds clicks on, and the one at 5.05 s shows that the
    // later expiry leaves them on.
    run(3);
    EXPECT_TRUE(click->isClick);
}

engine::Rig fourSlotRig() {
    auto slot = [](const char* name) {
        return engine::Json{{"name", name},
                            {"bone", "root"},
                            {"attachment", name},
                            {"attachments", {{name, {{"shape", "rect"}, {"size", {10, 10}}}}}}};
    };
    // The order of this array fixes the slot indices: hat 0, face 1, scarf 2, boots 3. Each slot
    // starts with an attachment of its own name, so a test can tell a shown slot from a hidden one
    // by that string.
    engine::Json j = {{"bones", {{{"name", "root"}}}},
                      {"slots", {slot("hat"), slot("face"), slot("scarf"), slot("boots")}}};
    return engine::makeRig(j, "test/four_slots");
}

TEST_F(PartsTest, OnSkeletonSlotKeepsOnlyTheSlotAtItsPosition) {
    engine::Rig rig = fourSlotRig();
    Object* o = Object::create("Figure");
    o->rect();
    auto* figure = o->addComponent<engine::SkeletonGraphic>();
    figure->initialize(rig);
    auto* part = o->addComponent<OnSkeletonSlot>();
    // The number counts from 1 while slotColor() counts from 0, so 3 keeps index 2, the scarf, and
    // the other three slots drop to alpha 0.
    part->slotNumber = 3;
    frame();
    for (int s = 0; s < 4; ++s) EXPECT_EQ(figure->slotColor(s).a, s == 2 ? 1 : 0) << s;
}

TEST_F(PartsTest, OnOfSlotShowsAndHidesSlotsInTheSetupPose) {
    engine::Rig rig = fourSlotRig();
    Object* o = Object::create("Figure");
    auto* figure = o->addComponent<engine::SkeletonAnimation>();
    figure->initialize(rig);
    auto* part = o->addComponent<OnOfSlot>();
    part->slotForEdit = {{"face", false}, {"boots", true}};
    frame();
    EXPECT_EQ(part->skeleton(), figure);
    EXPECT_EQ(figure->attachment(figure->findSlot("face")), "");
    EXPECT_EQ(figure->attachment(figure->findSlot("boots")), "boots");
    EXPECT_EQ(figure->attachment(figure->findSlot("hat")), "hat");
    // Going back to the setup pose would bring the face back if only the current pose had been
    // edited.
    figure->setupPose();
    EXPECT_EQ(figure->attachment(figure->findSlot("face")), "");
}

struct BookTest : PartsTest {
    FlipController* book = nullptr;
    std::vector<Object*> pages;
    BookTest() {
        Object* o = Object::create("Book");
        book = o->addComponent<FlipController>();
        book->secondFlt = 0.5f;
        for (int i = 0; i < 5; ++i) {
            Object* p = Object::create("Page" + std::to_string(i), o);
            p->addComponent<engine::SpriteRenderer>();
            pages.push_back(p);
            book->Pages.push_back(p);
        }
        // The pages are already in the list when the component gets its first frame.
        frame();
    }
    int shown() const {
        int n = 0;
        for (Object* p : pages) n += p->activeSelf() ? 1 : 0;
        return n;
    }
};

// With five pages the count stops at 3. After turn 1, page 0 is hidden and page 1 lies at 180
// degrees; going back from count 3 brings page 3 to 0 degrees and the count to 2.
TEST_F(BookTest, ForwardStopsOnePageBeforeTheLastAndBackAtTheFirst) {
    for (int turn = 1; turn <= 3; ++turn) {
        book->TurnPageLeft();
        EXPECT_EQ(book->pageFlipCount, turn);
        EXPECT_LE(shown(), 3);
        book->TurnPageLeft();  // during the turn: ignored
        EXPECT_EQ(book->pageFlipCount, turn);
        // A turn takes secondFlt, 0.5 s, so 0.55 s is enough for it to finish and for the next
        // call to be accepted.
        run(0.55);
        EXPECT_FALSE(book->isFlipping);
        EXPECT_FALSE(pages[turn - 1]->activeSelf());
        EXPECT_NEAR(pages[turn]->localEuler().y, 180, 1e-3);
    }
    book->TurnPageLeft();
    EXPECT_EQ(book->pageFlipCount, 3);
    EXPECT_TRUE(logged("Last Page..!"));

    for (int turn = 3; turn >= 1; --turn) {
        book->TurnPageRight();
        run(0.55);
        EXPECT_EQ(book->pageFlipCount, turn - 1);
        EXPECT_NEAR(pages[turn]->localEuler().y, 0, 1e-3);
    }
    book->TurnPageRight();
    EXPECT_EQ(book->pageFlipCount, 0);
    EXPECT_TRUE(logged("First Page..!"));
}

}  // namespace
