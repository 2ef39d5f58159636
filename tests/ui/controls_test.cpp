// Buttons, sliders and event triggers, authored in content and driven by the finger.
#include <nlohmann/json.hpp>

#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "ui/ui_fixture.h"

namespace uitest {

// Content below names the probe by its type.
ENGINE_REGISTER_COMPONENT(Probe);

namespace {

// Tests controls by sending finger input to them and comparing what their handlers report. A Probe
// writes its pointer events and method calls to the fixture's log, and take() hands over the
// entries gathered since the last take(). Calls reach a Probe through method bindings, built here
// from a component and a method name or loaded from JSON content, while plain listeners are added
// in code. Layout matters to the input: after a slider's value is set, a frame has to run before a
// press can find the handle in its new place.
MethodBinding bind(Component* target, const char* method) {
    MethodBinding b;
    b.target = Ref<Component>(target);
    b.type = &target->type();
    // The lookup goes through b.type, so the type has to be set first.
    b.method = b.type->findMethod(method);
    b.methodName = method;
    return b;
}

TEST_F(UiTest, AButtonClicksItsBindingsThenItsListenersOnlyWhileInteractable) {
    Object* c = canvas("C");
    // Larger than the button and its parent, the holder shows by its own click whether a tap was
    // passed on.
    Object* holder = box("Holder", c, {0, 0}, {400, 400});
    probe(holder, kPointerClick);
    Object* b = box("Btn", holder, {0, 0}, {100, 100});
    auto* button = b->addComponent<Button>();
    Probe* target = probe(Object::create("Target"), 0);
    button->onClick.push_back(bind(target, "Hit"));
    int first = button->addListener([this] { log.push_back("listener 1"); });
    button->addListener([this] { log.push_back("listener 2"); });

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expect;
    };
    std::vector<Case> cases = {
        {"bindings, then listeners in order", nullptr, {"Target.Hit", "listener 1", "listener 2"}},
        {"a removed listener",
         [&] { button->removeListener(first); },
         {"Target.Hit", "listener 2"}},
        {"not interactable: nothing, and the tap stops at the button",
         [&] { button->interactable = false; },
         {}},
        {"disabled: the tap goes on to the holder",
         [&] {
             // Made interactable again first, so that disabling alone explains why the tap now
             // passes through.
             button->interactable = true;
             button->setEnabled(false);
         },
         {"Holder.click"}},
    };
    // The changes add up from case to case: the first listener, once removed, stays removed for
    // the rest.
    for (auto& cs : cases) {
        if (cs.change) cs.change();
        take();
        tap({500, 250});
        EXPECT_EQ(take(), cs.expect) << cs.what;
    }
}

TEST_F(UiTest, PressingAnInteractableControlMakesItTheCurrentSelection) {
    Object* c = canvas("C");
    Object* a = box("A", c, {-200, 0}, {100, 100});
    a->addComponent<Button>();
    Object* off = box("Off", c, {200, 0}, {100, 100});
    off->addComponent<Button>()->interactable = false;
    Object* icon = box("Icon", a, {0, 0}, {20, 20});
    Object* seen = nullptr;
    a->getComponent<Button>()->addListener([&] { seen = eventSystem().currentSelected(); });
    struct Case {
        Vec2 at;
        Object* expect;
    };
    // A is tapped before each tap that should clear the selection, so that null means it was
    // cleared and not just unset. The points are A, empty canvas, A again and the button that is
    // not interactable.
    for (auto cs : std::vector<Case>{
             {{300, 250}, a}, {{500, 250}, nullptr}, {{300, 250}, a}, {{700, 250}, nullptr}}) {
        tap(cs.at);
        EXPECT_EQ(eventSystem().currentSelected(), cs.expect) << cs.at.x;
    }
    // The taps on A above have already set this, so it is cleared to prove that the tap on the
    // icon runs the handler too. The selection has to be made before the click is delivered.
    seen = nullptr;
    tap(ui::screenRect(*icon).center());
    EXPECT_EQ(seen, a) << "the click handler sees the tapped button, also when its child was hit";
}

// A slider 200 px wide from x = 400 to 600 on screen, range 0..255, handle 20 px wide.
struct SliderScene {
    Object *slider, *area, *handle, *fill;
    Slider* s;
};
SliderScene makeSlider(Object* canvasObj) {
    SliderScene k;
    k.slider = UiTest::box("Slider", canvasObj, {0, 0}, {200, 40});
    UiTest::box("Background", k.slider, {0, 0}, {200, 40});
    Object* fillArea = UiTest::box("Fill Area", k.slider, {0, 0}, {200, 40}, false);
    k.fill = UiTest::box("Fill", fillArea, {0, 0}, {0, 0});
    k.area = UiTest::box("Handle Slide Area", k.slider, {0, 0}, {200, 40}, false);
    k.handle = UiTest::box("Handle", k.area, {0, 0}, {20, 40});
    // Both anchors lie on the area's left edge and span its height, so the width comes from
    // sizeDelta and the height needs nothing added.
    k.handle->rect().anchorMin = {0, 0};
    k.handle->rect().anchorMax = {0, 1};
    k.handle->rect().sizeDelta = {20, 0};
    k.s = k.slider->addComponent<Slider>();
    k.s->minValue = 0;
    k.s->maxValue = 255;
    k.s->handleRect = Ref<Object>(k.handle);
    k.s->fillRect = Ref<Object>(k.fill);
    return k;
}

TEST_F(UiTest, TheSliderValueFollowsTheFingerAlongItsWidth) {
    Object* c = canvas("C");
    SliderScene k = makeSlider(c);
    k.s->setValue(0);
    frame();
    struct Case {
        const char* what;
        bool whole;
        Vec2 from, to;
        float expect;
    };
    std::vector<Case> cases = {
        {"press on the track jumps there", false, {500, 250}, {500, 250}, 127.5f},
        {"drag the handle from its left end", false, {400, 250}, {474.5f, 250}, 94.99f},
        {"past the right end: the maximum", false, {400, 250}, {800, 250}, 255},
        {"whole numbers round", true, {400, 250}, {474.5f, 250}, 95},
    };
    for (auto& cs : cases) {
        // Back at 0 the handle's centre is at x = 400, where the drags begin, so taking hold of it
        // adds no offset. From there 74.5 of 200 pixels give 74.5 / 200 * 255 = 94.99, or 95 when
        // rounded to whole numbers.
        k.s->setValue(0);
        k.s->wholeNumbers = cs.whole;
        frame();
        drag(cs.from, cs.to, 5);
        EXPECT_NEAR(k.s->value, cs.expect, 0.02) << cs.what;
    }
    // The handle sits at the value; the fill reaches it.
    k.s->wholeNumbers = false;
    // 51 is a fifth of 255, so the handle's centre moves a fifth of 200 pixels, from 400 to 440,
    // and the fill is 40 wide.
    k.s->setValue(51);
    frame();
    EXPECT_NEAR(ui::screenRect(*k.handle).center().x, 440, 0.01);
    EXPECT_NEAR(ui::screenRect(*k.fill).w, 40, 0.01);
}

TEST_F(UiTest, TakingHoldOfTheHandleKeepsItUnderTheFinger) {
    Object* c = canvas("C");
    SliderScene k = makeSlider(c);
    k.s->setValue(127.5f);  // handle centre at x = 500
    frame();
    press({505, 250});  // 5 px right of the handle's centre
    // Had the press been read as a position on the track, the value would be 105 / 200 * 255 =
    // 133.9.
    EXPECT_NEAR(k.s->value, 127.5f, 0.01) << "no jump";
    moveTo({545, 250});
    // The 5 pixels between finger and centre are kept during the drag, so only the 40 pixels moved
    // count: 51 more, 178.5 in all.
    EXPECT_NEAR(k.s->value, 127.5f + 40 * 255 / 200.0f, 0.01);
    release({545, 250});
}

TEST_F(UiTest, ValueChangesReachFloatBindingsWithTheValue) {
    Object* c = canvas("C");
    SliderScene k = makeSlider(c);
    Probe* target = probe(Object::create("Target"), 0);
    k.s->onValueChanged.push_back(bind(target, "Value"));
    // The second binding takes no value; both run for each change, in the order they were added.
    k.s->onValueChanged.push_back(bind(target, "Hit"));
    std::vector<float> heard;
    k.s->addListener([&](float v) { heard.push_back(v); });
    k.s->setValue(100);
    k.s->setValue(100);  // unchanged: no call
    k.s->setValue(-50);  // clamped to 0
    // Changes the value silently: it is 30 at the end, yet neither the log nor the listener shows
    // it.
    k.s->setValueWithoutNotify(30);
    EXPECT_EQ(take(), (std::vector<std::string>{"Target.Value 100", "Target.Hit", "Target.Value 0",
                                                "Target.Hit"}));
    EXPECT_EQ(heard, (std::vector<float>{100, 0}));
    EXPECT_EQ(k.s->value, 30);
}

// The exit-slider shape: an event trigger on the slider reports press and release while the
// slider moves, all authored in content.
TEST_F(UiTest, AuthoredEventTriggersBindPressAndReleaseOfASlider) {
    // Targets are paths from the object that holds the component: "./Area/Handle" goes down from
    // the slider, "../Listener" goes through its parent. The "arg" of 7 is passed to the method as
    // it stands, whatever the slider's value is.
    nlohmann::json j = nlohmann::json::parse(R"({
      "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
      "children": [
        {"name": "Listener", "components": [{"type": "Probe"}]},
        {"name": "Slider", "rect": {"size": [200, 40]},
         "components": [
           {"type": "Slider", "maxValue": 255, "handleRect": "./Area/Handle"},
           {"type": "EventTrigger", "entries": [
             {"event": "PointerDown", "calls": [{"target": "../Listener", "method": "Hit"}]},
             {"event": "PointerUp", "calls": [{"target": "../Listener", "method": "Value", "arg": 7}]}]}],
         "children": [
           {"name": "Area", "rect": {"size": [200, 40]},
            "children": [{"name": "Handle", "rect": {"size": [20, 40]}, "components": [{"type": "Image"}]}]}]}]})");
    // Starts at -1 so that the 0 expected below shows that the loader wrote the count.
    int errors = -1;
    // Emptied before loading, because any line found in the history afterwards fails the test,
    // even if the error count is 0.
    clearLogHistory();
    Object* root =
        assets::buildObject(j, nullptr, world.scenes().activeScene(), "test.json", &errors);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(errors, 0);
    for (auto& line : logHistory()) ADD_FAILURE() << line;
    // This Probe was made by the loader, so it has to be given the fixture's log before the drag.
    root->find("Listener")->getComponent<Probe>()->log = &log;
    auto* slider = root->find("Slider")->getComponent<Slider>();
    frame();
    drag({400, 250}, {500, 250}, 4);
    // One entry each for press and release: the moves in between add none, though they carry the
    // slider to the middle.
    EXPECT_EQ(take(), (std::vector<std::string>{"Listener.Hit", "Listener.Value 7"}));
    EXPECT_NEAR(slider->value, 127.5f, 0.01);
}

TEST_F(UiTest, AnUnknownTriggerEventIsALoadError) {
    nlohmann::json j = nlohmann::json::parse(R"({"name": "T", "components": [
        {"type": "EventTrigger", "entries": [{"event": "PointerPress", "calls": []}]}]})");
    clearLogHistory();
    int errors = 0;
    assets::buildObject(j, nullptr, world.scenes().activeScene(), "bad.json", &errors);
    EXPECT_EQ(errors, 1);
    bool named = false;
    // The count alone would not tell which entry was wrong, so some log line has to contain the
    // unknown event's name.
    for (auto& line : logHistory()) named |= line.find("PointerPress") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace uitest
