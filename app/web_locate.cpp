// What the page's tests ask the running app (browser build only): where an object is on the
// screen, by the automation scripts' selectors, so that a test can put a real finger on it; what
// its text element reads; whether the input gate is open (the scripts' `input-open`), so that it
// touches only when a child's finger would be taken. With the page's ?trace=1 the trace lines
// also go to the console.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/script_parser.h"
#include "app/script_runner.h"
#include "app/trace.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

// "LEFT TOP WIDTH HEIGHT SCREEN-WIDTH SCREEN-HEIGHT" in screen pixels with the origin at the top
// left, for the object SELECTOR picks; "" when it picks none or is not a selector.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wagon_web_locate(const char* selector) {
    static std::string answer;
    answer.clear();
    if (!selector || !engine::World::exists()) return answer.c_str();
    auto sel = app::parseSelector(selector);
    if (!sel) return answer.c_str();
    engine::Object* o = app::matchOne(*sel, engine::world());
    if (!o) return answer.c_str();
    const engine::Rect r = engine::ui::screenRect(*o);
    const int h = engine::Screen::height();
    answer = std::to_string(r.x) + " " + std::to_string(float(h) - (r.y + r.h)) + " " +
             std::to_string(r.w) + " " + std::to_string(r.h) + " " +
             std::to_string(engine::Screen::width()) + " " + std::to_string(h);
    return answer.c_str();
}

// What the text element of the object SELECTOR picks reads ("" when there is none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* wagon_web_text(const char* selector) {
    static std::string answer;
    answer.clear();
    if (!selector || !engine::World::exists()) return answer.c_str();
    auto sel = app::parseSelector(selector);
    engine::Object* o = sel ? app::matchOne(*sel, engine::world()) : nullptr;
    if (const std::string* text = o ? app::textElementOf(*o) : nullptr) answer = *text;
    return answer.c_str();
}

namespace {
std::unique_ptr<app::Trace>& listener() {
    static std::unique_ptr<app::Trace> trace;
    return trace;
}
}  // namespace

// Starts listening to the trace (before the app starts, so that no gate change is missed).
extern "C" EMSCRIPTEN_KEEPALIVE void wagon_web_listen(int toConsole) {
    if (listener()) return;
    app::Trace::Output out;
    if (toConsole)
        out = app::writeLinesTo(stdout);
    else
        out = [](const std::string&) {};
    listener() = std::make_unique<app::Trace>(std::move(out));
}

// 1 while the input gate is open (as the trace last left it), 0 while it is closed.
extern "C" EMSCRIPTEN_KEEPALIVE int wagon_web_input_open() {
    return listener() && listener()->gateOpen() ? 1 : 0;
}
