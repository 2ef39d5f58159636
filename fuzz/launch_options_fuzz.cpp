// The command line, one argument a line: --link and --push carry outside text into the run.
#include <vector>

#include "app/launch_options.h"
#include "app/options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::vector<std::string> args;
    std::string_view rest = fuzz::text(data, size);
    while (!rest.empty()) {
        std::size_t nl = rest.find('\n');
        args.emplace_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    app::CommandLine cl = app::parseCommandLine(args);
    if (cl.action == app::CommandLine::Action::Error && cl.error.empty()) __builtin_trap();
    if (cl.action == app::CommandLine::Action::Run && cl.options.pushJson)
        (void)app::parsePushData(*cl.options.pushJson);
    fuzz::endRun();
    return 0;
}
