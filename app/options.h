// The command line of wagonwise.
//
//   wagonwise [--headless | --window] [--script FILE|-] [--data-dir DIR] [--seed N] [--fps N]
//             [--screen WxH] [--dpi N] [--platform desktop|android|ios] [--today YYYY-MM-DD]
//             [--offline] [--link URL] [--push JSON] [--content DIR] [--fullscreen]
//             [--show-frame-time] [--help] [--version] [URL]
//
// A plain argument that reads as an address (SCHEME:...) is a deep link, as if given with --link:
// the desktop starts the app that way when one of its links is opened.
//
// This is an outside interface (scripts, CI and whoever checks the app call it), so the names and
// defaults stay as they are. An option's value follows it as the next argument or after "="
// (`--seed 7` or `--seed=7`); an option given twice keeps the last value. Anything the parser does
// not understand is refused with one sentence, and the app exits with 2 before it starts.
// Meets: the runner (runner.h), which acts on the result; the host (app_host.h), which builds a run
// from `Options`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/calendar.h"

namespace app {

struct Options {
    // A script run on the simulated clock (--headless; --window too, which also shows it).
    bool headless = false;
    // --window: the script's run, the same run as headless, shown frame by frame in a window of
    // the screen's size. `headless` is set with it.
    bool window = false;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<std::filesystem::path> dataDir;
    std::uint64_t seed = 1;
    // How the seed was chosen: `--seed N` fixes it; `--seed random` asks for a fresh one; without
    // either a headless run keeps 1 (repeatable scripts) and the window app draws a fresh one at
    // each start (resolveSeed).
    enum class SeedChoice { Default, Given, Fresh };
    SeedChoice seedChoice = SeedChoice::Default;
    int fps = 60;
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool screenGiven = false;  // --screen was given (the window then opens at that size)
    float dpi = 160;
    std::string platform = "desktop";
    std::optional<engine::Date> today;  // none: the device's date
    bool offline = false;
    std::optional<std::string> link;
    std::optional<std::string> pushJson;
    std::optional<std::filesystem::path> contentDir;  // none: the source tree's content folder
    bool fullscreen = false;                          // the window only
    bool showFrameTime = false;                       // the frame-time display
};

struct CommandLine {
    enum class Action {
        Run,      // start the app with `options`
        Help,     // print usage() to standard output, exit 0
        Version,  // print versionText() to standard output, exit 0
        Error     // print `error` to standard error, exit 2
    };
    Action action = Action::Run;
    Options options;
    std::string error;
};

// The arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);
CommandLine parseCommandLine(int argc, const char* const* argv);

// The --help text (several lines, ending with a newline).
std::string usage();
// "wagonwise VERSION" and a newline.
std::string versionText();

// Fills in a fresh seed from `entropy` where the options ask for one (`--seed random`, or the
// window app without `--seed`); returns whether it did.
bool resolveSeed(Options& options, std::uint64_t (*entropy)());
// A seed from the system's random source.
std::uint64_t systemEntropy();

// The highest --fps accepted; a frame shorter than a millisecond tests nothing a phone does.
inline constexpr int kMaxFps = 1000;

}  // namespace app
