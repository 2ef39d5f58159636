/*
 * Reads the app's outside links from a JSON settings file into an OutsideAddresses and answers
 * lookups by platform name. Loading is tolerant: a faulty entry is logged and left empty while its
 * neighbours are still stored. The result of the first get() is kept in a service of the current
 * engine::World, so later calls return the same object without touching the file.
 */
#include "services/outside_addresses.h"

#include <nlohmann/json.hpp>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"

namespace {

using Json = nlohmann::json;

// Leaves `out` untouched when the key is absent or not a string, so the field keeps its empty
// default. `where` only prefixes the logged key: "share." with "picture" is reported as
// share.picture.
void readText(const Json& j, const char* key, std::string& out, const std::string& file,
              const std::string& where) {
    if (!j.contains(key)) return;
    if (j[key].is_string())
        out = j[key].get<std::string>();
    else
        engine::logLine(file + ": " + where + key + " must be a text");
}

// Judges entries one by one: {"android": "x", "ios": 5} stores android and logs ios. Platform
// names must match exactly, in lower case.
void readPerPlatform(const Json& j, const char* key,
                     std::map<std::string, std::string, std::less<>>& out,
                     const std::string& file) {
    if (!j.contains(key)) return;
    const Json& m = j[key];
    if (!m.is_object()) {
        engine::logLine(file + ": " + key + " must map platform names to addresses");
        return;
    }
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (it.key() != "android" && it.key() != "ios" && it.key() != "desktop")
            engine::logLine(file + ": " + key + "." + it.key() +
                            " is not a platform (android, ios, desktop)");
        else if (!it->is_string())
            engine::logLine(file + ": " + key + "." + it.key() + " must be a text");
        else
            out[it.key()] = it->get<std::string>();
    }
}

// The maps' std::less<> comparator lets find() take the string_view without building a std::string
// first.
std::string lookup(const std::map<std::string, std::string, std::less<>>& m,
                   std::string_view platform) {
    auto it = m.find(platform);
    return it == m.end() ? std::string() : it->second;
}

// `done` is separate from the addresses because an empty result is also valid: after an unreadable
// file it is set too, so the failure is logged once and not retried.
struct Loaded {
    bool done = false;
    OutsideAddresses addresses;
};

}  // namespace

std::string OutsideAddresses::storePageFor(std::string_view platform) const {
    return lookup(storePage, platform);
}
std::string OutsideAddresses::reviewPageFor(std::string_view platform) const {
    return lookup(reviewPage, platform);
}

OutsideAddresses OutsideAddresses::load(const std::string& file) {
    OutsideAddresses a;
    Json j;
    std::string why;
    switch (engine::assets::readJsonFile(file, j, &why)) {
        case engine::assets::JsonFile::Missing:
            engine::logLine(file + ": cannot be read; no outside address is set");
            return a;
        case engine::assets::JsonFile::Invalid:
            engine::logLine(file + ": not valid JSON (" + why + "); no outside address is set");
            return a;
        case engine::assets::JsonFile::Ok:
            break;
    }
    // Must come before the key loop: it.key() throws when the JSON value iterated is not an
    // object.
    if (!j.is_object()) {
        engine::logLine(file + ": must be one JSON object");
        return a;
    }
    // Unknown keys are only reported. "note" is accepted here but never read, which leaves room
    // for a remark in the file.
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"storePage",   "reviewPage", "termsPage",
                                      "privacyPage", "share",      "note"};
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) engine::logLine(file + ": unknown key '" + it.key() + "'");
    }
    readPerPlatform(j, "storePage", a.storePage, file);
    readPerPlatform(j, "reviewPage", a.reviewPage, file);
    readText(j, "termsPage", a.termsPage, file, "");
    readText(j, "privacyPage", a.privacyPage, file, "");
    if (j.contains("share")) {
        const Json& s = j["share"];
        if (!s.is_object()) {
            engine::logLine(file + ": share must be an object of androidLink, iosLink and picture");
        } else {
            for (auto it = s.begin(); it != s.end(); ++it)
                if (it.key() != "androidLink" && it.key() != "iosLink" && it.key() != "picture")
                    engine::logLine(file + ": unknown key 'share." + it.key() + "'");
            readText(s, "androidLink", a.shareAndroidLink, file, "share.");
            readText(s, "iosLink", a.shareIosLink, file, "share.");
            readText(s, "picture", a.sharePicture, file, "share.");
        }
    }
    return a;
}

const OutsideAddresses& OutsideAddresses::get() {
    auto& holder = engine::world().service<Loaded>("app.outside_addresses");
    if (!holder.done) {
        // `done` is set after load() returns, so a load that throws is tried again at the next
        // call.
        holder.addresses = load(engine::contentPath("settings.json"));
        holder.done = true;
    }
    return holder.addresses;
}
