// The platform services: the one place the engine and the app reach the settings store, the
// calendar, random numbers and the device from.
//
// The host builds the services and installs them: the app's main with the real or the headless
// backend and the command line's options, a test fixture with fresh in-memory ones, so that each
// test starts clean. Services left out of an install get an in-memory default (a store in memory,
// the device's own date, seed 1, a headless device with default options), and a process that never
// installs anything gets those defaults on first use.
//
// An install replaces the services: a reference taken from `platform()` is good until the next
// install, so callers ask `platform()` each time rather than keep what it returns.
// Meets: every component that stores a setting, asks the date, draws a number or uses the device.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/calendar.h"
#include "engine/platform/device.h"
#include "engine/platform/random.h"
#include "engine/platform/settings_store.h"

namespace engine {

struct PlatformServices {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Calendar> calendar;
    std::unique_ptr<Random> random;
    std::unique_ptr<Device> device;
    // Where the app keeps its own files (the settings store, the on-device event log). Empty: the
    // app keeps nothing on disk.
    std::filesystem::path dataFolder;
};

class Platform {
  public:
    // Null members get the in-memory defaults.
    explicit Platform(PlatformServices services = {});

    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    SettingsStore& settings() { return *services_.settings; }
    Calendar& calendar() { return *services_.calendar; }
    Random& random() { return *services_.random; }
    Device& device() { return *services_.device; }
    const std::filesystem::path& dataFolder() const { return services_.dataFolder; }

  private:
    PlatformServices services_;
};

// The installed services (the defaults if none were installed).
Platform& platform();
// Replaces the installed services; null members get the defaults.
void installPlatform(PlatformServices services);
// Back to the defaults, e.g. at the end of a test.
void resetPlatform();

}  // namespace engine
