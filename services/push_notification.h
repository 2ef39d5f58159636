// PushNotification: receives push messages and deep links that name a category train and one of
// its wagons, and turns them into a train index and a wagon index for OpenContent.
//
// A message's data: "action" "update" opens the app's store page (behind the parent gate) and
// nothing else; "category" (a number 0 to 9 or a CategoryType name spelled exactly) with "content"
// (a wagon button index, or a wagon label: spelled exactly, else compared ignoring case; on the
// numbers train the index is then one less) opens that wagon. Only the first message of a run is
// considered, and only while the splash is up. Anything that does not resolve (an unknown name or
// label, a category outside 0 to 9, a message without content, a wagon the train does not have)
// opens nothing and lets start-up go on: `isOpenByPushNoti` false, OpenContent's `isContentOpen`
// true.
//
// Messages are outside input: one with more than kMaxEntries entries or a key or value longer than
// kMaxText characters is refused with one log line. Content is opened once a run: while one
// opening is under way, and once one has opened a wagon, every later message or link is ignored
// with a log line, even while the splash is still up, so two lessons are never opened.
//
// A single-instance component: reached through Singleton<PushNotification>::Instance().
// Meets: the push-messaging service (notification_inbox.h; it subscribes on the services' ready
// notice), ProcessDeepLinkMngr, OpenContent, GameController (the splash's done flag; start-up
// waits for the content), the home screen (wagon labels, through shell/home_screen.h), EventLog,
// the parent gate.
#pragma once

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "services/notification_inbox.h"
#include "shell/category.h"
#include "shell/singleton.h"

class PushNotification : public Singleton<PushNotification> {
    ENGINE_COMPONENT(PushNotification)
  public:
    static constexpr const char* KEYFORCATEGORY = "category";
    static constexpr const char* KEYFORCONTENT = "content";
    static constexpr const char* KEYACTION = "action";
    static constexpr size_t kMaxEntries = 16;
    static constexpr size_t kMaxText = 256;

    std::string category;  // named by the message or link
    std::string content;
    std::string action;
    // Content named by a message or link is being opened; start-up waits for it.
    bool isOpenByPushNoti = false;
    float speedScale = 2;
    bool isTest = false;
    int cat = 0;  // resolved train index (a CategoryType value)
    int con = 0;  // resolved wagon index
    std::vector<std::string> nameOfCategoriesArr;
    bool allowOnlyOnce = false;  // a message has already been considered
    // A wagon has been opened for a message or link in this run. One opening a run: a later
    // message or link is ignored with a log line, so that two lessons are never opened. (One that
    // named nothing the app has opened nothing and leaves the way free.)
    bool contentRequested = false;
    Category::CategoryType categorytype = Category::CategoryType::numbers;

    void OnServicesInit();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const notifications::PushData& data);
    void OpenContentByDeepLink(std::string cat, std::string con);
    void TestCall();
    static int FindIndex(const std::vector<std::string>& array, const std::string& content);
    engine::Routine parseValue();

    // A decimal whole number and nothing else (an optional leading "-"), or nothing.
    static std::optional<int> ParseWhole(const std::string& text);

    void start() override;

    static void describe(engine::Schema<PushNotification>& s) {
        s.base<Singleton<PushNotification>>()
            .field("category", &PushNotification::category)
            .field("content", &PushNotification::content)
            .field("speedScale", &PushNotification::speedScale)
            .field("isTest", &PushNotification::isTest)
            .field("nameOfCategoriesArr", &PushNotification::nameOfCategoriesArr)
            .method("OnServicesInit", &PushNotification::OnServicesInit)
            .method("TestCall", &PushNotification::TestCall);
    }

  private:
    // Nothing is opened: start-up goes on.
    void GiveUp(const std::string& why);
    // The "update" action: the store page behind the parent gate, once the home screen is up.
    engine::Routine OpenStorePage();
};
