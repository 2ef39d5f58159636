#include "engine/platform/frame_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
std::function<bool()>& browserFrame() {
    static std::function<bool()> frame;
    return frame;
}

void browserStep() {
    if (!browserFrame()()) emscripten_cancel_main_loop();
}
}  // namespace

void runFrameLoop(std::function<bool()> frame) {
    browserFrame() = std::move(frame);
    // 0: at the browser's animation-frame rate; true: leave the caller's frame as it is.
    emscripten_set_main_loop(browserStep, 0, true);
}
#else
void runFrameLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}
#endif

}  // namespace engine
