// The outside addresses: our content's file, and a broken one.
#include "services/outside_addresses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_host.h"
#include "engine/core/log.h"

namespace {

// Matches a substring anywhere in any kept log line, so tests clear the history first or an older
// line could satisfy the check.
bool logged(std::string_view part) {
    for (const auto& l : engine::logHistory())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST(OutsideAddressesTest, OurContentSetsEveryAddressOnOurOwnDomain) {
    engine::clearLogHistory();
    auto a = OutsideAddresses::load((app::AppHost::defaultContentDir() / "settings.json").string());
    // The streamed front() is evaluated only when the check fails, so an empty history is never
    // read.
    EXPECT_TRUE(engine::logHistory().empty()) << engine::logHistory().front();
    for (const char* p : {"android", "ios"}) {
        // rfind with start 0 can match only at the very beginning, so 0 means "starts with"; an
        // empty address gives npos and fails.
        EXPECT_EQ(a.storePageFor(p).rfind("https://wagonwise.example/", 0), 0u) << p;
        EXPECT_EQ(a.reviewPageFor(p).rfind("https://wagonwise.example/", 0), 0u) << p;
    }
    for (const std::string* s :
         {&a.termsPage, &a.privacyPage, &a.shareAndroidLink, &a.shareIosLink, &a.sharePicture})
        EXPECT_EQ(s->rfind("https://wagonwise.example/", 0), 0u) << *s;
    EXPECT_EQ(a.storePageFor("windows"), "");
}

TEST(OutsideAddressesTest, MistakesAreLoggedWithTheKeyAndTheRestLoads) {
    auto file = std::filesystem::temp_directory_path() / "wagon-addresses-test.json";
    {
        std::ofstream f(file);
        // Mixes good values with a wrong type (ios, termsPage) and unknown keys at both levels, so
        // one load shows that each mistake stays local.
        f << R"({"storePage": {"android": "https://a", "ios": 3, "web": "x"}, "termsPage": ["no"],
                 "privacyPage": "https://p", "share": {"iosLink": "S", "colour": "red"}, "extra": 1})";
    }
    engine::clearLogHistory();
    auto a = OutsideAddresses::load(file.string());
    EXPECT_EQ(a.storePageFor("android"), "https://a");
    EXPECT_EQ(a.storePageFor("ios"), "");
    EXPECT_EQ(a.privacyPage, "https://p");
    EXPECT_EQ(a.termsPage, "");
    EXPECT_EQ(a.shareIosLink, "S");
    for (const char* part :
         {"storePage.ios", "storePage.web", "termsPage", "share.colour", "'extra'"})
        EXPECT_TRUE(logged(part)) << part;

    {
        // Reopening truncates the file, and the inner block closes the stream so the text is on
        // disk before load reads it.
        std::ofstream f(file);
        f << "{ nope";
    }
    engine::clearLogHistory();
    a = OutsideAddresses::load(file.string());
    EXPECT_TRUE(logged("not valid JSON"));
    // The address read from the first file must not survive into the result for the unparsable
    // one.
    EXPECT_EQ(a.privacyPage, "");
    std::filesystem::remove(file);
}

}  // namespace
