// The outside addresses the app opens (store pages, the review page, the terms and privacy pages)
// and the share message: settings in content/settings.json, never literals in code, so a build
// for another store or domain changes a file, not the app.
//
//   {"storePage":  {"android": URL, "ios": URL, "desktop": URL},
//    "reviewPage": {"android": URL, "ios": URL, "desktop": URL},
//    "termsPage": URL, "privacyPage": URL,
//    "share": {"androidLink": URL, "iosLink": URL, "picture": URL}, "note": TEXT}
// The share message's subject and words are the app's own (the parent gate writes them); only the
// two store links it carries and the picture are settings.
// Every key is optional; a missing one reads as "" (its user then opens nothing). A file that
// cannot be read, or a key of the wrong kind or unknown, is logged with the file and the key, and
// the rest still loads. Loaded once per run (each engine::World reads the file again).
// Meets: the parent gate, the rate pop-up and the push "update" action (callers); the device's
// platform name (which store applies).
#pragma once

#include <map>
#include <string>
#include <string_view>

struct OutsideAddresses {
    std::map<std::string, std::string, std::less<>> storePage;   // by platform name
    std::map<std::string, std::string, std::less<>> reviewPage;  // by platform name
    std::string termsPage;
    std::string privacyPage;
    std::string shareAndroidLink;  // the store links inside the share message
    std::string shareIosLink;
    std::string sharePicture;

    // The page for a platform ("android", "ios", "desktop"); "" when none is set.
    std::string storePageFor(std::string_view platform) const;
    std::string reviewPageFor(std::string_view platform) const;

    // Reads a settings file; problems are logged with the file and the key.
    static OutsideAddresses load(const std::string& file);
    // content/settings.json of the current content root, read once per World.
    static const OutsideAddresses& get();
};
