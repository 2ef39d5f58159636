// PushNotification: receives push messages and deep links that name a category train and one of
// its wagons, and turns them into a train index and a wagon index.
//
// For now it carries its state only; the message and link handling comes with the notification
// work. Start-up and the home screen already read `isOpenByPushNoti`: true while content named by
// a message or link is being opened, false otherwise (and at start).
//
// A single-instance component: reached through Singleton<PushNotification>::Instance().
// Meets: GameController (start-up waits for the content), the category-button train and the
// category switcher (home), OpenContent, EventLog.
#pragma once

#include <string>
#include <vector>

#include "engine/core/schema.h"
#include "shell/category.h"
#include "shell/singleton.h"

class PushNotification : public Singleton<PushNotification> {
    ENGINE_COMPONENT(PushNotification)
  public:
    static constexpr const char* KEYFORCATEGORY = "category";
    static constexpr const char* KEYFORCONTENT = "content";
    static constexpr const char* KEYACTION = "action";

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
    Category::CategoryType categorytype = Category::CategoryType::numbers;

    static void describe(engine::Schema<PushNotification>& s) {
        s.base<Singleton<PushNotification>>()
            .field("category", &PushNotification::category)
            .field("content", &PushNotification::content)
            .field("speedScale", &PushNotification::speedScale)
            .field("isTest", &PushNotification::isTest)
            .field("nameOfCategoriesArr", &PushNotification::nameOfCategoriesArr);
    }
};
