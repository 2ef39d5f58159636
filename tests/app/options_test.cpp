// The command line: what each good line sets, and that every bad one is refused with a reason.
#include "app/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/launch_options.h"

using app::CommandLine;
using app::parseCommandLine;
using Action = CommandLine::Action;

namespace {

// Each row pairs the arguments, without the program's name, with a function that looks at the
// parsed options. A row checks just the fields it is about, so a new option needs a line in the
// first row for its default and one in a row that sets it.
TEST(CommandLineTest, GoodLinesSetTheirOptions) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(const app::Options&)> check;
    };
    const Case cases[] = {
        {{},
         [](const app::Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.script);
             EXPECT_FALSE(o.dataDir);
             // This is the seed as parsed. A window run gets another one later from
             // app::resolveSeed, which the last test covers.
             EXPECT_EQ(o.seed, 1u);
             EXPECT_EQ(o.fps, 60);
             EXPECT_EQ(o.screenWidth, 1920);
             EXPECT_EQ(o.screenHeight, 1080);
             // Tells a size that was asked for from the default one, which the two numbers alone
             // could not do if someone typed 1920x1080.
             EXPECT_FALSE(o.screenGiven);
             EXPECT_FLOAT_EQ(o.dpi, 160);
             EXPECT_EQ(o.platform, "desktop");
             EXPECT_FALSE(o.today);
             EXPECT_FALSE(o.offline);
             EXPECT_FALSE(o.link);
             EXPECT_FALSE(o.pushJson);
             EXPECT_FALSE(o.contentDir);
             EXPECT_FALSE(o.fullscreen);
         }},
        {{"--headless",
          "--script",
          "run.wws",
          "--data-dir",
          "/tmp/d",
          "--seed",
          "18446744073709551615",
          "--fps",
          "30",
          "--screen",
          "1280x720",
          "--dpi",
          "326.5",
          "--platform",
          "ios",
          "--today",
          "2024-02-29",
          "--offline",
          "--link",
          "https://example.org/open?3:Apple",
          "--push",
          R"({"category":"words","content":"apple"})",
          "--content",
          "/c"},
         [](const app::Options& o) {
             EXPECT_TRUE(o.headless);
             // The optional values are dereferenced without a check first, so a row may read only
             // those its own arguments set.
             EXPECT_EQ(*o.script, "run.wws");
             EXPECT_EQ(*o.dataDir, "/tmp/d");
             // The largest 64-bit value, 2^64 - 1, must arrive exact; one more, ending in 616, is
             // among the refused lines below.
             EXPECT_EQ(o.seed, 18446744073709551615ull);
             EXPECT_EQ(o.fps, 30);
             EXPECT_EQ(o.screenWidth, 1280);
             EXPECT_EQ(o.screenHeight, 720);
             EXPECT_TRUE(o.screenGiven);
             EXPECT_FLOAT_EQ(o.dpi, 326.5f);
             EXPECT_EQ(o.platform, "ios");
             // 2024 is a leap year, so 29 February is a real date here, while 2023-02-29 is
             // refused below. The extra parentheses keep the commas inside the braces from
             // splitting the macro's arguments.
             EXPECT_EQ(*o.today, (engine::Date{2024, 2, 29}));
             EXPECT_TRUE(o.offline);
             EXPECT_EQ(*o.link, "https://example.org/open?3:Apple");
             // The option keeps the JSON text as typed, although text that is not an object of
             // texts is already refused on the command line.
             EXPECT_EQ(*o.pushJson, R"({"category":"words","content":"apple"})");
             EXPECT_EQ(*o.contentDir, "/c");
         }},
        // "-" is standard input; values may follow "="; the last of a repeated option wins.
        {{"--headless", "--script=-", "--seed=5", "--seed", "9", "--platform=android"},
         [](const app::Options& o) {
             EXPECT_EQ(*o.script, "-");
             EXPECT_EQ(o.seed, 9u);
             EXPECT_EQ(o.platform, "android");
         }},
        {{"--headless", "--script=-", "--seed", "random"},
         [](const app::Options& o) { EXPECT_EQ(o.seedChoice, app::Options::SeedChoice::Fresh); }},
        // A script shown in a window is a headless run as far as the app can tell.
        {{"--window", "--script", "demo.wws"},
         [](const app::Options& o) {
             EXPECT_TRUE(o.window);
             // Set by --window with --script alone: typing --headless as well is refused in the
             // next test.
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(*o.script, "demo.wws");
         }},
        {{"--headless", "--script", "a.wws"},
         [](const app::Options& o) { EXPECT_FALSE(o.window); }},
        {{"--fullscreen", "--fps", "1000"},
         [](const app::Options& o) {
             EXPECT_TRUE(o.fullscreen);
             // 1000 is the top of the accepted range; 1001 is refused below.
             EXPECT_EQ(o.fps, 1000);
         }},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        CommandLine cl = parseCommandLine(c.args);
        // Must stop here, since the row's check would otherwise dereference options that a refused
        // line may not have set. It ends the whole test, so later rows do not run after such a
        // failure.
        ASSERT_EQ(cl.action, Action::Run) << cl.error;
        EXPECT_TRUE(cl.error.empty());
        c.check(cl.options);
    }
}

TEST(CommandLineTest, BadLinesAreRefusedWithAReasonThatNamesTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;  // a part of the error
    };
    // Several rows sit just outside a limit: frame rates 0 and 1001 around the range 1 to 1000,
    // and a seed of 2^64. Others catch what a loose number parser lets through: "-1" can wrap to a
    // huge unsigned value, "1.5" can be read as 1, and "nan" passes a plain "is it <= 0" test
    // because every ordered comparison with it is false.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"run.wws"}, "unexpected argument \"run.wws\""},
        {{"--headless"}, "headless needs --script"},
        {{"--script", "a.wws"}, "--script runs only with --headless"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless", "--script", ""}, "--script needs a file name"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
        {{"--fps", "1001"}, "--fps needs a whole number from 1 to 1000"},
        {{"--fps", "sixty"}, "--fps needs a whole number"},
        {{"--screen", "1920"}, "--screen needs WIDTHxHEIGHT"},
        {{"--screen", "0x1080"}, "--screen needs WIDTHxHEIGHT"},
        {{"--screen", "100000x100"}, "is too large"},
        {{"--dpi", "0"}, "--dpi needs a positive number"},
        {{"--dpi", "nan"}, "--dpi needs a positive number"},
        {{"--dpi", "100000"}, "--dpi 100000 is too large (at most 10000 dots per inch)"},
        {{"--platform", "windows"}, "--platform is desktop, android or ios, not \"windows\""},
        {{"--today", "2023-02-29"}, "--today needs a date YYYY-MM-DD"},
        {{"--today", "tomorrow"}, "--today needs a date YYYY-MM-DD"},
        {{"--link", ""}, "--link needs an address"},
        {{"--push", "{not json"}, "--push needs a JSON object of texts"},
        {{"--push", "[1,2]"}, "not a JSON object"},
        {{"--push", R"({"category":{"a":1}})"}, "\"category\""},
        {{"--content"}, "--content needs a value"},
        {{"--headless=yes", "--script", "a"}, "--headless takes no value"},
        {{"--window"}, "--window needs --script"},
        {{"--window", "--headless", "--script", "a"}, "does not go with --headless"},
        {{"--window=1", "--script", "a"}, "--window takes no value"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        CommandLine cl = parseCommandLine(c.args);
        EXPECT_EQ(cl.action, Action::Error);
        // The reason may stand anywhere in the message, so wording around it can change freely.
        // For "sixty" the row gives only the start of the sentence that the rows for 0 and 1001
        // spell out with the range.
        EXPECT_NE(cl.error.find(c.reason), std::string::npos) << cl.error;
    }
}

TEST(CommandLineTest, HelpAndVersionWinOverEverythingElse) {
    // The bad seed "x" comes before --help, so an error found early must not end the search for
    // it. The last row shows that help also beats version, whichever comes first.
    const std::vector<std::string> help[] = {
        {"--help"}, {"-h"}, {"--seed", "x", "--help"}, {"--version", "--help"}};
    for (auto& args : help) EXPECT_EQ(parseCommandLine(args).action, Action::Help);
    EXPECT_EQ(parseCommandLine({"--version"}).action, Action::Version);
    EXPECT_EQ(parseCommandLine({"--bogus", "--version"}).action, Action::Version);

    // The usage names every option of the contract.
    const std::string text = app::usage();
    // Each entry includes the value's placeholder, so renaming one in the usage text fails here
    // too. The list is kept by hand: a new option has to be added to it.
    for (const char* opt :
         {"--headless", "--window", "--script FILE|-", "--data-dir DIR", "--seed N", "--fps N",
          "--screen WxH", "--dpi N", "--platform desktop|android|ios", "--today YYYY-MM-DD",
          "--offline", "--link URL", "--push JSON", "--content DIR", "--help", "--version"})
        EXPECT_NE(text.find(opt), std::string::npos) << opt;
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with".
    EXPECT_EQ(app::versionText().rfind("wagonwise ", 0), 0u);
}

TEST(PushDataTest, AMessageIsAnObjectOfTexts) {
    auto data = app::parsePushData(R"({"category": 3, "content": "Apple", "flag": true})");
    ASSERT_TRUE(data);
    // Plain values become texts: the number 3 turns into "3" and true into "true". Null and nested
    // values have no such form and are refused below.
    EXPECT_EQ(*data, (app::PushData{{"category", "3"}, {"content", "Apple"}, {"flag", "true"}}));

    for (const char* bad : {"", "3", "\"text\"", "[]", R"({"a": null})", R"({"a": [1]})"}) {
        // Declared inside the loop so that a reason left by an earlier input cannot satisfy the
        // check for this one.
        std::string why;
        EXPECT_FALSE(app::parsePushData(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

// Which runs draw a fresh seed: the window app at every start unless --seed fixes it, and a
// headless run only when asked; a headless run keeps 1 so scripts repeat.
TEST(CommandLineTest, AFreshSeedForEveryWindowStartAndForSeedRandom) {
    struct Case {
        std::vector<std::string> args;
        std::uint64_t seed;  // after resolveSeed, with an entropy source that gives 424242
    };
    // The empty line parses to seed 1 and leaves resolveSeed with 424242, while the plain headless
    // line enters and leaves with 1. An explicit 7 or 3 survives in either kind of run.
    const Case cases[] = {
        {{}, 424242},
        {{"--seed", "7"}, 7},
        {{"--headless", "--script", "-"}, 1},
        {{"--headless", "--script", "-", "--seed", "random"}, 424242},
        {{"--headless", "--script", "-", "--seed", "3"}, 3},
    };
    for (const Case& c : cases) {
        CommandLine cl = parseCommandLine(c.args);
        ASSERT_EQ(cl.action, Action::Run) << cl.error;
        // A fixed source makes a drawn seed recognisable, and the call changes the options in
        // place.
        app::resolveSeed(cl.options, [] { return std::uint64_t(424242); });
        // The first row has no arguments, and back() on an empty vector is undefined, hence the
        // separate label.
        EXPECT_EQ(cl.options.seed, c.seed) << (c.args.empty() ? "(none)" : c.args.back());
    }
    // The real source is tried only for giving two different values in a row, which a constant one
    // could not.
    EXPECT_NE(app::systemEntropy(), app::systemEntropy());
}

}  // namespace
