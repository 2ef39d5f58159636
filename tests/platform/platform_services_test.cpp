// The calendar, random numbers, the headless device and the platform services that hold them.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/calendar.h"
#include "engine/platform/headless_device.h"
#include "engine/platform/platform.h"
#include "engine/platform/random.h"

namespace engine {
namespace {

// Gives each test default platform services, an empty log history and a trace sink that appends to
// trace_. Googletest builds a new fixture object for every test, so trace_ starts empty, while the
// log, the sink and the platform are shared by the whole process and have to be put back by hand.
// Tests count log lines from zero and compare whole traces, so both rely on this clean start.
class PlatformServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogQuiet(true);
        clearLogHistory();
        // The sink captures this and copies each line, since a string_view does not own its text.
        setTraceSink([this](std::string_view line) { trace_.emplace_back(line); });
        resetPlatform();
    }
    void TearDown() override {
        resetPlatform();
        // The sink still points at this fixture, so it has to be replaced before the object is
        // destroyed.
        setTraceSink({});
        setLogQuiet(false);
    }
    std::vector<std::string> trace_;
};

// --- Calendar ---

TEST_F(PlatformServicesTest, ParseDateAcceptsRealDaysAndSaysWhatIsWrongWithOthers) {
    struct Good {
        const char* text;
        Date date;
    };
    const Good good[] = {
        {"2024-02-29", {2024, 2, 29}},  // a leap year
        {"2000-02-29", {2000, 2, 29}},  // divisible by 400
        {"0001-01-01", {1, 1, 1}},
        {"9999-12-31", {9999, 12, 31}},
    };
    for (const Good& g : good) {
        // Starting from a non-empty string shows that a successful parse clears the error and does
        // not merely leave it alone.
        std::string error = "stale";
        auto date = parseDate(g.text, &error);
        ASSERT_TRUE(date.has_value()) << g.text << ": " << error;
        EXPECT_EQ(*date, g.date) << g.text;
        EXPECT_EQ(error, "");
        // Formatting the parsed date must give back the same text, zero padding included, as in
        // 0001-01-01.
        EXPECT_EQ(formatDate(*date), g.text);
    }

    struct Bad {
        const char* text;
        const char* error;  // part of the message
    };
    // The rows run from shape to digits to ranges. "24-01-2024" has the right ten characters but
    // its dashes are in the wrong places, so it fails on form; "2024-0a-01" has the right shape
    // and fails on digits. The upper limit for a day depends on both month and year, so 1900-02-29
    // is measured against 28.
    const Bad bad[] = {
        {"", "not in the form YYYY-MM-DD"},
        {"2024-1-01", "not in the form YYYY-MM-DD"},
        {"24-01-2024", "not in the form YYYY-MM-DD"},
        {"2024/01/01", "not in the form YYYY-MM-DD"},
        {"2024-01-01 ", "not in the form YYYY-MM-DD"},
        {"2024-0a-01", "digits only"},
        {"+024-01-01", "digits only"},
        {"0000-06-01", "year 0000"},
        {"2024-00-10", "month 0 is not between 1 and 12"},
        {"2024-13-01", "month 13 is not between 1 and 12"},
        {"2024-04-00", "day 0 is not between 1 and 30"},
        {"2024-04-31", "day 31 is not between 1 and 30"},
        {"2023-02-29", "day 29 is not between 1 and 28"},  // not a leap year
        {"1900-02-29", "day 29 is not between 1 and 28"},  // divisible by 100, not by 400
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(parseDate(b.text, &error).has_value()) << b.text;
        EXPECT_NE(error.find(b.error), std::string::npos) << b.text << " gave: " << error;
        // The message must also quote the rejected text, so whoever reads it can see which input
        // was at fault.
        EXPECT_NE(error.find(jsonQuote(b.text)), std::string::npos) << error;
        EXPECT_FALSE(parseDate(b.text).has_value()) << "without an error string too";
    }
}

TEST_F(PlatformServicesTest, AFixedDateIsTodayForTheWholeRun) {
    Calendar calendar(Date{2024, 2, 29});
    EXPECT_TRUE(calendar.hasFixedDate());
    EXPECT_EQ(calendar.today(), (Date{2024, 2, 29}));
    EXPECT_EQ(calendar.todayString(), "2024-02-29");

    // Wall time on a fixed day is repeatable and falls on that day.
    const auto now = calendar.now();
    EXPECT_EQ(calendar.now(), now);
    const std::time_t t = Calendar::Clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions. The check reads the
    // time in UTC, so the fixed day must hold there whatever the machine's time zone.
    EXPECT_EQ(utc.tm_year + 1900, 2024);
    EXPECT_EQ(utc.tm_mon + 1, 2);
    EXPECT_EQ(utc.tm_mday, 29);

    // An impossible date is refused with a log line and changes nothing.
    EXPECT_FALSE(calendar.setFixedDate(Date{2023, 2, 29}));
    // Exactly one line also shows that the valid dates used so far logged nothing.
    ASSERT_EQ(logHistory().size(), 1u);
    EXPECT_NE(logHistory()[0].find("2023-02-29"), std::string::npos);
    EXPECT_EQ(calendar.todayString(), "2024-02-29");

    EXPECT_TRUE(calendar.setFixedDate(Date{2025, 1, 1}));
    EXPECT_EQ(calendar.todayString(), "2025-01-01");

    // Back on the device's date: a real date, and wall time that moves with the clock.
    calendar.clearFixedDate();
    EXPECT_FALSE(calendar.hasFixedDate());
    EXPECT_TRUE(isValidDate(calendar.today()));
    EXPECT_TRUE(parseDate(calendar.todayString()).has_value());
    // The reference time is taken first, so a calendar that follows the system clock gives the
    // same time or a later one.
    const auto before = std::chrono::system_clock::now();
    EXPECT_GE(calendar.now(), before);
}

// --- Random ---

TEST_F(PlatformServicesTest, RandomIsTheReferencePcg32AndRepeatsForTheSameSeed) {
    // The published first outputs of PCG32 for seed 42, stream 54: the generator is the same
    // on every compiler and chip, so every platform draws the same numbers.
    Random reference(42, 54);
    for (std::uint32_t expected :
         {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
        EXPECT_EQ(reference.nextU32(), expected);
    }

    // Takes 150 values, mixing the int range, the float range and value(), so a change in how much
    // any of them consumes shows up. A double holds every int and float exactly, which makes
    // comparing two lists with == exact.
    auto draws = [](Random& r) {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(r.range(0, 1000));
            out.push_back(r.range(-2.5f, 2.5f));
            out.push_back(r.value());
        }
        return out;
    };
    Random a;  // default seed 1
    Random b(1);
    EXPECT_EQ(a.seed(), 1u);
    const auto first = draws(a);
    EXPECT_EQ(draws(b), first);
    // By now a has moved 150 values along its sequence, so matching the first list proves a real
    // restart.
    a.reseed(1);
    EXPECT_EQ(draws(a), first) << "reseed restarts the sequence";
    Random c(2);
    EXPECT_NE(draws(c), first);
    // Same seed, different stream: the second argument alone must change the sequence.
    Random otherStream(1, 7);
    EXPECT_NE(draws(otherStream), first);

    // Pinned draws for the default seed: a change here changes every headless trace.
    Random pinned;
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(pinned.range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{95, 63, 44, 43, 43, 2, 9, 12}));
    EXPECT_EQ(pinned.value(), 0.800145447f);
    EXPECT_EQ(pinned.range(-10.0f, 10.0f), -5.07617331f);
}

TEST_F(PlatformServicesTest, RandomRangesStayInsideTheirBounds) {
    struct IntCase {
        int min, max;
        int lowest, highest;  // what 4000 draws must stay within
        bool allSeen;         // and all of it is drawn
    };
    // The upper bound is left out: {-3, 3} yields the six values -3 to 2. When max is equal to min
    // or below it, the result is min, so {7, 3} gives only 7. The rows at INT_MIN and INT_MAX
    // cover spans and bounds where plain int arithmetic would overflow.
    const IntCase ints[] = {
        {0, 10, 0, 9, true},
        {-3, 3, -3, 2, true},
        {0, 1, 0, 0, true},
        {5, 5, 5, 5, true},
        {7, 3, 7, 7, true},
        {-5, -9, -5, -5, true},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1, false},
        {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1, true},
    };
    // A fixed seed makes the draws repeat from run to run, so the checks on coverage and spread
    // below do not pass or fail by chance.
    Random random(99);
    for (const IntCase& c : ints) {
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.lowest) << c.min << ".." << c.max;
            ASSERT_LE(v, c.highest) << c.min << ".." << c.max;
            seen.insert(v);
        }
        if (c.allSeen) {
            // For {0, 10} this expects 9 - 0 + 1 = 10 distinct values. The full int range must
            // keep allSeen false, because this subtraction would overflow there.
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1))
                << c.min << ".." << c.max;
        } else {
            // With about 4.3 billion possible values, 4000 draws should hardly ever repeat, so
            // 3900 leaves ample room.
            EXPECT_GT(seen.size(), 3900u) << "the full range is not a handful of values";
        }
    }

    struct FloatCase {
        float min, max, lowest, highest;
    };
    // Unlike the int version, reversed float bounds still give values between the two: {5, 3} is
    // spread over 3 to 5. The upper bound itself is allowed here.
    const FloatCase floats[] = {
        {0.0f, 1.0f, 0.0f, 1.0f}, {-10.0f, 10.0f, -10.0f, 10.0f}, {2.5f, 2.5f, 2.5f, 2.5f},
        {5.0f, 3.0f, 3.0f, 5.0f}, {0.1f, 0.3f, 0.1f, 0.3f},
    };
    for (const FloatCase& c : floats) {
        // Each starts at the opposite end, so the first draw replaces both.
        float low = c.highest, high = c.lowest;
        for (int i = 0; i < 4000; ++i) {
            float v = random.range(c.min, c.max);
            ASSERT_GE(v, c.lowest) << c.min << ".." << c.max;
            ASSERT_LE(v, c.highest) << c.min << ".." << c.max;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Spread over the range, not stuck at one end.
        const float span = c.highest - c.lowest;
        // For -10 to 10 the span is 20, so some draw must be at or below -9.8 and another at or
        // above 9.8. Equal bounds give a span of 0, and the check then demands the exact value.
        EXPECT_LE(low, c.lowest + span * 0.01f) << c.min << ".." << c.max;
        EXPECT_GE(high, c.highest - span * 0.01f) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 4000; ++i) {
        float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// --- Headless device ---

TEST_F(PlatformServicesTest, HeadlessDeviceTracesWhatAPersonWouldNotice) {
    HeadlessDevice device;
    device.openURL("https://example.org/terms?a=1&b=\"2\"");
    device.share("ShareLink.", "download this app it's too good,/n playstore: x /n app store: y");
    device.vibrate();
    device.share("", "line\nbreak");
    device.openURL("");  // nothing to open: logged, no url line
    // Comparing the whole list checks order as well as content. Quotes and real line breaks come
    // out escaped, which keeps each action on one line, while the literal "/n" passes through
    // unchanged. The log line arrives through the same sink even though the log is set to quiet.
    EXPECT_EQ(
        trace_,
        (std::vector<std::string>{
            R"(url "https://example.org/terms?a=1&b=\"2\"")",
            R"(share subject="ShareLink." text="download this app it's too good,/n playstore: x /n app store: y")",
            "vibrate",
            R"(share subject="" text="line\nbreak")",
            "log \"device: asked to open an empty address; nothing opened\"",
        }));
}

TEST_F(PlatformServicesTest, HeadlessDeviceAnswersFromItsOptions) {
    HeadlessDevice plain;
    EXPECT_EQ(plain.screenSize(), (ScreenSize{1920, 1080}));
    EXPECT_EQ(plain.dpi(), 160.0f);
    EXPECT_EQ(plain.safeArea(), (SafeArea{0, 0, 1920, 1080}));
    EXPECT_EQ(plain.platformName(), "desktop");
    EXPECT_TRUE(plain.isNetworkReachable());
    EXPECT_TRUE(plain.screenSleepAllowed());
    plain.setScreenSleep(false);
    EXPECT_FALSE(plain.screenSleepAllowed());

    HeadlessDeviceOptions options;
    options.screen = {1080, 2340};
    options.dpi = 401.5f;
    options.platform = "ios";
    options.offline = true;
    options.versionCode = 42;
    options.versionName = "2.3.1";
    options.safeArea = SafeArea{0, 60, 1080, 2200};
    HeadlessDevice phone(options);
    EXPECT_EQ(phone.screenSize(), (ScreenSize{1080, 2340}));
    EXPECT_EQ(phone.dpi(), 401.5f);
    EXPECT_EQ(phone.safeArea(), (SafeArea{0, 60, 1080, 2200}));
    EXPECT_EQ(phone.platformName(), "ios");
    EXPECT_FALSE(phone.isNetworkReachable());
    phone.setOffline(false);
    EXPECT_TRUE(phone.isNetworkReachable());
    EXPECT_EQ(phone.versionCode(), 42);
    EXPECT_EQ(phone.versionName(), "2.3.1");
    // Nothing has been logged for the known platform names, which also makes the count of one
    // after the unknown name meaningful.
    EXPECT_TRUE(logHistory().empty());

    // An unknown platform name is not fatal: the device falls back to "desktop" and logs one line
    // quoting the name.
    options.platform = "windows";
    EXPECT_EQ(HeadlessDevice(options).platformName(), "desktop");
    ASSERT_EQ(logHistory().size(), 1u);
    EXPECT_NE(logHistory()[0].find("\"windows\""), std::string::npos);

    // The unique identifier follows the seed: the same run gives the same analytics user id.
    auto idFor = [](std::uint64_t seed) {
        HeadlessDeviceOptions o;
        o.seed = seed;
        return HeadlessDevice(o).uniqueIdentifier();
    };
    const std::string id = plain.uniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold.
    for (char ch : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(ch))) << id;
    EXPECT_EQ(idFor(1), id);
    EXPECT_NE(idFor(2), id);
    EXPECT_EQ(idFor(2), idFor(2));

    struct Screen {
        const char* text;
        std::optional<ScreenSize> size;
    };
    // Only two positive whole numbers joined by a lowercase x are accepted, with nothing after
    // them; "1920x1080x3" is refused rather than cut short.
    const Screen screens[] = {
        {"1920x1080", ScreenSize{1920, 1080}},
        {"1x1", ScreenSize{1, 1}},
        {"1920", std::nullopt},
        {"0x1080", std::nullopt},
        {"-5x10", std::nullopt},
        {"1920x", std::nullopt},
        {"1920X1080", std::nullopt},
        {"19a0x1080", std::nullopt},
        {"1920x1080x3", std::nullopt},
    };
    for (const Screen& s : screens) {
        std::string error;
        EXPECT_EQ(parseScreenSize(s.text, &error), s.size) << s.text;
        // The error must be empty exactly when a size came back, so callers can rely on either
        // signal.
        EXPECT_EQ(error.empty(), s.size.has_value()) << s.text << ": " << error;
    }
}

// --- Platform services ---

TEST_F(PlatformServicesTest, PlatformStartsWithInMemoryDefaultsAndInstallsReplaceThem) {
    Platform& defaults = platform();
    EXPECT_TRUE(defaults.settings().inMemoryOnly());
    EXPECT_FALSE(defaults.calendar().hasFixedDate());
    EXPECT_EQ(defaults.random().seed(), 1u);
    EXPECT_EQ(defaults.device().platformName(), "desktop");
    EXPECT_EQ(&platform(), &defaults) << "the same services until something is installed";
    // Leaves a mark in the default store, so the hasKey check after the install can tell a fresh
    // store from this one.
    defaults.settings().setInt("BgVolume", 1);

    // A partial install: what is given is used, the rest gets fresh defaults.
    PlatformServices services;
    services.calendar = std::make_unique<Calendar>(Date{2024, 5, 1});
    services.random = std::make_unique<Random>(7);
    HeadlessDeviceOptions options;
    options.platform = "android";
    services.device = std::make_unique<HeadlessDevice>(options);
    installPlatform(std::move(services));
    EXPECT_EQ(platform().calendar().todayString(), "2024-05-01");
    EXPECT_EQ(platform().random().seed(), 7u);
    EXPECT_EQ(platform().device().platformName(), "android");
    EXPECT_TRUE(platform().settings().inMemoryOnly());
    EXPECT_FALSE(platform().settings().hasKey("BgVolume")) << "a fresh store, not the old one";

    // Drops whatever was traced so far, so the comparison sees only what the installed device
    // writes.
    trace_.clear();
    platform().device().vibrate();
    EXPECT_EQ(trace_, std::vector<std::string>{"vibrate"});

    // The reset must undo the install: the fixed date goes and the seed returns from 7 to 1.
    resetPlatform();
    EXPECT_FALSE(platform().calendar().hasFixedDate());
    EXPECT_EQ(platform().random().seed(), 1u);
}

}  // namespace
}  // namespace engine
