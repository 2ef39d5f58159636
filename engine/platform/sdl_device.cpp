/*
 * Each method runs its headless version first, so the call is recorded whatever the desktop then
 * does with it, and passes the request to SDL afterwards.
 */
#include "engine/platform/sdl_device.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
bool isWebAddress(std::string_view a) {
    return a.starts_with("https://") || a.starts_with("http://");
}
}  // namespace

void SdlDevice::openURL(std::string_view address) {
    HeadlessDevice::openURL(address);
    if (address.empty()) return;
    if (!isWebAddress(address)) {
        logLine("device: only web addresses are opened on the desktop; not " +
                std::string(address));
        return;
    }
    // SDL needs a null-terminated string, which a string_view does not promise, hence the copy.
    if (SDL_OpenURL(std::string(address).c_str()) != 0)
        logLine(std::string("device: the address could not be opened: ") + SDL_GetError());
}

void SdlDevice::setScreenSleep(bool allowed) {
    HeadlessDevice::setScreenSleep(allowed);
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

}  // namespace engine
