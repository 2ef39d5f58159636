#include "app/app_host.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "app/launch_options.h"
#include "app/lesson_kinds.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/motion/timeline_player.h"
#include "engine/platform/headless_device.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_device.h"
#include "engine/platform/sdl_images.h"
#include "engine/platform/sdl_text.h"
#include "shell/game_controller.h"

#ifndef WAGON_SOURCE_DIR
#define WAGON_SOURCE_DIR "."
#endif
#ifndef WAGON_VERSION
#define WAGON_VERSION "0.0.0"
#endif

namespace app {
namespace {

// The runs' own folder under the system's temporary folder, made private to this user. Null when
// it cannot be trusted (someone else's, or not a plain folder): runs then use the temporary
// folder itself and nothing is swept.
std::filesystem::path runsFolder(const std::filesystem::path& base) {
    std::filesystem::path runs = base / "wagonwise-runs";
    ::mkdir(runs.c_str(), 0700);
    struct stat st {};
    if (::lstat(runs.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    return runs;
}

// A run that was killed leaves its folder behind: a folder whose process no longer exists is
// removed. A folder whose number now belongs to another process stays until that one is gone.
void sweepStaleRunFolders(const std::filesystem::path& runs) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(runs, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        constexpr std::string_view prefix = "run-";
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || pid == long(::getpid())) continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code err;
        std::filesystem::remove_all(it->path(), err);
    }
}

// A folder of our own under the system's temporary folder: mkdtemp makes it with a name nobody
// else has, so two runs side by side never share settings.
bool makeTemporaryFolder(std::filesystem::path& out, std::string* error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::filesystem::path runs = runsFolder(base);
    std::string pattern;
    if (runs.empty()) {
        pattern = (base / "wagonwise-XXXXXX").string();
    } else {
        sweepStaleRunFolders(runs);
        pattern = (runs / ("run-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    }
    if (!mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a temporary data folder in " + base.string();
        return false;
    }
    out = pattern;
    return true;
}

// What stands in for the first or the home scene when its file cannot be built: one line of text
// (white on the empty black screen), so the app says what is wrong rather than showing nothing.
bool buildProblemScene(const std::string& name, engine::Scene& scene) {
    const std::string message = "The " + name + " screen could not be opened.";
    engine::logLine("scene " + name + ": showing a message instead: the scene file cannot be used");
    engine::Json text = {{"type", "Text"}, {"text", message},    {"font", "andika"},
                         {"fontSize", 64}, {"color", "#FFFFFF"}, {"raycastTarget", false}};
    engine::Json j = {
        {"name", "LoadProblem"},
        {"rect", engine::Json::object()},
        {"components",
         {{{"type", "Canvas"}, {"renderMode", 0}, {"sortingOrder", 0}},
          {{"type", "CanvasScaler"},
           {"uiScaleMode", 1},
           {"referenceResolution", {1920, 1080}},
           {"matchWidthOrHeight", 0.5}}}},
        {"children",
         {{{"name", "LoadProblemText"},
           {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {-160, -160}}}},
           {"components", {text}}}}}};
    return engine::assets::buildObject(j, nullptr, &scene, "(message for " + name + ")") != nullptr;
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
    registerLessonKinds();
    // Pictures and texts are measured the same way with and without a window, so the same content
    // lays out the same in both.
    engine::installSdlPictureDecoder();
    engine::installSdlTextMeasurer();
    // A timeline's sound cue plays through a sound source on the cue's object, like any other
    // sound, so it is heard, mixed and traced the same way.
    engine::TimelinePlayer::setSoundCuePlayer(
        [](engine::Object& on, const std::string& clip, float volume) {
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

    host->lock_ = std::make_unique<engine::DataFolderLock>(host->dataDir_);
    auto access = engine::SettingsStore::Access::ReadWrite;
    if (!host->lock_->held()) {
        access = engine::SettingsStore::Access::ReadOnly;
        engine::logLine("settings: " + host->lock_->problem() +
                        "; this run reads its settings but keeps no change");
    }

    engine::PlatformServices services;
    services.settings = std::make_unique<engine::SettingsStore>(
        host->dataDir_, engine::SettingsStore::kDefaultFileName, access);
    services.calendar = options.today ? std::make_unique<engine::Calendar>(*options.today)
                                      : std::make_unique<engine::Calendar>();
    services.random = std::make_unique<engine::Random>(options.seed);
    // A window's app can open the browser; a headless run only traces what it would open.
    if (options.headless)
        services.device = std::make_unique<engine::HeadlessDevice>(device);
    else
        services.device = std::make_unique<engine::SdlDevice>(device);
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
    // The first and the home scene are the app's face: when one cannot be built, a message
    // takes its place. Other scenes fail as the engine reports them (the screen stays where it
    // was). (A file that cannot be used builds nothing, so the scene is still empty here.)
    host->world_->scenes().setBuilder([content = engine::assets::contentSceneBuilder()](
                                          const std::string& name, engine::Scene& scene) {
        if (content(name, scene)) return true;
        if (name != kFirstScene && name != GameController::kHomeScene) return false;
        return buildProblemScene(name, scene);
    });
    return host;
}

AppHost::~AppHost() {
    world_.reset();
    engine::resetPlatform();
    setLaunchOptions({});
    lock_.reset();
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
