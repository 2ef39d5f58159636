// What the page's tests ask the running app (browser build only): where an object is on the
// screen, by the automation scripts' selectors, so that a test can put a real finger on it.
#include <emscripten/emscripten.h>

#include <string>

#include "app/script_parser.h"
#include "app/script_runner.h"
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
