// The automation script parser and its selectors.
#include "app/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string_view input = fuzz::text(data, size);
    app::ScriptError error;
    auto script = app::parseScript(input, &error);
    // A refusal without a message counts as a failure.
    if (!script && error.message.empty()) __builtin_trap();
    // The selector is the first line, or the whole input when no newline is found.
    std::string why;
    (void)app::parseSelector(input.substr(0, input.find('\n')), &why);
    fuzz::endRun();
    return 0;
}
