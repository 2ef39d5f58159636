#include "app/runner.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <iterator>

#include "app/app_host.h"
#include "app/launch_options.h"
#include "app/script.h"
#include "engine/assets/file_context.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl_audio.h"
#include "engine/platform/sdl_device.h"
#include "engine/platform/sdl_images.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/single_instance.h"

namespace app {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

void noteStop(int sig) {
    gStopSignal = sig;
}

// Ctrl-C, a service manager's stop, a closed terminal: noted, acted on between frames.
void installStopHandlers() {
    struct sigaction sa {};
    sa.sa_handler = noteStop;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

void writeErrorLine(const std::string& line) {
    std::fflush(stdout);  // the trace so far comes before the failure in a merged log
    std::fprintf(stderr, "%s\n", line.c_str());
}

// A script is a regular file (a folder, a FIFO or a device is refused at once, not read or waited
// on) or standard input, of at most assets::fileLimit::kScript bytes either way.
bool readScript(const std::string& name, std::string& text, std::string& error) {
    constexpr std::size_t limit = engine::assets::fileLimit::kScript;
    if (name == "-") {
        text.clear();
        char buf[16384];
        while (std::cin.read(buf, sizeof buf) || std::cin.gcount() > 0) {
            text.append(buf, static_cast<std::size_t>(std::cin.gcount()));
            if (text.size() > limit) {
                error = "the script on standard input is larger than " +
                        std::to_string(limit >> 20) + " MB";
                return false;
            }
        }
        return true;
    }
    std::string why;
    if (engine::assets::readRegularFile(name, limit, text, &why) != engine::assets::FileRead::Ok) {
        error = "cannot read the script " + name + ": it " + why;
        return false;
    }
    return true;
}

// The window: the frame loop runs at the display's rate with the real frame time. The window
// opens first, so that a machine without a display is told so before anything is made on disk.
// A later start of the window app on the same data folder hands its link to the copy that runs
// and ends; the running one takes it as any link and comes to the front.
engine::SingleInstance::Request startRequest(const Options& options) {
    engine::SingleInstance::Request request;
    if (options.link)
        request.address = *options.link;
    else
        request.front = true;
    return request;
}

std::filesystem::path singleCopySocket(const Options& options) {
    return engine::SingleInstance::socketPathFor(AppHost::windowDataFolder(options));
}

// Listens for later starts once this copy has its window. Null with `handedOver` when another
// copy started in the meantime and took this one's request.
std::unique_ptr<engine::SingleInstance> listenForLaterStarts(const Options& options,
                                                             bool& handedOver) {
    const std::filesystem::path socket = singleCopySocket(options);
    std::error_code ec;
    std::filesystem::create_directories(socket.parent_path(), ec);
    std::string why;
    if (auto listener = engine::SingleInstance::listen(socket, &why)) return listener;
    handedOver = engine::SingleInstance::handOver(socket, startRequest(options));
    if (!handedOver)
        engine::logLine("single copy: " + why + "; a later start opens a copy of its own");
    return nullptr;
}

void sayHandedOver(const Options& options) {
    writeErrorLine("wagonwise: already running; " + std::string(options.link
                                                                    ? "the link was handed to it"
                                                                    : "it comes to the front"));
}

int runWindowed(const Options& options) {
    // Asked before anything is opened or made: a copy that runs takes the request. A browser
    // page has no other copies to hand to: each tab is its own.
    constexpr bool oneCopy = !engine::kBrowser;
    if (oneCopy &&
        engine::SingleInstance::handOver(singleCopySocket(options), startRequest(options))) {
        sayHandedOver(options);
        return 0;
    }
    std::string error;
    engine::WindowOptions window;
    window.fullscreen = options.fullscreen;
    window.framesPerSecond = options.fps;
    if (options.screenGiven) {
        window.width = options.screenWidth;
        window.height = options.screenHeight;
    }
    auto sdl = engine::SdlWindow::open(window, &error);
    if (!sdl) {
        writeErrorLine(error.empty() ? "no display could be opened: try --headless --script FILE"
                                     : error);
        return 2;
    }
    bool handedOver = false;
    std::unique_ptr<engine::SingleInstance> listener =
        oneCopy ? listenForLaterStarts(options, handedOver) : nullptr;
    if (handedOver) {
        sayHandedOver(options);
        return 0;
    }
    // The window decides the screen: its drawable size and the display's dpi.
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const float dpi = engine::Screen::dpi();
    auto host = AppHost::create(options, &error);
    if (!host) {
        writeErrorLine(error);
        return 2;
    }
    engine::Screen::set(width, height, dpi);
    // Drawn every frame: a new scene's pictures are decoded while the frame before still shows.
    engine::setDecodeAhead(true);
    // Sound only with a window: a headless run keeps the silent mixer, with the same timing.
    engine::audio::useSdlMixer();
    host->start();
    auto takeRequest = [](const engine::SingleInstance::Request& r) {
        if (!r.front) {
            engine::logLine("single copy: a later start handed over the link " +
                            engine::jsonQuote(r.address));
            notificationSink().linkActivated(r.address);
        }
        engine::raiseAppWindows();
    };
    // In the browser this never returns: the page runs the frames, and the window and the host
    // live as long as it does.
    engine::runFrameLoop([&] {
        if (!sdl->pumpEvents()) return false;
        if (listener) listener->poll(takeRequest);
        double dt = sdl->frameSeconds();
        if (!sdl->paused()) host->world().step(dt);
        sdl->present();
        return true;
    });
    return 0;
}

// The window of --window: the screen's size, showing what the script's run draws.
std::unique_ptr<engine::SdlWindow> openScriptWindow(const Options& options, std::string& why) {
    engine::WindowOptions window;
    window.width = options.screenWidth;
    window.height = options.screenHeight;
    window.framesPerSecond = options.fps;
    window.showOnly = true;
    // The run's screen, as the host will set it; the window's drawable must be that size.
    engine::Screen::set(options.screenWidth, options.screenHeight, options.dpi);
    auto sdl = engine::SdlWindow::open(window, &why);
    if (!sdl) {
        if (why.empty()) why = "no display could be opened: try --headless";
        return nullptr;
    }
    if (sdl->drawableWidth() != options.screenWidth ||
        sdl->drawableHeight() != options.screenHeight) {
        why = "wagonwise: the window could only be given " + std::to_string(sdl->drawableWidth()) +
              "x" + std::to_string(sdl->drawableHeight()) + " pixels, not the screen's " +
              std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight) +
              " (a display of at least that size is needed, or --headless)";
        return nullptr;
    }
    return sdl;
}

}  // namespace

int stopSignal() {
    return gStopSignal;
}

int runHeadless(const Options& options, const std::string& scriptText,
                const std::string& scriptName, const HeadlessOutput& output,
                std::function<bool()> shown) {
    auto error = [&](const std::string& line) {
        if (output.error) output.error(line);
    };
    ScriptError bad;
    std::optional<Script> script = parseScript(scriptText, &bad);
    if (!script) {
        error(scriptName + ":" + std::to_string(bad.line) + ": " + bad.message);
        return 2;
    }

    // The trace listens before the host is built, so what the set-up logs is in it too.
    Trace trace(output.trace);
    std::string why;
    auto host = AppHost::create(options, &why);
    if (!host) {
        trace.stop();
        error(why);
        return 2;
    }
    // Said where the person running it sees it, not only in the trace.
    if (!host->ownsDataDir())
        error("wagonwise: " + host->dataDirProblem() +
              "; this run keeps no change to its settings");
    host->start();
    ScriptRunner runner(*host, trace);
    runner.showFramesWith(std::move(shown));
    RunOutcome outcome = runner.run(*script);
    // What the teardown does is not part of the run.
    trace.stop();
    host.reset();
    if (outcome.exitCode != 0)
        error("fail " + std::to_string(outcome.line) + ": " + outcome.reason);
    return outcome.exitCode;
}

int runMain(int argc, char** argv) {
    CommandLine cl = parseCommandLine(argc, argv);
    switch (cl.action) {
        case CommandLine::Action::Help:
            std::fputs(usage().c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(versionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Error:
            writeErrorLine("wagonwise: " + cl.error);
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    const Options& options = cl.options;
    if (!options.headless) return runWindowed(options);

    std::string text, error;
    if (!readScript(*options.script, text, error)) {
        writeErrorLine(error);
        return 2;
    }
    // Standard output is the trace and nothing else. Line-buffered: each line is out as soon as it
    // is whole, so a run that dies (a fatal signal, a kill) still leaves the trace up to its last
    // line, at the cost of one write a line, which the headless speed allows.
    engine::setLogQuiet(true);
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOLBF, sizeof buffer);
    HeadlessOutput output{writeLinesTo(stdout), writeErrorLine};
    installStopHandlers();
    // The window opens before the run starts, so that nothing it says reaches the trace.
    std::unique_ptr<engine::SdlWindow> window;
    if (options.window) {
        std::string why;
        window = openScriptWindow(options, why);
        if (!window) {
            writeErrorLine(why);
            return 2;
        }
    }
    std::function<bool()> shown;
    if (window) {
        engine::setDecodeAhead(true);
        shown = [w = window.get()] {
            if (!w->pumpEvents()) return false;
            w->present();
            return true;
        };
    }
    int code =
        runHeadless(options, text, *options.script == "-" ? "standard input" : *options.script,
                    output, std::move(shown));
    engine::setDecodeAhead(false);
    window.reset();
    // The trace is what the run is for: one that could not be written all (a full disk, a closed
    // file) is a failed run, whatever the script did.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        writeErrorLine("wagonwise: the trace could not be written to standard output");
        if (code == 0) code = 1;
    }
    if (const int sig = stopSignal()) {
        // Cleaned up: now end as the signal would have ended the process.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    return code;
}

}  // namespace app
