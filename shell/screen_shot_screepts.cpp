/*
 * Saves a picture of the screen when the S key goes down. Each press cleans the configured folder
 * and prefix, builds a time-stamped name under the platform's data folder, and hands that path to
 * the renderer. The cleaned texts are written back to the component's fields, so the log message
 * shows the folder really used. An empty path from NextFile means there is no data folder, and
 * nothing is saved.
 */
#include "shell/screen_shot_screepts.h"

#include <cstdio>
#include <ctime>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/screenshot.h"
#include "engine/ui/input.h"

ENGINE_REGISTER_COMPONENT(screenShotScreepts);

namespace {

// Takes an unsigned char so that UTF-8 bytes from 0x80 up pass; as negative signed values they
// would count as control characters.
bool invalidInName(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
           c == '"' || c == '<' || c == '>' || c == '|';
}

}  // namespace

std::string screenShotScreepts::CleanFolder(const std::string& folder) {
    const size_t first = folder.find_first_not_of('/');
    if (first == std::string::npos) return "_";
    // Trims slashes at both ends: "/a/b/" has first 1 and last 3, so three characters remain,
    // "a/b".
    std::string out = folder.substr(first, folder.find_last_not_of('/') - first + 1);
    // Within the data folder only: no climbing out with "..", no characters a path cannot hold.
    for (char& c : out)
        if (c != '/' && invalidInName(static_cast<unsigned char>(c))) c = '_';
    std::string cleaned;
    size_t start = 0;
    // Rebuilds the path part by part, dropping empty parts: "a//../b" becomes "a/_/b". The last
    // part sets end to the size, so start moves past it and the loop ends.
    while (start <= out.size()) {
        size_t end = out.find('/', start);
        if (end == std::string::npos) end = out.size();
        std::string part = out.substr(start, end - start);
        if (part == ".." || part == ".") part = "_";
        if (!part.empty()) cleaned += (cleaned.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return cleaned.empty() ? "_" : cleaned;
}

// Unlike CleanFolder, this replaces slashes too, so a prefix "a/b" becomes "a_b" and cannot add a
// folder level.
std::string screenShotScreepts::CleanFileName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (invalidInName(static_cast<unsigned char>(c))) c = '_';
    return out;
}

std::filesystem::path screenShotScreepts::NextFile() {
    folder = CleanFolder(folder);
    filenamePrefix = CleanFileName(filenamePrefix);
    const std::filesystem::path data = engine::platform().dataFolder();
    // Tested before any joining, since an empty base would make the result relative to the working
    // directory.
    if (data.empty()) return {};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const engine::Date day = engine::platform().calendar().today();
    char stamp[32];
    // Two digits per part, year first, so names with the same prefix sort by time within a
    // century. The day comes from the platform calendar, the time from the system clock.
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d_%02d%02d%02d", day.year % 100, day.month,
                  day.day, local.tm_hour, local.tm_min, local.tm_sec);
    // The first choice has no counter; if it is taken, the names tried next end in "_2", then
    // "_3", until one is free.
    std::filesystem::path file = data / folder / (filenamePrefix + "_" + stamp + ".png");
    // Two in the same second do not overwrite each other.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = data / folder / (filenamePrefix + "_" + stamp + "_" + std::to_string(n) + ".png");
    return file;
}

void screenShotScreepts::update() {
    if (!engine::Input::getKeyDown(engine::Key::S)) return;
    // Has to run before the log line below reads folder, because this call cleans it.
    const std::filesystem::path file = NextFile();
    if (file.empty()) {
        engine::logLine("screenShotScreepts: no data folder; no screenshot saved");
        return;
    }
    // The name carries the time of day, so it stays out of the log (and a run's trace).
    if (engine::render::saveScreenshot(file.string()))
        engine::logLine("screenShotScreepts: a screenshot was saved in the data folder's " +
                        folder);
}
