#include "app/app_host.h"

#include <cstdlib>
#include <system_error>

#include "app/launch_options.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/paths.h"
#include "engine/motion/timeline_player.h"
#include "engine/platform/headless_device.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_images.h"
#include "engine/platform/sdl_text.h"

#ifndef WAGON_SOURCE_DIR
#define WAGON_SOURCE_DIR "."
#endif
#ifndef WAGON_VERSION
#define WAGON_VERSION "0.0.0"
#endif

namespace app {
namespace {

// A folder of our own under the system's temporary folder: mkdtemp makes it with a name nobody
// else has, so two runs side by side never share settings.
bool makeTemporaryFolder(std::filesystem::path& out, std::string* error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "wagonwise-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a temporary data folder in " + base.string();
        return false;
    }
    out = pattern;
    return true;
}

std::filesystem::path userDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "wagonwise";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "wagonwise";
    return std::filesystem::current_path() / "wagonwise-data";
}

}  // namespace

std::filesystem::path AppHost::defaultContentDir() {
    return std::filesystem::path(WAGON_SOURCE_DIR) / "content";
}

std::unique_ptr<AppHost> AppHost::create(const Options& options, std::string* error) {
    std::unique_ptr<AppHost> host(new AppHost(options));

    host->contentDir_ = options.contentDir ? *options.contentDir : defaultContentDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(host->contentDir_, ec)) {
        if (error) *error = "the content folder " + host->contentDir_.string() + " does not exist";
        return nullptr;
    }

    if (options.dataDir) {
        host->dataDir_ = *options.dataDir;
        std::filesystem::create_directories(host->dataDir_, ec);
        if (!std::filesystem::is_directory(host->dataDir_, ec)) {
            if (error) *error = "the data folder " + host->dataDir_.string() + " cannot be made";
            return nullptr;
        }
    } else if (options.headless) {
        if (!makeTemporaryFolder(host->dataDir_, error)) return nullptr;
        host->temporary_ = true;
    } else {
        host->dataDir_ = userDataFolder();
    }

    engine::setContentRoot(host->contentDir_.string());
    // Pictures and texts are measured the same way with and without a window, so the same content
    // lays out the same in both.
    engine::installSdlPictureDecoder();
    engine::installSdlTextMeasurer();
    // A timeline's sound cue plays through a sound source on the cue's object, like any other
    // sound, so it is heard, mixed and traced the same way.
    engine::TimelinePlayer::setSoundCuePlayer([](engine::Object& on, const std::string& clip, float volume) {
        auto* source = on.getComponent<engine::AudioSource>();
        if (!source) {
            source = on.addComponent<engine::AudioSource>();
            source->playOnAwake = false;
        }
        source->clip = engine::loadClip(clip);
        source->volume = volume;
        source->play();
    });
    engine::Screen::set(options.screenWidth, options.screenHeight, options.dpi);

    engine::HeadlessDeviceOptions device;
    device.screen = {options.screenWidth, options.screenHeight};
    device.dpi = options.dpi;
    device.platform = options.platform;
    device.offline = options.offline;
    device.seed = options.seed;
    device.versionName = WAGON_VERSION;

    engine::PlatformServices services;
    services.settings = std::make_unique<engine::SettingsStore>(host->dataDir_);
    services.calendar = options.today ? std::make_unique<engine::Calendar>(*options.today)
                                      : std::make_unique<engine::Calendar>();
    services.random = std::make_unique<engine::Random>(options.seed);
    services.device = std::make_unique<engine::HeadlessDevice>(device);
    services.dataFolder = host->dataDir_;
    engine::installPlatform(std::move(services));

    LaunchOptions launch;
    launch.link = options.link;
    if (options.pushJson) {
        launch.pushJson = options.pushJson;
        launch.pushData = parsePushData(*options.pushJson);
    }
    launch.dataDir = host->dataDir_;
    launch.contentDir = host->contentDir_;
    launch.seed = options.seed;
    launch.platform = options.platform;
    launch.offline = options.offline;
    launch.headless = options.headless;
    launch.showFrameTime = options.showFrameTime;
    setLaunchOptions(std::move(launch));

    host->world_ = std::make_unique<engine::World>();
    engine::assets::useContentScenes(*host->world_);
    return host;
}

AppHost::~AppHost() {
    world_.reset();
    engine::resetPlatform();
    setLaunchOptions({});
    if (temporary_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void AppHost::start() {
    world_->scenes().loadSceneAsync(kFirstScene, engine::LoadMode::Single);
}

void AppHost::step() {
    world_->step(frameSeconds());
}

}  // namespace app
