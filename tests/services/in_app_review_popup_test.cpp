// The rate pop-up: at most once a calendar day, never again once rated, the store address per
// platform, and a stored date this build cannot read.
#include "services/in_app_review_popup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/platform/headless_device.h"
#include "engine/platform/platform.h"
#include "services/gate_fixture.h"
#include "shell/event_log.h"
#include "shell/shell_fixture.h"
#include "support/real_content.h"

using engine::Object;

namespace {

// The start of the trace line for a shown pop-up; offers() counts the lines that begin with it.
const std::string kRateScreen = "screen \"RateUS Screen\" class=\"RateUS Screen\"";

// Runs the pop-up on a headless device with a fixed calendar, so the day changes only when a test
// calls setToday().
struct RatePopUpTest : ShellTest {
    TraceCapture trace;
    // Read before the constructor body switches the content root, so that the destructor can put
    // the old one back.
    std::string savedRoot = engine::contentRoot();
    InAppReviewPopUp* popup = nullptr;
    Object* panel = nullptr;
    Object* androidText = nullptr;

    explicit RatePopUpTest(std::string platform = "desktop") {
        engine::setContentRoot(realContent());
        engine::PlatformServices services;
        // Every test starts on this day, which is why the first stored date is expected as
        // "2024-05-10 00:00:00".
        services.calendar = std::make_unique<engine::Calendar>(engine::Date{2024, 5, 10});
        engine::HeadlessDeviceOptions options;
        options.platform = platform;
        services.device = std::make_unique<engine::HeadlessDevice>(options);
        engine::installPlatform(std::move(services));
        stage();
        // The tests look for `event` lines in the trace, so analytics are switched on here.
        EventLog::Instance()->enableAnalytics = true;
    }
    ~RatePopUpTest() override { engine::setContentRoot(savedRoot); }

    // The pop-up as the home scene carries it: the panel off, its Android text off.
    void build() {
        Object* root = Object::create("RatePopUp");
        // The root stays off until the component has its panel and text. Switching it on last lets
        // the pop-up set up the Android text with both fields in place.
        root->setActive(false);
        panel = Object::create("popUp", root);
        panel->setActive(false);
        androidText = Object::create("androidDis", panel);
        androidText->setActive(false);
        popup = root->addComponent<InAppReviewPopUp>();
        popup->popUp = panel;
        popup->androidDis = androidText;
        root->setActive(true);
    }

    // Counts over the whole test and is not reset by a new day, so a second offer gives 2.
    int offers() const { return int(trace.starting(kRateScreen).size()); }
    void setToday(engine::Date d) { engine::platform().calendar().setFixedDate(d); }
    std::string stored() const {
        return engine::platform().settings().getString(InAppReviewPopUp::LastCallDateKey);
    }
};

TEST_F(RatePopUpTest, TwoClipsOnTheSameDayOfferOnce) {
    build();
    EXPECT_TRUE(androidText->activeSelf()) << "not rated: the panel's text is shown";
    popup->ShowPopUp();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(stored(), "2024-05-10 00:00:00");
    popup->ClosePopUp();
    // The stored day equals today, so this call must leave the panel off and add no trace line.
    popup->ShowPopUp();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(offers(), 1);
}

TEST_F(RatePopUpTest, AfterLaterItIsOfferedAgainOnALaterDayNotTheSameDay) {
    build();
    popup->ShowPopUp();
    popup->MayBeClick();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(trace.starting("event evnt_rateus_later_clicked")[0].line,
              "event evnt_rateus_later_clicked type=\"user_actions\" detail=\"rateus_later\"");
    popup->ShowPopUp();
    EXPECT_EQ(offers(), 1);
    // Only the calendar moves. The stored 10 May now differs from 11 May, so the next call offers
    // again and stores the new day.
    setToday({2024, 5, 11});
    popup->ShowPopUp();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(offers(), 2);
    EXPECT_EQ(stored(), "2024-05-11 00:00:00");
}

TEST_F(RatePopUpTest, AfterRateItIsNeverOfferedAgainAndTheDateStaysAsItWas) {
    gatetest::Gate g = gatetest::makeGate();
    build();
    // The gate registers itself on the next frame, so one has to run before OpenRetUs() needs it.
    frame();
    popup->ShowPopUp();
    popup->OpenRetUs();
    EXPECT_FALSE(panel->activeSelf());
    // The rated flag is set by the gate's passed verdict, not by the click on Rate, and is
    // expected as soon as the last digit is keyed.
    gatetest::key(*g.gate, gatetest::answerOf(*g.gate));  // a grown-up passes the gate
    EXPECT_EQ(engine::platform().settings().getInt(InAppReviewPopUp::RATEUSFLAG), 1);
    EXPECT_EQ(trace.starting("event evnt_rateus_clicked")[0].line,
              "event evnt_rateus_clicked type=\"user_actions\" detail=\"rateus\"");
    for (int day = 11; day <= 13; ++day) {
        setToday({2024, 5, day});
        popup->ShowPopUp();
    }
    EXPECT_EQ(offers(), 1);
    // IsFirstCallForDay() stores today whenever the day differs. An unchanged date after three
    // later days therefore shows that a rated app never gets as far as that call.
    EXPECT_EQ(stored(), "2024-05-10 00:00:00");
    EXPECT_TRUE(popup->CheckRated());
}

// Two of these strings name the fixed day itself, but in another layout, and "2024-13-01" has a
// month that does not exist. None may count as today.
TEST_F(RatePopUpTest, AnUnreadableStoredDateCountsAsAnotherDayAndIsReplaced) {
    for (const char* old :
         {"10/05/2024 00:00:00", "2024-05-10T00:00:00", "gestern", "2024-13-01"}) {
        SCOPED_TRACE(old);
        engine::platform().settings().setString(InAppReviewPopUp::LastCallDateKey, old);
        // Cleared for each string, so a message left by the previous one cannot satisfy the check.
        engine::clearLogHistory();
        // The call both asks and writes: it returns true and stores today in the readable form, so
        // the second call below returns false.
        EXPECT_TRUE(InAppReviewPopUp::IsFirstCallForDay());
        EXPECT_EQ(stored(), "2024-05-10 00:00:00");
        bool logged = false;
        for (auto& l : engine::logHistory())
            logged |= l.find("cannot be read") != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_FALSE(InAppReviewPopUp::IsFirstCallForDay()) << "the written form reads back";
    }
}

TEST_F(RatePopUpTest, ARatedAppDoesNotShowThePanelText) {
    // The flag has to be set before build(), because the text's state is decided when the root is
    // switched on.
    engine::platform().settings().setInt(InAppReviewPopUp::RATEUSFLAG, 1);
    build();
    EXPECT_FALSE(androidText->activeSelf());
}

struct StoreCase {
    const char* platform;
    const char* url;  // "" for none
};

// GoogleTest sets the parameter before it constructs the fixture, and GetParam() is static, so the
// platform can be passed to the base constructor.
struct RateStoreAddress : RatePopUpTest, ::testing::WithParamInterface<StoreCase> {
    RateStoreAddress() : RatePopUpTest(GetParam().platform) {}
};

TEST_P(RateStoreAddress, RateOpensThePlatformsStoreAddressOnlyBehindTheParentGate) {
    gatetest::Gate g = gatetest::makeGate();
    build();
    frame();
    popup->ShowPopUp();
    popup->OpenRetUs();
    EXPECT_TRUE(trace.starting("url ").empty()) << "nothing opens before the gate is passed";
    const bool hasStore = !std::string(GetParam().url).empty();
    // OpenRetUs() only opens the gate. Both the address and the rated flag wait for the right
    // digits.
    EXPECT_EQ(g.gate->isOpen(), hasStore) << "no gate where there is no store";
    EXPECT_FALSE(popup->CheckRated()) << "not rated before the gate is passed";
    gatetest::key(*g.gate, gatetest::answerOf(*g.gate));
    EXPECT_TRUE(popup->CheckRated());
    auto urls = trace.starting("url ");
    EXPECT_EQ(trace.starting("event evnt_rateus_clicked").size(), 1u) << "one click, one event";
    if (!hasStore) {
        EXPECT_TRUE(urls.empty());
    } else {
        ASSERT_EQ(urls.size(), 1u);
        // The address is quoted by the engine's own function, so that the expected text is escaped
        // as in the trace.
        EXPECT_EQ(urls[0].line, "url " + engine::jsonQuote(GetParam().url));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, RateStoreAddress,
    ::testing::Values(StoreCase{"android", "https://wagonwise.example/store/android"},
                      StoreCase{"ios", "https://wagonwise.example/store/ios/write-review"},
                      StoreCase{"desktop", "https://wagonwise.example/"}),
    [](const auto& info) { return std::string(info.param.platform); });

TEST_F(RatePopUpTest, AGateClosedUnansweredLeavesTheOfferStanding) {
    gatetest::Gate g = gatetest::makeGate();
    build();
    frame();
    popup->ShowPopUp();
    popup->OpenRetUs();
    ASSERT_TRUE(g.gate->isOpen());
    g.gate->CloseNowPopUp();
    EXPECT_FALSE(popup->CheckRated());
    // Stricter than CheckRated(): the key must not exist at all, so closing the gate may not even
    // store a 0.
    EXPECT_FALSE(engine::platform().settings().hasKey(InAppReviewPopUp::RATEUSFLAG));
}

}  // namespace
