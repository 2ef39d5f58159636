#include "app/app_host.h"

#include <fcntl.h>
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
#include "engine/platform/installation_id.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_device.h"
#include "engine/platform/sdl_images.h"
#include "engine/platform/sdl_text.h"
#include "shell/game_controller.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web_device.h"
#endif

#ifndef WAGON_SOURCE_DIR
#define WAGON_SOURCE_DIR "."
#endif
#ifndef WAGON_VERSION
#define WAGON_VERSION "0.0.0"
#endif

namespace app {
namespace {

// The device of a run with a window: the page's in the browser, the desktop's elsewhere.
#ifdef __EMSCRIPTEN__
using WindowDevice = engine::WebDevice;
#else
using WindowDevice = engine::SdlDevice;
#endif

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

// The file that marks a run folder as one this app made; it is written only once the run holds
// the folder's lock, so a folder with the mark and without a holder is one whose run is gone.
constexpr const char* kRunMark = ".wagonwise-run";

bool isOurRunFolder(const std::filesystem::path& folder) {
    struct stat st {};
    const std::filesystem::path mark = folder / kRunMark;
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           ::lstat(mark.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// A run that was killed leaves its folder behind: a folder this app made and marked, whose lock
// nobody holds, is removed. The lock, not the process number in the name, tells whether its run
// is alive: a number means nothing from another process namespace, and a folder the user made
// (unmarked) is never touched, whatever its name.
void sweepStaleRunFolders(const std::filesystem::path& runs) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(runs, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("run-", 0) != 0 || !isOurRunFolder(it->path())) continue;
        {
            engine::DataFolderLock probe(it->path());
            if (!probe.held()) continue;  // its run is alive (or the folder cannot be used)
        }
        std::error_code err;
        std::filesystem::remove_all(it->path(), err);
    }
}

// A folder of our own under the system's temporary folder: mkdtemp makes it with a name nobody
// else has, so two runs side by side never share settings. The lock on it is taken before it is
// marked as a run folder, so that no sweep can take it for a stale one.
bool makeTemporaryFolder(std::filesystem::path& out, std::unique_ptr<engine::DataFolderLock>& lock,
                         std::string* error) {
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
    lock = std::make_unique<engine::DataFolderLock>(out);
    if (lock->held() && !runs.empty()) {
        const int fd =
            ::open((out / kRunMark).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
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

std::filesystem::path AppHost::windowDataFolder(const Options& options) {
    return options.dataDir ? *options.dataDir : userDataFolder();
}

std::filesystem::path AppHost::defaultContentDir() {
    return std::filesystem::path(WAGON_SOURCE_DIR) / "content";
}

std::unique_ptr<AppHost> AppHost::create(const Options& given, std::string* error) {
    std::unique_ptr<AppHost> host(new AppHost(given));
    // Every start of the window app asks other questions at the gate; a headless run keeps its
    // seed unless it asks for a fresh one, and then says which it drew so the run can be repeated.
    Options& options = host->options_;
    if (resolveSeed(options, systemEntropy) && given.seedChoice == Options::SeedChoice::Fresh)
        engine::logLine("seed " + std::to_string(options.seed));

    host->contentDir_ = options.contentDir ? *options.contentDir : defaultContentDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(host->contentDir_, ec)) {
        if (error) *error = "the content folder " + host->contentDir_.string() + " does not exist";
        return nullptr;
    }

    if (options.headless && !options.dataDir) {
        if (!makeTemporaryFolder(host->dataDir_, host->lock_, error)) return nullptr;
        host->temporary_ = true;
    } else {
        // A new user's first start: the folder does not exist yet, and without it there would be
        // no lock and no saved setting.
        host->dataDir_ = options.dataDir ? *options.dataDir : userDataFolder();
        std::filesystem::create_directories(host->dataDir_, ec);
        if (!std::filesystem::is_directory(host->dataDir_, ec)) {
            if (error) *error = "the data folder " + host->dataDir_.string() + " cannot be made";
            return nullptr;
        }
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

    if (!host->lock_) host->lock_ = std::make_unique<engine::DataFolderLock>(host->dataDir_);
    auto access = engine::SettingsStore::Access::ReadWrite;
    if (!host->lock_->held()) {
        access = engine::SettingsStore::Access::ReadOnly;
        engine::logLine("settings: " + host->lock_->problem() +
                        "; this run reads its settings but keeps no change");
    }

    if (!options.headless)
        device.uniqueId =
            engine::installationIdentifier(host->dataDir_, host->lock_->held(), systemEntropy);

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
        services.device = std::make_unique<WindowDevice>(device);
    services.dataFolder = host->dataDir_;
    engine::installPlatform(std::move(services));
    // Settings that cannot be kept are never lost in silence: the log has the reason, and the
    // grown-up is told on the screen. (A second app on the folder is the one expected case and
    // says so in the log alone.)
    if (host->lock_->refusal() == engine::DataFolderLock::Refusal::Unusable)
        engine::platform().device().showNotice(
            "Wagonwise cannot save its settings: " + host->lock_->problem() +
            ". Changes made now are lost when it closes.");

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
