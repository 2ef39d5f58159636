/*
 * Adds real desktop effects to the headless device. Most overrides call the base version first, so
 * the trace records a request whether or not SDL can carry it out. Sharing is the exception: it
 * fills the clipboard first, because the base version then raises the notice about it. SDL
 * failures are logged and not passed to the caller.
 */
#include "engine/platform/sdl_device.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <string>

#include "engine/core/log.h"

namespace engine {

// The scheme of an address is not case-sensitive: HTTPS://... is a web address too.
bool isWebAddress(std::string_view a) {
    // Only the address is folded, so a prefix must be given in lower case. The cast matters
    // because tolower is undefined for negative char values.
    auto startsWithFolded = [a](std::string_view prefix) {
        if (a.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != prefix[i]) return false;
        return true;
    };
    return startsWithFolded("https://") || startsWithFolded("http://");
}

void raiseAppWindows() {
    // The app opens one window; its id is small. The window itself belongs to the window layer,
    // which this needs nothing else of.
    for (Uint32 id = 1; id <= 16; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) {
            // Restoring comes first because a minimised window has to be brought back before it
            // can be in front.
            SDL_RestoreWindow(w);
            SDL_RaiseWindow(w);
        }
}

void SdlDevice::openURL(std::string_view address) {
    HeadlessDevice::openURL(address);
    if (address.empty()) return;
    if (!isWebAddress(address)) {
        logLine("device: only web addresses are opened on the desktop; not " +
                std::string(address));
        return;
    }
    // The view may not end in a null character, so a string copy is made for SDL.
    if (SDL_OpenURL(std::string(address).c_str()) != 0)
        logLine(std::string("device: the address could not be opened: ") + SDL_GetError());
}

bool SdlDevice::share(std::string_view subject, std::string_view text, std::string_view picture) {
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
        logLine(std::string("device: the share message could not be copied: ") + SDL_GetError());
    return HeadlessDevice::share(subject, text, picture);
}

void SdlDevice::showNotice(std::string_view text) {
    HeadlessDevice::showNotice(text);
    // The call blocks until the box is closed, so the frame loop waits meanwhile.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Wagonwise", std::string(text).c_str(),
                                 nullptr) != 0)
        logLine(std::string("device: the notice could not be shown: ") + SDL_GetError());
}

void SdlDevice::setScreenSleep(bool allowed) {
    HeadlessDevice::setScreenSleep(allowed);
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

}  // namespace engine
