// A live stage with a screen, and helpers to build canvases and boxes and to move a finger.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace engine;

// Logs the pointer callbacks it answers as "Object.event".
class Probe : public Component {
    ENGINE_COMPONENT(Probe)
  public:
    unsigned mask = 0;
    std::vector<std::string>* log = nullptr;
    PointerEvent last;
    unsigned pointerHandlers() const override { return mask; }
    void note(const char* what, PointerEvent& e) {
        last = e;
        if (log) log->push_back(object().name() + "." + what);
    }
    void onPointerDown(PointerEvent& e) override { note("down", e); }
    void onPointerUp(PointerEvent& e) override { note("up", e); }
    void onPointerClick(PointerEvent& e) override { note("click", e); }
    void onBeginDrag(PointerEvent& e) override { note("beginDrag", e); }
    void onDrag(PointerEvent& e) override { note("drag", e); }
    void onEndDrag(PointerEvent& e) override { note("endDrag", e); }
    // Bindable, for authored signals.
    void Hit() {
        if (log) log->push_back(object().name() + ".Hit");
    }
    void Value(float v) {
        if (log) log->push_back(object().name() + ".Value " + std::to_string(int(v)));
    }
    static void describe(Schema<Probe>& s) {
        s.method("Hit", &Probe::Hit).method("Value", &Probe::Value);
    }
};

struct UiTest : ::testing::Test {
    World world;
    std::vector<std::string> log;

    UiTest() {
        Screen::set(1000, 500, 160);
        world.scenes().setBuilder([](const std::string& name, Scene&) { return name == "Stage"; });
        world.scenes().loadSceneAsync("Stage", LoadMode::Single);
        frame();
    }
    ~UiTest() override { Screen::set(1920, 1080, 160); }

    void frame(double dt = 1.0 / 60) { world.step(dt); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    // An overlay canvas (with a raycaster unless told otherwise).
    static Object* canvas(const std::string& name, int sortingOrder = 0, bool raycaster = true) {
        Object* c = Object::create(name);
        auto* cv = c->addComponent<Canvas>();
        cv->sortingOrder = sortingOrder;
        if (raycaster) c->addComponent<GraphicRaycaster>();
        return c;
    }
    // A centre-anchored rectangle at `pos` (relative to the parent's centre), with an image.
    static Object* box(const std::string& name, Object* parent, Vec2 pos, Vec2 size,
                       bool image = true) {
        Object* o = Object::create(name, parent);
        RectData& r = o->rect();
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        if (image) o->addComponent<Image>();
        return o;
    }
    Probe* probe(Object* o, unsigned mask) {
        auto* p = o->addComponent<Probe>();
        p->mask = mask;
        p->log = &log;
        return p;
    }

    // Finger gestures through the event system, one frame per step, as the runner does.
    void press(Vec2 p, int id = 0) {
        eventSystem().pointerDown(id, p);
        frame();
    }
    void moveTo(Vec2 p, int id = 0) {
        eventSystem().pointerMove(id, p);
        frame();
    }
    void release(Vec2 p, int id = 0) {
        eventSystem().pointerUp(id, p);
        frame();
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    // Down at a, move to b in `steps` equal steps (one frame each), lift at b.
    void drag(Vec2 a, Vec2 b, int steps = 10) {
        press(a);
        for (int i = 1; i <= steps; ++i) moveTo(Vec2::lerp(a, b, float(i) / float(steps)));
        release(b);
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

inline std::string nameOf(Object* o) {
    return o ? o->name() : "(none)";
}

}  // namespace uitest
