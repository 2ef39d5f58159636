// The settings file reader: whatever lies in the data folder as settings.json is loaded (and,
// when broken, moved aside). Writing is left out: every write syncs the disk twice, which would
// make a run of a million inputs take hours and test the file system rather than the reader.
#include "engine/platform/settings_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    static const auto folder = [] {
        auto f = fuzz::scratch() / "data";
        std::filesystem::create_directories(f);
        return f;
    }();
    std::error_code ec;
    std::filesystem::remove(folder / "settings.json.broken", ec);
    fuzz::writeFile(folder / "settings.json", data, size);
    {
        engine::SettingsStore store(folder);
        (void)store.getInt("BgVolume");
        (void)store.getString("LastCallDate");
        (void)store.getFloat("Volume");
    }
    fuzz::endRun();
    return 0;
}
