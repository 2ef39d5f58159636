// The data map of a push message, as the launch option and the script's `push` hand it over.
#include "app/launch_options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string error;
    auto map = app::parsePushData(fuzz::text(data, size), &error);
    if (!map && error.empty()) __builtin_trap();  // a refusal always says why
    fuzz::endRun();
    return 0;
}
