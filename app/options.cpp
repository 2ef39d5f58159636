/*
 * Turns the command line into a CommandLine: the options of a run and what to do with them, or a
 * sentence saying why they are refused. Parser walks the arguments once, storing values as it
 * goes, and then checks the rules that span several options, such as a script without a mode to
 * run it in. The data and content folders are only named here; AppHost::create checks them later.
 * The host also calls resolveSeed before it uses the seed, because parsing merely notes that a
 * fresh one is wanted.
 */
#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <random>

#include "app/launch_options.h"
#include "engine/platform/device.h"
#include "engine/platform/headless_device.h"

#ifndef WAGON_VERSION
// app_host.cpp has the same fallback for the version its device reports, so the two values must
// stay equal.
#define WAGON_VERSION "0.0.0"
#endif

namespace app {
namespace {

// The largest screen side we draw: a screenshot of it is already a quarter of a gigabyte.
constexpr int kMaxScreenSide = 8192;
// Inclusive, so --dpi 10000 passes. Keep it a whole number: the error message prints it through a
// cast to int, which would drop a fraction.
constexpr float kMaxDpi = 10000;

// Accepts only digits that fill the whole text: "60" gives 60, "60x" fails because from_chars
// stops before the end, and a number too large for Int fails through ec. After a failure `out` may
// already hold the leading digits, so callers must go by the return value.
template <class Int>
bool parseInteger(const std::string& text, Int& out) {
    // from_chars would read a minus sign into a signed Int, so the sign is refused before it gets
    // there.
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Unlike parseInteger this lets a minus sign through, so the caller has to check the range.
// Exponents are read too: "1e2" gives 100.
bool parseNumber(const std::string& text, float& out) {
    if (text.empty() || text[0] == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan" as floats; isfinite turns those away.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Holds the state of one parse. The flags start false and are only ever set, so a second command
// line needs a new Parser.
struct Parser {
    CommandLine result;
    bool help = false;
    bool version = false;
    bool bareLink = false;
    // Kept apart from options.headless, which run() also sets for --window; without it, --window
    // alone could not be told from --window with --headless.
    bool headlessGiven = false;

    // SCHEME:REST, the scheme a letter and then letters, digits, "+", "-" or ".".
    static bool looksLikeAddress(const std::string& arg) {
        const size_t colon = arg.find(':');
        // Both sides of the colon must have text, so ":home" and "app:" are refused while
        // "app:home" goes on to the character checks.
        if (colon == std::string::npos || colon == 0 || colon + 1 == arg.size()) return false;
        if (!std::isalpha(static_cast<unsigned char>(arg[0]))) return false;
        for (size_t i = 1; i < colon; ++i) {
            // The ctype functions are undefined for negative values, which a plain char can hold
            // for non-ASCII bytes, hence the cast.
            const unsigned char c = static_cast<unsigned char>(arg[i]);
            if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
        }
        return true;
    }

    // The first error wins and later ones are dropped. Parsing goes on after it, so that a later
    // --help or --version is still seen.
    void error(std::string why) {
        if (result.error.empty()) result.error = std::move(why);
    }

    // One option with its value; a refused value sets the error.
    void apply(const std::string& name, const std::string& value) {
        Options& o = result.options;
        if (name == "--script") {
            if (value.empty()) return error("--script needs a file name, or - for standard input");
            o.script = value;
        } else if (name == "--data-dir") {
            if (value.empty()) return error("--data-dir needs a folder");
            o.dataDir = std::filesystem::path(value);
        } else if (name == "--seed") {
            // The seed itself is left alone here; resolveSeed draws it later. With repeated
            // options the last one counts: "--seed 5 --seed random" ends as Fresh, the other way
            // round as Given with 5.
            if (value == "random") {
                o.seedChoice = Options::SeedChoice::Fresh;
                return;
            }
            if (!parseInteger(value, o.seed))
                return error(
                    "--seed needs a whole number from 0 to 18446744073709551615, or random, not "
                    "\"" +
                    value + "\"");
            o.seedChoice = Options::SeedChoice::Given;
        } else if (name == "--fps") {
            int fps = 0;
            // Zero must be refused because AppHost::frameSeconds divides by this number.
            if (!parseInteger(value, fps) || fps < 1 || fps > kMaxFps)
                return error("--fps needs a whole number from 1 to " + std::to_string(kMaxFps) +
                             ", not \"" + value + "\"");
            o.fps = fps;
        } else if (name == "--screen") {
            std::string why;
            auto size = engine::parseScreenSize(value, &why);
            if (!size)
                return error("--screen needs WIDTHxHEIGHT in pixels, e.g. 1920x1080: " + why);
            // The limit holds for each side by itself: 8192x8192 passes, 8193x100 does not.
            if (size->width > kMaxScreenSide || size->height > kMaxScreenSide)
                return error("--screen " + value + " is too large (at most " +
                             std::to_string(kMaxScreenSide) + " pixels a side)");
            o.screenWidth = size->width;
            o.screenHeight = size->height;
            o.screenGiven = true;
        } else if (name == "--dpi") {
            // Parsed into a local, so a refused value leaves the option's dpi as it was.
            float dpi = 0;
            if (!parseNumber(value, dpi) || dpi <= 0)
                return error("--dpi needs a positive number of dots per inch, not \"" + value +
                             "\"");
            if (dpi > kMaxDpi)
                return error("--dpi " + value + " is too large (at most " +
                             std::to_string(static_cast<int>(kMaxDpi)) + " dots per inch)");
            o.dpi = dpi;
        } else if (name == "--platform") {
            if (!engine::isKnownPlatformName(value))
                return error("--platform is desktop, android or ios, not \"" + value + "\"");
            o.platform = value;
        } else if (name == "--today") {
            std::string why;
            auto date = engine::parseDate(value, &why);
            if (!date) return error("--today needs a date YYYY-MM-DD: " + why);
            o.today = *date;
        } else if (name == "--link") {
            if (value.empty()) return error("--link needs an address");
            o.link = value;
        } else if (name == "--push") {
            std::string why;
            // Parsed only to refuse bad data early. The text is what gets stored, and
            // AppHost::create parses it again to fill the launch options.
            if (!parsePushData(value, &why))
                return error("--push needs a JSON object of texts: " + why);
            o.pushJson = value;
        } else if (name == "--content") {
            if (value.empty()) return error("--content needs a folder");
            o.contentDir = std::filesystem::path(value);
        }
    }

    // Returns false for a name it does not know and changes nothing, which lets run() try the
    // remaining readings of the argument.
    bool flag(const std::string& name) {
        Options& o = result.options;
        if (name == "--headless")
            headlessGiven = true;
        else if (name == "--window")
            o.window = true;
        else if (name == "--offline")
            o.offline = true;
        else if (name == "--fullscreen")
            o.fullscreen = true;
        else if (name == "--show-frame-time")
            o.showFrameTime = true;
        else if (name == "--help" || name == "-h")
            help = true;
        else if (name == "--version")
            version = true;
        else
            return false;
        return true;
    }

    // This table decides which names reach apply(), so the two must list the same options: a name
    // only here would be accepted without effect, and a branch only in apply() would not be
    // reached.
    static bool takesValue(const std::string& name) {
        static const char* const kWithValue[] = {"--script", "--data-dir", "--seed",     "--fps",
                                                 "--screen", "--dpi",      "--platform", "--today",
                                                 "--link",   "--push",     "--content"};
        for (const char* n : kWithValue)
            if (name == n) return true;
        return false;
    }

    void run(const std::vector<std::string>& args) {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];
            std::string name = arg;
            std::optional<std::string> inlineValue;
            if (arg.rfind("--", 0) == 0) {
                // Splits at the first "=" only, so "--link=app:x?a=b" gives the value "app:x?a=b".
                // "--data-dir=" gives a present but empty value, which apply() refuses.
                if (auto eq = arg.find('='); eq != std::string::npos) {
                    name = arg.substr(0, eq);
                    inlineValue = arg.substr(eq + 1);
                }
            }
            if (takesValue(name)) {
                if (inlineValue) {
                    apply(name, *inlineValue);
                } else if (i + 1 < args.size()) {
                    // The next argument is taken as the value even when it starts with a dash,
                    // which is how "--script -" works. Advancing i keeps it from being read again
                    // as an option.
                    apply(name, args[++i]);
                } else {
                    error(name + " needs a value");
                }
            } else if (!inlineValue && flag(name)) {
                // done
            } else if (inlineValue &&
                       (name == "--headless" || name == "--window" || name == "--offline" ||
                        name == "--fullscreen" || name == "--show-frame-time" || name == "--help" ||
                        name == "--version")) {
                // Reached by a known flag written with "=", such as "--offline=1". An unknown name
                // with "=" falls through to the next branch instead.
                error(name + " takes no value");
            } else if (arg.rfind("-", 0) == 0 && arg != "-") {
                error("unknown option " + arg + " (wagonwise --help lists the options)");
            } else if (looksLikeAddress(arg) && !bareLink) {
                // The desktop opens the app with the link it was asked to open as its one argument.
                bareLink = true;
                // Shares its field with --link, so whichever comes later on the command line wins.
                // A second bare address is reported as unexpected.
                result.options.link = arg;
            } else {
                error("unexpected argument \"" + arg + "\" (wagonwise --help lists the options)");
            }
        }
        Options& o = result.options;
        // The combination checks are skipped once an error is set, so the message about the
        // argument itself is the one kept.
        if (result.error.empty() && o.window && headlessGiven)
            error("--window shows a script's run in a window: it does not go with --headless");
        else if (result.error.empty() && o.window && !o.script)
            error(
                "--window needs --script FILE (or --script - to read the script from standard "
                "input)");
        // A --window run counts as headless from here on: AppHost then gives it the headless
        // device and, without --data-dir, a temporary data folder.
        o.headless = headlessGiven || o.window;
        // The error is tested again because the --window checks may just have set it; --window
        // without a script thus keeps its own message rather than the headless one.
        if (result.error.empty()) {
            if (o.headless && !o.script)
                error(
                    "headless needs --script FILE (or --script - to read the script from standard "
                    "input)");
            else if (!o.headless && o.script)
                error("--script runs only with --headless or --window");
        }
        // Help beats version, and both beat an error: "--bogus --help" shows the help. With none
        // of them, the action keeps its initial value.
        if (help)
            result.action = CommandLine::Action::Help;
        else if (version)
            result.action = CommandLine::Action::Version;
        else if (!result.error.empty())
            result.action = CommandLine::Action::Error;
        // Drops an error that help or version has overruled, so a non-empty error goes only with
        // Action::Error.
        if (result.action != CommandLine::Action::Error) result.error.clear();
    }
};

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    Parser p;
    p.run(args);
    // The explicit move is needed because a member of a local object is not moved on return by
    // itself.
    return std::move(p.result);
}

// Starts at 1 to skip the program's name; an argc of 0 simply gives an empty list.
CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

// The text is written by hand, not built from the parser's tables, so a new option, a changed
// default or a new exit code has to be entered here as well.
std::string usage() {
    return "usage: wagonwise [--headless | --window] [--script FILE|-] [--data-dir DIR] [--seed "
           "N]\n"
           "                 [--fps N]"
           " [--screen WxH] [--dpi N] [--platform desktop|android|ios] [--today YYYY-MM-DD]\n"
           "                 [--offline] [--link URL] [--push JSON] [--content DIR] "
           "[--fullscreen]\n"
           "                 [--show-frame-time] [--help] [--version] [URL]\n"
           "\n"
           "With no options the app opens a window. Headless, it runs an automation script on a\n"
           "simulated clock and prints the trace of what the app does to standard output.\n"
           "\n"
           "  --headless          no window, no sound device, simulated clock; needs --script\n"
           "  --window            the same run as --headless, trace and all, also shown in a "
           "window\n"
           "                      of the screen's size, a frame at a time at --fps; needs "
           "--script\n"
           "  --script FILE|-     the automation script to run (- reads standard input)\n"
           "  --data-dir DIR      where the settings and the event log live (headless default: a\n"
           "                      fresh temporary folder for this run)\n"
           "  --seed N|random     the seed of every random draw (headless default 1; random draws\n"
           "                      a fresh one and logs it; the window draws a fresh one unless\n"
           "                      --seed is given)\n"
           "  --fps N             frames per simulated second (default 60)\n"
           "  --screen WxH        the screen size in pixels (default 1920x1080)\n"
           "  --dpi N             the screen's dots per inch (default 160)\n"
           "  --platform NAME     desktop, android or ios: which store addresses apply (default "
           "desktop)\n"
           "  --today YYYY-MM-DD  the date the app sees (default: today)\n"
           "  --offline           the device has no network\n"
           "  --link URL          the app was launched by this deep link\n"
           "  --push JSON         the first push message of the run, with this data map\n"
           "  --content DIR       the content folder (default: content/ of the source tree)\n"
           "  --fullscreen        open the window full screen\n"
           "  --show-frame-time   show the frame time and rate in a corner\n"
           "  URL                 a deep link as the one plain argument (what the desktop passes\n"
           "                      when it opens one of the app's links): the same as --link URL\n"
           "  --help              this text\n"
           "  --version           the app's version\n"
           "\n"
           "Exit codes: 0 the script ran to its end; 1 an expect or until failed (\"fail LINE: "
           "REASON\"\n"
           "on standard error); 2 a bad command line or script, or no display for the window.\n"
           "\n"
           "Script commands (one a line): wait S, frames N, until COND [timeout S], expect COND,\n"
           "tap SEL, press SEL, release, drag SEL to SEL [frames N], swipe SEL by DX DY [frames "
           "N],\n"
           "trace SEL along X Y X Y ... [frames N] (the finger down at the first point, through\n"
           "the others over N frames, default 40, then up; X and Y from 0 to 1 across SEL's\n"
           "rectangle, X from its left edge, Y from its top edge), key NAME, link URL, push JSON,\n"
           "screenshot FILE, print tree [SEL], print text SEL.\n";
}

// Draws for Fresh in any mode, and for Default only when not headless; a --window run counts as
// headless and keeps its seed. Returns whether it drew.
bool resolveSeed(Options& options, std::uint64_t (*entropy)()) {
    const bool fresh = options.seedChoice == Options::SeedChoice::Fresh ||
                       (options.seedChoice == Options::SeedChoice::Default && !options.headless);
    if (!fresh) return false;
    options.seed = entropy();
    // Marking the seed as Given makes a second call leave it alone. It also erases the Fresh
    // choice, which is why AppHost::create looks at the options it was passed when deciding
    // whether to log the seed.
    options.seedChoice = Options::SeedChoice::Given;
    return true;
}

std::uint64_t systemEntropy() {
    std::random_device device;
    // Two 32-bit draws fill the high and low halves: 1 and 2 would give 4294967298. The cast must
    // come before the shift, since shifting a 32-bit value by 32 is undefined.
    return (std::uint64_t(device()) << 32) ^ std::uint64_t(device());
}

std::string versionText() {
    return std::string("wagonwise ") + WAGON_VERSION + "\n";
}

}  // namespace app
