// What the harnesses share: a quiet log that does not grow from run to run, and a scratch folder of
// this process for the readers that take a file.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

inline void quietLog() {
    static bool done = [] {
        engine::setLogQuiet(true);
        return true;
    }();
    (void)done;
}

// Called at the end of every run, so that memory stays flat over millions of runs.
inline void endRun() {
    engine::clearLogHistory();
}

inline const std::filesystem::path& scratch() {
    static std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wagon-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        // Removed when the fuzzer ends normally, so runs do not pile folders up. The path is kept
        // where no destructor reaches it: the handler runs after this static has been destroyed.
        static const std::string* const kept = new std::string(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*kept, ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& file, const std::uint8_t* data,
                      std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
