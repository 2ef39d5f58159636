/*
 * Answers device questions from the stored options and turns actions into trace lines. The
 * constructor settles the platform name and the identifier, and later calls rely on both. Sharing
 * with a picture builds on the plain share and, on the desktop, on `showNotice`, both virtual, so
 * a derived device can change how either step appears.
 */
#include "engine/platform/headless_device.h"

#include <charconv>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/platform/random.h"

namespace engine {
namespace {

// Its own stream, so the identifier does not depend on how many numbers the app has drawn.
constexpr std::uint64_t kIdentifierStream = 0x1d1d1d1d0badf00dULL;

// Four 32-bit draws, each padded to eight hex digits, give 32 characters, the same shape as a
// stored installation identifier.
std::string identifierFromSeed(std::uint64_t seed) {
    Random random(seed, kIdentifierStream);
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(random.nextU32()));
        id += buf;
    }
    return id;
}

}  // namespace

std::optional<ScreenSize> parseScreenSize(std::string_view text, std::string* error) {
    auto readPositive = [](std::string_view part, int& out) {
        if (part.empty()) return false;
        // from_chars stops at the first character that is no digit and reports overflow, so the
        // whole part must be used up. It does accept a minus sign, hence the check above zero.
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && ptr == part.data() + part.size() && out > 0;
    };
    const size_t x = text.find('x');
    ScreenSize size;
    // The split is at the first 'x': "1920x1080x2" leaves "1080x2" as the height, which stops at
    // its 'x' and is refused.
    if (x == std::string_view::npos || !readPositive(text.substr(0, x), size.width) ||
        !readPositive(text.substr(x + 1), size.height)) {
        if (error != nullptr) {
            *error = "screen size " + jsonQuote(text) +
                     " is not WIDTHxHEIGHT with two positive whole numbers";
        }
        return std::nullopt;
    }
    if (error != nullptr) error->clear();
    return size;
}

// `options_` is declared before `uniqueId_`, so it is already filled when the identifier is
// chosen. The parameter has been moved from by then and must not be read.
HeadlessDevice::HeadlessDevice(HeadlessDeviceOptions options)
    : options_(std::move(options)),
      uniqueId_(options_.uniqueId.empty() ? identifierFromSeed(options_.seed) : options_.uniqueId) {
    if (!isKnownPlatformName(options_.platform)) {
        logLine("device: unknown platform " + jsonQuote(options_.platform) +
                " (desktop, android or ios); using desktop");
        options_.platform = std::string(kPlatformDesktop);
    }
}

void HeadlessDevice::vibrate() {
    trace("vibrate");
}

SafeArea HeadlessDevice::safeArea() const {
    if (options_.safeArea) return *options_.safeArea;
    return SafeArea{0, 0, options_.screen.width, options_.screen.height};
}

void HeadlessDevice::openURL(std::string_view address) {
    if (address.empty()) {
        logLine("device: asked to open an empty address; nothing opened");
        return;
    }
    trace("url " + jsonQuote(address));
}

void HeadlessDevice::share(std::string_view subject, std::string_view text) {
    trace("share subject=" + jsonQuote(subject) + " text=" + jsonQuote(text));
}

bool HeadlessDevice::share(std::string_view subject, std::string_view text,
                           std::string_view picture) {
    // The message is traced on every platform, before the picture is considered.
    share(subject, text);
    if (options_.platform != kPlatformDesktop) {
        if (!picture.empty())
            logLine("device: the share picture is attached: " + std::string(picture));
        // Without a picture nothing was attached, so even a phone answers false.
        return !picture.empty();
    }
    std::string notice =
        "This computer has no share menu: the message is copied, paste it where you want to "
        "share it.";
    if (!picture.empty())
        notice += " The picture to go with it is at " + std::string(picture) + ".";
    // A virtual call: on an SdlDevice this also opens the message box.
    showNotice(notice);
    return false;
}

void HeadlessDevice::showNotice(std::string_view text) {
    trace("notice " + jsonQuote(text));
}

}  // namespace engine
