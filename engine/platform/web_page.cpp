// What the page calls into the app (web/boot.js): the browser's own back (its back button, a
// phone's back gesture) is the device's back key, exactly as Escape.
#include <emscripten/emscripten.h>

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"

extern "C" EMSCRIPTEN_KEEPALIVE void wagon_web_back() {
    if (!engine::World::exists()) return;
    engine::eventSystem().keyDown(engine::Key::Escape);
    engine::eventSystem().keyUp(engine::Key::Escape);
}
