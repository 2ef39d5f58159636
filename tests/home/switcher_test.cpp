// The category switcher: the first train of a run, a switch's timing, the two ways a leaving train
// is shortened, putting the cars back, the settings button and the frame-rate request.
#include <gtest/gtest.h>

#include "engine/motion/ease.h"
#include "engine/ui/endless_scroll.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "home/frame_rate.h"
#include "home_fixture.h"
#include "services/push_notification.h"

using namespace hometest;
using engine::Object;

namespace {

std::vector<bool> activeChildren(Object* content) {
    std::vector<bool> out;
    for (auto& ch : content->children()) out.push_back(ch->activeSelf());
    return out;
}

TEST_F(SwitcherTest, TheFirstTapOfARunShowsItsTrainAtOnce) {
    build();
    untilInputOpen();  // the category-button train has driven in
    ASSERT_TRUE(gate->isCanInput());
    for (int k = 0; k < 9; ++k) EXPECT_FALSE(contentOf(trains[size_t(k)])->activeSelf()) << k;
    EXPECT_FLOAT_EQ(contentOf(trains[3])->anchoredPosition().x, authoredX)
        << "parked where train 0 was authored";

    const double t0 = now();
    switcher->OnClickCategory(3);
    Object* content = contentOf(trains[3]);
    EXPECT_TRUE(content->activeSelf()) << "no departure, no pause";
    EXPECT_FALSE(gate->isCanInput());
    EXPECT_TRUE(has("sound NumberClick"));
    EXPECT_TRUE(has("event evnt_category_clicked type=\"user_actions\" detail=\"words\""));
    EXPECT_EQ(Category::categorytype, Category::CategoryType::words);
    EXPECT_TRUE(trains[3]->trainAudioSource->isPlaying());
    frame();
    EXPECT_EQ(characters[3]->skeletongraphics->currentAnimation(), "Cheer");
    EXPECT_EQ(characters[2]->skeletongraphics->currentAnimation(), "Idle");

    run(kD / 2);
    // Linear along the curve: 40 units a frame.
    EXPECT_NEAR(content->anchoredPosition().x, authoredX + (kArrive - authoredX) * 0.5f, 45);
    EXPECT_FALSE(gate->isCanInput());
    while (!gate->isCanInput() && now() < t0 + 3) frame();
    EXPECT_NEAR(now() - t0, kD, 1.5 / 60) << "input opens when the train has arrived";
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, kArrive);
    auto* endless = trains[3]->gameObject()->getComponent<engine::EndlessScroll>();
    ASSERT_NE(endless, nullptr);
    // An engine and five wagons, 1400 units: the screen shows the row whole, so it cannot run
    // endlessly; it stays laid out (a long row is taken over: see the endless scroll's tests).
    EXPECT_FALSE(endless->endless());
    EXPECT_TRUE(content->getComponent<engine::RowLayout>()->enabled());
}

// A child flicks the arriving train: the drive takes no drags, so the train neither jerks back
// against the drive nor glides on past its place when the drive is over.
TEST_F(SwitcherTest, AFlickDuringTheDriveInLeavesTheTrainToArriveAtItsPlace) {
    build();
    trains[0]->_trainScrollRect->inertia = true;  // as the home scene has it
    trains[0]->_trainScrollRect->decelerationRate = 0.2f;
    untilInputOpen();
    switcher->OnClickCategory(0);
    run(kD / 2);
    Object* content = contentOf(trains[0]);
    engine::Rect car = engine::ui::screenRect(*content->child(0));
    engine::Vec2 at{car.x + car.w / 2, car.y + car.h / 2};
    ASSERT_GT(at.x, 0);
    ASSERT_LT(at.x, 1920);
    engine::EventSystem& events = engine::eventSystem();
    events.pointerDown(0, at);
    frame();
    float last = content->anchoredPosition().x;
    for (int i = 1; i <= 6; ++i) {
        events.pointerMove(0, at + engine::Vec2{60.0f * float(i), 0});  // against the drive
        frame();
        float x = content->anchoredPosition().x;
        EXPECT_LE(x, last + 0.01f) << "the train jerked back";
        last = x;
    }
    events.pointerUp(0, at + engine::Vec2{360, 0});
    while (!gate->isCanInput() && now() < 10) frame();
    run(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, kArrive) << "carried past its place";
    // Once it has arrived, the train can be dragged again.
    EXPECT_TRUE(trains[0]->_trainScrollRect->enabled());
}

TEST_F(SwitcherTest, TappingTheTrainOnScreenOrTappingDuringASwitchDoesNothing) {
    build();
    arrive(3);
    trace.lines.clear();
    switcher->OnClickCategory(3);
    EXPECT_TRUE(trace.lines.empty()) << "no sound, no event, the gate untouched";
    EXPECT_TRUE(gate->isCanInput());

    switcher->OnClickCategory(5);
    trace.lines.clear();
    run(0.2);
    switcher->OnClickCategory(6);
    EXPECT_EQ(countStarting("sound"), 0) << "refused while the gate is closed";
    EXPECT_EQ(Category::categorytype, Category::CategoryType::Color);
    run(2);
    EXPECT_FALSE(contentOf(trains[6])->activeSelf());
}

TEST_F(SwitcherTest, ASwitchLeavesInDAndArrivesFromNToNPlusD) {
    build();
    arrive(2);
    const double t0 = now();
    switcher->OnClickCategory(5);
    EXPECT_EQ(switcher->_previousScroll, 2);
    EXPECT_TRUE(switcher->_isAnyPrevious);
    frame();
    EXPECT_EQ(trains[2]->gameObject()->getComponent<engine::EndlessScroll>(), nullptr)
        << "the leaving train is not endless";
    EXPECT_FALSE(contentOf(trains[5])->activeSelf());
    while (!contentOf(trains[5])->activeSelf() && now() < t0 + 3) frame();
    EXPECT_NEAR(now() - t0, kN, 1.5 / 60) << "the new train shows after the pause";
    while (contentOf(trains[2])->activeSelf() && now() < t0 + 3) frame();
    EXPECT_NEAR(now() - t0, kD, 1.5 / 60) << "the old train is put back when it has left";
    EXPECT_FLOAT_EQ(contentOf(trains[2])->anchoredPosition().x, switcher->newPosOfContent);
    EXPECT_FALSE(gate->isCanInput());
    while (!gate->isCanInput() && now() < t0 + 5) frame();
    EXPECT_NEAR(now() - t0, kN + kD, 1.5 / 60);
    EXPECT_FLOAT_EQ(contentOf(trains[5])->anchoredPosition().x, kArrive);
    EXPECT_NE(trains[5]->gameObject()->getComponent<engine::EndlessScroll>(), nullptr);
}

// Train 0 (engine and 20 wagons) is authored on screen with its engine in view: it leaves with the
// engine and 12 wagons, and its last child ends at the left edge's mirror point.
TEST_F(SwitcherTest, ATrainWithItsEngineInViewLeavesWithTheEngineAndTwelveCars) {
    authoredOnScreen = 0;
    authoredX = kArrive;
    build();
    untilInputOpen();
    Object* content = contentOf(trains[0]);
    ASSERT_EQ(content->childCount(), 21);
    ASSERT_TRUE(switcher->isEgineInScreen(content->child(0)));
    Object* last = content->child(20);
    const float lastX = last->position().x;
    const float contentX = content->position().x;

    switcher->OnClickCategory(4);
    std::vector<bool> want(21, false);
    for (int i = 0; i <= 12; ++i) want[size_t(i)] = true;
    EXPECT_EQ(activeChildren(content), want);

    // The content moves in world x with a sine ease-in so that the last child would end at -9.6;
    // the row keeps its shape on the way.
    const int n = 55;
    frames(n);
    const float eased = engine::ease::evaluate(engine::Ease::InSine, float(n) / 60 / kD);
    EXPECT_NEAR(last->position().x, lastX + (-kEdge - lastX) * eased, 1e-3);
    EXPECT_NEAR(last->position().x - (content->position().x - contentX), lastX, 1e-3);
}

// Train 0 is authored far to the left: its engine is out of view. From the middle of the row the
// first wagon beyond the right edge and everything after it are hidden; the last wagon in view
// then leaves to the mirror point.
TEST_F(SwitcherTest, ATrainWithItsEngineOutOfViewLeavesWithTheCarsUpToTheRightEdge) {
    authoredOnScreen = 0;
    authoredX = -1500;
    build();
    untilInputOpen();
    Object* content = contentOf(trains[0]);
    ASSERT_FALSE(switcher->isEgineInScreen(content->child(0)));
    const int c = content->childCount();
    int m = -1;
    for (int i = c / 2; i < c && m < 0; ++i)
        if (content->child(i)->position().x > kEdge) m = i;
    ASSERT_GT(m, c / 2);
    ASSERT_LE(content->child(m - 1)->position().x, kEdge);

    Object* lastInView = content->child(m - 1);
    const float lastX = lastInView->position().x;
    switcher->OnClickCategory(4);
    for (int i = 0; i < c; ++i) EXPECT_EQ(content->child(i)->activeSelf(), i < m) << i;
    EXPECT_FALSE(switcher->_isAfterEngineWagons);
    const int n = 55;
    frames(n);
    const float eased = engine::ease::evaluate(engine::Ease::InSine, float(n) / 60 / kD);
    EXPECT_NEAR(lastInView->position().x, lastX + (-kEdge - lastX) * eased, 1e-3);
}

TEST_F(SwitcherTest, AfterASwitchTheOldTrainsCarsAreBackInOrderActiveAndParked) {
    build();
    arrive(0);
    Object* content = contentOf(trains[0]);
    drag(carInView(trains[0]), 700);  // the cars behind come round to the front
    std::vector<Object*> authored;
    for (auto& r : trains[0]->allcomponentsArr) authored.push_back(r.get());
    std::vector<Object*> now_;
    for (auto& ch : content->children()) now_.push_back(ch.get());
    ASSERT_NE(now_, authored) << "the endless scroll has reordered the row";

    switcher->OnClickCategory(7);
    run(kD + 0.1);
    std::vector<Object*> after;
    for (auto& ch : content->children()) after.push_back(ch.get());
    EXPECT_EQ(after, authored);
    for (Object* o : after) EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_FALSE(content->activeSelf());
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, switcher->newPosOfContent);
    EXPECT_TRUE(content->getComponent<engine::RowLayout>()->enabled());
    EXPECT_TRUE(content->getComponent<engine::ContentSizeFitter>()->enabled());
    EXPECT_FALSE(switcher->_isAfterEngineWagons);

    // It comes back as authored: laid out in order again.
    untilInputOpen();
    switcher->OnClickCategory(0);
    untilInputOpen();
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, kArrive);
    EXPECT_EQ(content->child(0)->name(), "Engine");
}

TEST_F(SwitcherTest, OpeningContentForANotificationSendsNoCategoryEvent) {
    build();
    untilInputOpen();
    PushNotification::Instance()->isOpenByPushNoti = true;
    switcher->OnClickCategory(6);
    EXPECT_TRUE(has("sound NumberClick"));
    EXPECT_EQ(countStarting("event evnt_category_clicked"), 0);
    EXPECT_EQ(Category::categorytype, Category::CategoryType::Fruit);
}

TEST_F(SwitcherTest, TheSettingsButtonOpensThePanelWhateverTheGate) {
    build();
    ASSERT_FALSE(gate->isCanInput()) << "the category-button train is still driving in";
    switcher->OnClickSetting();
    EXPECT_TRUE(has("sound SettingButtonClick"));
    EXPECT_TRUE(has("screen \"Setting Screen\" class=\"Setting Screen\""));
    EXPECT_TRUE(has("event evnt_setting_clicked type=\"user_actions\" detail=\"setting_click\""));
    EXPECT_EQ(panel->currentState(), "open");
    EXPECT_FALSE(gate->isCanInput()) << "neither read nor changed";
}

TEST_F(SwitcherTest, TheSwitcherAsksForSixtyFramesASecond) {
    EXPECT_EQ(FrameRate::targetFrameRate(), -1) << "a new run asks for nothing";
    build();
    EXPECT_EQ(FrameRate::targetFrameRate(), 60);
    EXPECT_EQ(LevelManager::instance.get(), switcher);
}

}  // namespace
