// One run of the app: the world, the content, the screen and the platform services, built from the
// command line.
//
// Building a host, in this order:
//   1. the content root: --content, or the content folder of the source tree;
//   2. the screen: --screen and --dpi (engine::Screen);
//   3. the data folder: --data-dir; headless without it a fresh temporary folder made for this run
//      and removed with the host (so runs never see each other by accident); in a window without
//      it the user's data folder ($XDG_DATA_HOME/wagonwise or ~/.local/share/wagonwise).
//      Temporary folders live in TMPDIR/wagonwise-runs/ (run-PID-XXXXXX), each marked as a run
//      folder once its run holds its lock: a run that was killed cannot remove its own, so each new
//      one removes the marked folders whose lock nobody holds, and nothing else;
//   4. the claim on the data folder (engine::DataFolderLock): a second app on a folder another app
//      is using runs with a read-only settings store (it sees the owner's settings, and keeps its
//      own changes for this run only) and says so in the log;
//   5. the platform services: the settings store in the data folder, the calendar fixed by --today
//      (else the device's date), random numbers seeded by --seed, a headless device with the
//      screen, dpi, platform, offline switch and seed;
//   6. the launch options (launch_options.h) for the app's code to read;
//   7. the world, which builds scenes from content/scenes/NAME.json. When the first scene or the
//      home scene cannot be built at all (its file missing, not JSON, refused), a plain scene
//      saying so takes its place, so the screen tells what went wrong instead of staying blank.
// start() then requests the first scene, "SplashScreen", in single mode; it is built at the start
// of the next frame. Frames are stepped with world.step(1 / fps).
//
// The host is the one owner of all this: its destructor tears the world down first (components may
// still store a setting while they are disabled), then the platform services, then the temporary
// folder. One host at a time.
// Meets: the runner (runner.h), the script (script.h), tests that run the app in-process.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder_lock.h"

namespace app {

class AppHost {
  public:
    static constexpr const char* kFirstScene = "SplashScreen";

    // A host for these options, or null with the reason in `error` (a content folder that does
    // not exist, a data folder that cannot be made).
    static std::unique_ptr<AppHost> create(const Options& options, std::string* error);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    engine::World& world() { return *world_; }
    const Options& options() const { return options_; }

    // Requests the first scene (single mode).
    void start();
    // Runs one frame of 1 / fps seconds.
    void step();
    double frameSeconds() const { return 1.0 / options_.fps; }

    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    bool dataDirIsTemporary() const { return temporary_; }
    // False when another app holds the data folder: this run's settings are then read-only.
    bool ownsDataDir() const { return lock_ && lock_->held(); }
    // Why not, when it does not.
    std::string dataDirProblem() const { return lock_ ? lock_->problem() : std::string(); }

    // The data folder a window run of these options uses: --data-dir, else the user's.
    static std::filesystem::path windowDataFolder(const Options& options);
    // The content folder of the source tree.
    static std::filesystem::path defaultContentDir();

  private:
    explicit AppHost(Options options) : options_(std::move(options)) {}

    Options options_;
    std::filesystem::path dataDir_;
    std::filesystem::path contentDir_;
    bool temporary_ = false;
    std::unique_ptr<engine::DataFolderLock> lock_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace app
