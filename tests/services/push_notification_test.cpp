// Push messages and deep links as outside input: a table of messages, each either resolved to a
// train and wagon that the home screen is then driven to, or given up with start-up let go on;
// and a table of links, split or refused.
#include "services/push_notification.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "services/open_content.h"
#include "services/process_deep_link_mngr.h"
#include "shell/category.h"
#include "shell/home_screen.h"
#include "shell/shell_fixture.h"

namespace {

// A home screen of three wagons a train, labelled like the words train's first ones; it records
// what it is asked to do.
class FakeHome : public HomeScreen {
  public:
    // The calls in the order they came, as "train K" or "wagon I". Tests compare the whole vector,
    // so a repeated call or a wagon opened before its train fails as surely as a wrong number.
    std::vector<std::string> calls;
    void RestartTrainSounds() override {}
    void SwitchToTrain(int k) override {
        // The choice goes into the shared static as well as the record, so code that reads the
        // current category after the switch finds the new train.
        Category::categorytype = static_cast<Category::CategoryType>(k);
        calls.push_back("train " + std::to_string(k));
    }
    void OpenWagon(int i) override { calls.push_back("wagon " + std::to_string(i)); }
    bool Ready() const override { return true; }
    // The tracing train (9) has labels that differ only in case.
    std::vector<std::string> WagonLabels(int cat) const override {
        // With "G" and "g" both present an exact match has to come first: "g" is wagon 1 and "G"
        // wagon 0. "h" has no exact match and still finds "H", wagon 2.
        if (cat == 9) return {"G", "g", "H"};
        return {"Apple", "Ball", "Cat"};
    }
    int WagonCount(int) const override { return 3; }
};

struct PushTest : ShellTest {
    FakeHome home;
    // Taken by the member initialiser, before the constructor body registers the fake. The
    // destructor puts it back while home is still alive, so no pointer to a dead fixture stays
    // registered.
    HomeScreen* previous = &HomeScreen::Get();
    PushTest() {
        stage();
        HomeScreen::Register(&home);
        engine::clearLogHistory();
    }
    ~PushTest() override { HomeScreen::Register(previous); }

    // The first message of a run, then time for the opening to finish.
    void deliver(const notifications::PushData& data) {
        PushNotification::Instance()->OnMessageReceived(data);
        run(3);  // the drive takes 4 scaled seconds: 0.8 s at five times speed
    }
};

struct MessageCase {
    const char* what;
    notifications::PushData data;
    std::vector<std::string> calls;  // what the home screen was asked; empty: nothing opened
};

std::string longText(size_t n) {
    return std::string(n, 'A');
}

// Content opens once a run, so the table needs a new world for each case; in a shared one, the
// first message that opened a wagon would have the later ones ignored.
TEST_F(PushTest, EachMessageOpensItsWagonOrGivesUpAndLetsStartUpGoOn) {
    // Train 0 counts its wagons from 1: content 3 gives index 2, content 0 falls below the first
    // wagon, and the lowest int has no int one below it. Trains 3 and 6 take a number as the index
    // itself, so 2 gives wagon 2 and 3 is out of range.
    const std::vector<MessageCase> cases = {
        {"a name and a label in lower case",
         {{"category", "words"}, {"content", "apple"}},
         {"train 3", "wagon 0"}},
        {"numbers: content 3 is wagon button 2",
         {{"category", "0"}, {"content", "3"}},
         {"train 0", "wagon 2"}},
        {"a numeric content elsewhere is the index",
         {{"category", "6"}, {"content", "2"}},
         {"train 6", "wagon 2"}},
        {"the tracing train by name: the label spelled exactly",
         {{"category", "Trace"}, {"content", "g"}},
         {"train 9", "wagon 1"}},
        {"the tracing train by number: a capital",
         {{"category", "9"}, {"content", "G"}},
         {"train 9", "wagon 0"}},
        {"the tracing train: a label in another case",
         {{"category", "9"}, {"content", "h"}},
         {"train 9", "wagon 2"}},
        // Malformed or out of range: nothing is opened.
        {"an unknown name", {{"category", "Planes"}, {"content", "1"}}, {}},
        {"a name in another case", {{"category", "WORDS"}, {"content", "1"}}, {}},
        {"an empty category", {{"category", ""}, {"content", "1"}}, {}},
        {"a space before the number", {{"category", " 3"}, {"content", "1"}}, {}},
        {"a space after the number", {{"category", "3 "}, {"content", "1"}}, {}},
        {"a hexadecimal number", {{"category", "0x3"}, {"content", "1"}}, {}},
        {"a fraction", {{"category", "3.5"}, {"content", "1"}}, {}},
        {"a plus sign", {{"category", "+3"}, {"content", "1"}}, {}},
        {"a number beyond an int", {{"category", "99999999999"}, {"content", "1"}}, {}},
        {"a category below 0", {{"category", "-1"}, {"content", "1"}}, {}},
        {"a category beyond 9", {{"category", "10"}, {"content", "1"}}, {}},
        {"an unknown label", {{"category", "3"}, {"content", "Zebra"}}, {}},
        {"an empty content", {{"category", "3"}, {"content", ""}}, {}},
        {"a wagon below 0", {{"category", "3"}, {"content", "-5"}}, {}},
        {"a wagon beyond the train", {{"category", "3"}, {"content", "3"}}, {}},
        {"wagon 0 of the numbers train", {{"category", "0"}, {"content", "0"}}, {}},
        {"the lowest int on the numbers train",
         {{"category", "0"}, {"content", "-2147483648"}},
         {}},
        {"a category without a content", {{"category", "3"}}, {}},
        {"a content without a category", {{"content", "1"}}, {}},
        {"the update action", {{"action", "update"}, {"category", "3"}, {"content", "1"}}, {}},
        {"no keys at all", {}, {}},
        {"a value longer than the bound", {{"category", "3"}, {"content", longText(257)}}, {}},
        {"a key longer than the bound",
         {{"category", "3"}, {"content", "1"}, {longText(300), "x"}},
         {}},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The old world has to go first: in a plain assignment the new one would be built while
        // the old one still existed. The builder and the stage then have to be set up again in the
        // new world.
        world.reset();
        world = std::make_unique<engine::World>();
        installBuilder();
        stage();
        home.calls.clear();
        engine::clearLogHistory();
        deliver(c.data);
        EXPECT_EQ(home.calls, c.calls);
        // The update message opens no wagon either, but it is a request of its own kind, so
        // neither this check nor the one on isContentOpen is asked of it.
        if (c.calls.empty() && !c.data.count("action")) {
            bool said = false;  // nothing is dropped without a word
            for (auto& l : engine::logHistory()) said |= l.find("nothing") != std::string::npos;
            EXPECT_TRUE(said);
        }
        // True after a dropped message too: giving up has to mark the content as dealt with, or
        // start-up would not go on.
        EXPECT_TRUE(OpenContent::Instance()->isContentOpen || c.data.count("action"));
        EXPECT_FALSE(PushNotification::Instance()->isOpenByPushNoti);
        // A scale left at 5 would keep the app running fast after the drive, so it must be back at
        // 1 whether a wagon was opened or not.
        EXPECT_DOUBLE_EQ(engine::gameTime().timeScale(), 1.0);
    }
    // Too many entries.
    notifications::PushData many = {{"category", "3"}, {"content", "1"}};
    // Twenty more keys make 22 entries. The category and content are good by themselves and would
    // open wagon 1 of train 3, so the number of entries is what gets the message refused.
    for (int i = 0; i < 20; ++i) many["extra" + std::to_string(i)] = "x";
    home.calls.clear();
    world.reset();
    world = std::make_unique<engine::World>();
    installBuilder();
    stage();
    deliver(many);
    EXPECT_TRUE(home.calls.empty());
}

// One opening a run: whichever of a message and a link asks first, every later request is
// ignored, while the first is under way and after it has finished.
TEST_F(PushTest, ContentIsOpenedOnceARunWhicheverAsksFirst) {
    using Request = std::function<void()>;
    auto message = [](const char* wagon) -> Request {
        return [wagon] {
            PushNotification::Instance()->OnMessageReceived(
                {{"category", "3"}, {"content", wagon}});
        };
    };
    // Goes in after the point where a link is split, so these cases do not depend on how an
    // address is parsed.
    auto link = [](const char* wagon) -> Request {
        return [wagon] { PushNotification::Instance()->OpenContentByDeepLink("3", wagon); };
    };
    struct Case {
        const char* what;
        // The first has to ask for wagon 1, since the loop expects that same result for each case.
        // The list must not be empty, as requests[0] is called unchecked.
        std::vector<Request> requests;  // the first, then the later ones
        bool laterDuringTheFirst;       // the later ones come while the first is under way
    };
    const Case cases[] = {
        {"two messages", {message("1"), message("2")}, false},
        {"a message, then a link", {message("1"), link("2")}, false},
        {"a link, then a message", {link("1"), message("2")}, false},
        {"the same link twice", {link("1"), link("1")}, false},
        {"a link while another opens", {link("1"), link("2")}, true},
        {"a link, a message and a link", {link("1"), message("0"), link("2")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        world = std::make_unique<engine::World>();
        installBuilder();
        stage();
        home.calls.clear();
        engine::clearLogHistory();
        c.requests[0]();
        // Without this wait the later requests come before a single frame has passed, while the
        // first drive is still pending.
        if (!c.laterDuringTheFirst) run(3);
        for (size_t i = 1; i < c.requests.size(); ++i) c.requests[i]();
        run(3);
        EXPECT_EQ(home.calls, (std::vector<std::string>{"train 3", "wagon 1"}));
        bool said = false;
        for (auto& l : engine::logHistory()) said |= l.find("is ignored") != std::string::npos;
        EXPECT_TRUE(said);
    }
}

TEST_F(PushTest, WhileTheHomeScreenIsDrivenTheAppRunsFiveTimesFaster) {
    PushNotification::Instance()->OnMessageReceived({{"category", "3"}, {"content", "1"}});
    frame();
    EXPECT_DOUBLE_EQ(engine::gameTime().timeScale(), 5.0);
    // During the drive isOpenByPushNoti is up and isContentOpen still down, which is how a drive
    // under way differs from a finished one.
    EXPECT_FALSE(OpenContent::Instance()->isContentOpen);
    EXPECT_TRUE(PushNotification::Instance()->isOpenByPushNoti);
    run(3);
    EXPECT_DOUBLE_EQ(engine::gameTime().timeScale(), 1.0);
    EXPECT_TRUE(OpenContent::Instance()->isContentOpen);
}

struct LinkCase {
    std::string url;
    bool ok;
    const char* cat;
    const char* con;
};

TEST(DeepLinkSplitTest, ALinkIsSplitAtItsQuestionMarkAndColonOrRefused) {
    // The part after the first question mark is cut at colons and further question marks, and the
    // first two pieces count: "?words:apple:more" gives words and apple, "?Fruit:Banana?utm=1"
    // gives Fruit and Banana. An empty piece among those two, as in "3::Apple" or "3:?x", is
    // refused, not skipped, and so is a control character. In "Ap\x01ple" the hex escape ends at
    // the p, which is not a hex digit.
    const std::vector<LinkCase> cases = {
        {"wagonwise://open?3:Apple", true, "3", "Apple"},
        {"https://example.org/x?words:apple:more", true, "words", "apple"},
        {"x?Fruit:Banana?utm=1", true, "Fruit", "Banana"},
        {"?0:5", true, "0", "5"},
        {"wagonwise://open", false, "", ""},
        {"wagonwise://open?3", false, "", ""},
        {"wagonwise://open?:Apple", false, "", ""},
        {"wagonwise://open?3:", false, "", ""},
        {"wagonwise://open?3::Apple", false, "", ""},
        {"wagonwise://open?3:?x", false, "", ""},
        {std::string("wagonwise://open?3:Ap\x01ple"), false, "", ""},
        {std::string("wagonwise://open?3\n:Apple"), false, "", ""},
        {"", false, "", ""},
        {"?", false, "", ""},
        {":?", false, "", ""},
    };
    for (const LinkCase& c : cases) {
        // Declared inside the loop, so a reason left by an earlier link cannot pass for this
        // one's.
        std::string cat, con, why;
        EXPECT_EQ(ProcessDeepLinkMngr::Split(c.url, cat, con, &why), c.ok) << c.url;
        if (c.ok) {
            EXPECT_EQ(cat, c.cat) << c.url;
            EXPECT_EQ(con, c.con) << c.url;
        } else {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
}

}  // namespace
