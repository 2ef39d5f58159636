// The app's entry: the command line, then either a headless script run or the window.
//
// Exit codes (the same for both): 0 the run ended normally (the script ran to its end, or the
// window was closed); 1 a script command failed, with `fail LINE: REASON` on standard error; 2 a
// bad command line or script, a missing content folder, or no display for the window, with one line
// saying why (and, for the window, that --headless works without one).
//
// A headless run stopped by SIGINT, SIGTERM or SIGHUP stops between frames: the script fails
// ("stopped by signal N"), the host is torn down (so a temporary data folder goes), and the process
// then ends by that signal as it would have. A run killed outright (SIGKILL, a crash) cannot clean
// up: the next headless run sweeps its folder (app_host.h).
//
// --window runs the script exactly as --headless does (the same host, clock, seed, data folder and
// trace) and shows each frame in a window of the screen's size, paced at --fps: the window takes
// no input of its own and leaves the screen's size and dpi alone. Sound stays silent, as headless,
// so that nothing about the sound device reaches the trace.
//
// A headless run prints only the trace on standard output (the engine log goes into the trace as
// `log "..."` lines), so two runs can be compared line for line.
// Meets: app/main.cpp (calls runMain), options.h, app_host.h, trace.h, script.h, and the SDL window
// of engine/platform for the windowed run.
#pragma once

#include <functional>
#include <string>

#include "app/options.h"
#include "app/trace.h"

namespace app {

int runMain(int argc, char** argv);

// Where a headless run writes: each trace line, and each line for standard error.
struct HeadlessOutput {
    Trace::Output trace;
    std::function<void(const std::string& line)> error;
};

// A headless run of `scriptText` (`scriptName` names it in messages) with these options; returns
// the exit code. What runMain does once it has read the script; tests call it in-process.
// `shown`, when given, is called after every frame (the window of --window shows it there); false
// from it ends the run as a failure.
int runHeadless(const Options& options, const std::string& scriptText,
                const std::string& scriptName, const HeadlessOutput& output,
                std::function<bool()> shown = {});

// The stop signal received since the handlers were installed (0: none). The script runner asks
// it before every frame.
int stopSignal();

}  // namespace app
