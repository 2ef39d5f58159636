// The settings file reader: the store loads whatever lies in its folder, then writes it back.
#include "engine/platform/settings_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const auto folder = fuzz::scratch() / "data";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "settings.json.broken");
    fuzz::writeFile(folder / "settings.json", data, size);
    {
        engine::SettingsStore store(folder);
        store.setInt("fuzz", 1);
        engine::SettingsStore again(folder);
        if (again.getInt("fuzz") != 1) __builtin_trap();  // what was written reads back
    }
    fuzz::endRun();
    return 0;
}
