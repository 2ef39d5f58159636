// The per-frame input records that polling components read.
#include "ui/ui_fixture.h"

namespace uitest {
namespace {

// Sends pointer and key events to the event system, runs a frame and compares what the static
// Input getters then report. Events sent between two frames are gathered per finger: moves add up,
// while a press and its release are spread over two frames so that polling code sees both. Pointer
// frames are folded into one string by snapshot(), which needs phaseName()'s table in the order of
// the TouchPhase values; the key tests ask Input directly, and Poller asks from inside a
// component's update. Order matters: events first, then the frame, then the reading.
std::string phaseName(TouchPhase p) {
    const char* n[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return n[int(p)];
}

// One frame's view of the pointer: "down held up | id:phase@x,y+dx ..." (flags as 1/0).
std::string snapshot() {
    std::string s = std::to_string(Input::getMouseButtonDown(0)) +
                    std::to_string(Input::getMouseButton(0)) +
                    std::to_string(Input::getMouseButtonUp(0)) + " @" +
                    std::to_string(int(Input::mousePosition().x)) + " |";
    // The index is a place in this frame's list, not a finger: once finger 0 has gone, finger 1 is
    // read at index 0, so the id is printed as well.
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::getTouch(i);
        s += " " + std::to_string(t.fingerId) + ":" + phaseName(t.phase) + "@" +
             std::to_string(int(t.position.x)) + "+" + std::to_string(int(t.deltaPosition.x));
    }
    return s;
}

TEST_F(UiTest, TouchRecordsAndThePrimaryPointerFollowTheFingersFrameByFrame) {
    struct Step {
        std::function<void(EventSystem&)> events;
        std::string expect;
    };
    // The steps share one event system and each starts from what the step before left, so moving
    // or inserting one changes the expectations after it.
    std::vector<Step> steps = {
        {[](EventSystem& e) {
             e.pointerDown(0, {10, 0});
         },
         "110 @10 | 0:Began@10+0"},
        {nullptr, "010 @10 | 0:Stationary@10+0"},
        {[](EventSystem& e) {
             // Two moves in one frame give one record whose delta spans both: 18 - 10 = 8, not the
             // last hop of 3.
             e.pointerMove(0, {15, 0});
             e.pointerMove(0, {18, 0});
         },
         "010 @18 | 0:Moved@18+8"},
        {[](EventSystem& e) {
             e.pointerDown(1, {50, 0});
         },
         "010 @18 | 0:Stationary@18+0 1:Began@50+0"},
        {[](EventSystem& e) {
             // The mouse flags follow finger 0 alone: its lift reads as button up although finger
             // 1 is still down, and finger 1 does not take over the pointer afterwards.
             e.pointerMove(1, {55, 0});
             e.pointerUp(0, {18, 0});
         },
         "001 @18 | 0:Ended@18+0 1:Moved@55+5"},
        {nullptr, "000 @18 | 1:Stationary@55+0"},
        {[](EventSystem& e) { e.pointerCancel(1); }, "000 @18 | 1:Canceled@55+0"},
        {nullptr, "000 @18 |"},
        // A tap within one frame still reads as a press, then a release.
        {[](EventSystem& e) {
             // With no finger left down, a new one becomes the primary pointer whatever its id, so
             // the mouse jumps to 70.
             e.pointerDown(3, {70, 0});
             e.pointerUp(3, {70, 0});
         },
         "110 @70 | 3:Began@70+0"},
        {nullptr, "001 @70 | 3:Ended@70+0"},
        {[](EventSystem& e) {
             e.pointerMove(5, {90, 0});
         },
         "000 @90 |"},  // a hovering mouse moves the pointer only
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // An empty function stands for a frame without events; calling it would throw.
        if (steps[i].events) steps[i].events(eventSystem());
        frame();
        EXPECT_EQ(snapshot(), steps[i].expect) << "frame " << i;
    }
}

TEST_F(UiTest, KeysGoDownAndUpInSeparateFrames) {
    // S cannot go down and up in one frame, so its release waits for the second, and Escape, sent
    // later, waits behind it rather than overtaking.
    eventSystem().keyDown(Key::S);
    eventSystem().keyUp(Key::S);
    eventSystem().keyDown(Key::Escape);
    struct Expect {
        bool sDown, s, sUp, escDown;
    };
    std::vector<Expect> frames_ = {
        {true, true, false, false}, {false, false, true, true}, {false, false, false, false}};
    for (size_t i = 0; i < frames_.size(); ++i) {
        frame();
        EXPECT_EQ(Input::getKeyDown(Key::S), frames_[i].sDown) << i;
        EXPECT_EQ(Input::getKey(Key::S), frames_[i].s) << i;
        EXPECT_EQ(Input::getKeyUp(Key::S), frames_[i].sUp) << i;
        EXPECT_EQ(Input::getKeyDown(Key::Escape), frames_[i].escDown)
            << i << ": events after a held-back one wait in order";
    }
}

TEST_F(UiTest, KeysByName) {
    struct Case {
        const char* name;
        Key key;
    };
    // Letter case is ignored and "enter" is another name for Return, but a shortened or empty name
    // gives Key::None.
    for (auto c : std::vector<Case>{{"Escape", Key::Escape},
                                    {"Space", Key::Space},
                                    {"S", Key::S},
                                    {"s", Key::S},
                                    {"enter", Key::Return},
                                    {"7", Key::Num7},
                                    {"Esc", Key::None},
                                    {"", Key::None}}) {
        EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    }
    EXPECT_STREQ(keyName(Key::Space), "Space");
}

// What polling components see is what a component's update sees in the same frame.
class Poller : public Component {
    ENGINE_COMPONENT(Poller)
  public:
    std::vector<std::string> seen;
    void update() override {
        if (Input::getMouseButtonDown(0)) seen.push_back("down");
        if (Input::getMouseButtonUp(0)) seen.push_back("up");
        if (Input::getKeyDown(Key::Space)) seen.push_back("space");
    }
};

TEST_F(UiTest, UpdatesSeeTheInputOfTheirOwnFrame) {
    auto* p = Object::create("P")->addComponent<Poller>();
    frame();
    press({1, 1});
    EXPECT_EQ(p->seen, (std::vector<std::string>{"down"}));
    // The key is sent before the release, yet "up" is recorded first: both arrive in one frame,
    // and the order comes from the checks in update().
    eventSystem().keyDown(Key::Space);
    release({1, 1});
    EXPECT_EQ(p->seen, (std::vector<std::string>{"down", "up", "space"}));
    // Down and up flags last a single frame, so another update adds nothing.
    frame();
    EXPECT_EQ(p->seen.size(), 3u);
}

}  // namespace
}  // namespace uitest
