/*
 * Turns a push message or a deep link into a train index and a wagon index and passes them to
 * OpenContent. Both sources store their texts in `category` and `content`, raise
 * `isOpenByPushNoti` and start parseValue, which resolves the train, waits for the home screen and
 * only then resolves the wagon. The flag protects those shared texts during the wait, and
 * `contentRequested` bars later requests once a wagon is handed on. A text that does not resolve
 * ends in GiveUp, which lets start-up go on. An "update" message goes to the parent gate instead.
 */
#include "services/push_notification.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "engine/core/log.h"
#include "services/open_content.h"
#include "services/validate_scripts_train_scene.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"
#include "shell/home_screen.h"
#include "shell/input_manager.h"

ENGINE_REGISTER_COMPONENT(PushNotification);

namespace {

// Without a GameController this is false, so a message that arrives before the controller exists
// counts as one during the splash.
bool splashFinished() {
    GameController* controller = GameController::instance.get();
    return controller && controller->isFlashScreenDone;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void PushNotification::start() {
    if (isTest) TestCall();
}

// Both callbacks hold a Ref and test it, so a delivery after this component is gone does nothing.
void PushNotification::OnServicesInit() {
    engine::Ref<PushNotification> self(this);
    notifications::PushMessaging::Get().Subscribe(
        [self](const std::string& token) {
            if (self) self->OnTokenReceived(token);
        },
        [self](const notifications::PushData& data) {
            if (self) self->OnMessageReceived(data);
        });
}

void PushNotification::OnTokenReceived(const std::string&) {}

void PushNotification::OnMessageReceived(const notifications::PushData& data) {
    if (allowOnlyOnce) {
        engine::logLine(
            "PushNotification: only the first message of a run is considered; this "
            "one is ignored");
        return;
    }
    // Set before the remaining checks, so a message that is late, oversized or unresolvable still
    // uses up the run's one chance.
    allowOnlyOnce = true;
    if (splashFinished()) {
        engine::logLine("PushNotification: a message after the splash is ignored");
        return;
    }
    if (isOpenByPushNoti || contentRequested) {
        engine::logLine(
            "PushNotification: content is being or has been opened in this run; the message is "
            "ignored");
        return;
    }
    // The limits are inclusive: 16 entries and texts of 256 characters pass, while a 17th entry or
    // a 257th character refuses the whole message.
    bool tooLong = data.size() > kMaxEntries;
    for (const auto& [key, value] : data)
        tooLong = tooLong || key.size() > kMaxText || value.size() > kMaxText;
    if (tooLong) {
        GiveUp("the message has more than " + std::to_string(kMaxEntries) +
               " entries or a text longer than " + std::to_string(kMaxText) + " characters");
        return;
    }
    EventLog::Instance()->LogEventWith("home_screen", "user_actions", "push_notification_open");

    // Gives a pointer into `data`, or null for an absent key. The pointers hold only during this
    // call, hence the copies into members before a routine starts.
    auto find = [&data](const char* key) -> const std::string* {
        auto it = data.find(key);
        return it == data.end() ? nullptr : &it->second;
    };
    const std::string* actionValue = find(KEYACTION);
    if (actionValue) action = *actionValue;
    if (actionValue && *actionValue == "update") {
        isOpenByPushNoti = false;
        startRoutine(OpenStorePage());
        return;
    }
    const std::string* categoryValue = find(KEYFORCATEGORY);
    const std::string* contentValue = find(KEYFORCONTENT);
    if (categoryValue && contentValue) {
        category = *categoryValue;
        content = *contentValue;
        isOpenByPushNoti = true;
        startRoutine(parseValue());
        return;
    }
    engine::logLine(std::string("PushNotification: the message has no ") +
                    (categoryValue  ? "content"
                     : contentValue ? "category"
                                    : "category or content") +
                    "; nothing is opened");
    isOpenByPushNoti = false;
    OpenContent::Instance()->isContentOpen = true;
}

engine::Routine PushNotification::OpenStorePage() {
    // The gate lives on the home screen; it is asked once the splash has made way for it and the
    // home screen has arrived and taken input (closing the gate opens input: never before then).
    auto ready = engine::until([] {
        InputManager* input = InputManager::instance.get();
        return ValidateScriptsTrainScene::instance.get() != nullptr && splashFinished() && input &&
               input->isCanInput();
    });
    co_await ready;
    ValidateScriptsTrainScene::OpenFor(ValidateScriptsTrainScene::kUpdate);
}

// Applies neither the first-message rule nor the splash test; only an opening under way or done
// stops a link. So a link can still open a wagon after a message that gave up.
void PushNotification::OpenContentByDeepLink(std::string catText, std::string conText) {
    if (isOpenByPushNoti || contentRequested) {
        engine::logLine(
            "PushNotification: content is being or has been opened in this run; the "
            "link to " +
            engine::jsonQuote(catText) + ":" + engine::jsonQuote(conText) + " is ignored");
        return;
    }
    // Has to be up before the routine waits: parseValue reads `content` only after the home screen
    // is ready, and a second link let in meanwhile would replace the first one's text.
    isOpenByPushNoti = true;
    category = std::move(catText);
    content = std::move(conText);
    startRoutine(parseValue());
}

void PushNotification::TestCall() {
    isOpenByPushNoti = true;
    startRoutine(parseValue());
}

std::optional<int> PushNotification::ParseWhole(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin == end) return std::nullopt;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Leftover characters and overflow both give nothing: "3a", "+3" and "99999999999" fail, while
    // "-2" gives -2 and "007" gives 7. parseValue then tries the text as a name or label.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int PushNotification::FindIndex(const std::vector<std::string>& array, const std::string& wanted) {
    // A label spelled exactly wins: the tracing train has both "G" and "g".
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i] == wanted) return static_cast<int>(i);
    // Runs only after the whole exact pass: for {"G", "g"} and "g" the first loop gives 1, where
    // this one would stop at 0.
    for (size_t i = 0; i < array.size(); ++i)
        if (sameIgnoringCase(array[i], wanted)) return static_cast<int>(i);
    return -1;
}

engine::Routine PushNotification::parseValue() {
    if (std::optional<int> k = ParseWhole(category)) {
        cat = *k;
    } else if (std::optional<Category::CategoryType> named = Category::FromName(category)) {
        cat = static_cast<int>(*named);
    } else {
        GiveUp("no category " + engine::jsonQuote(category));
        co_return;
    }
    if (cat < 0 || cat >= Category::kCategoryCount) {
        GiveUp("category " + std::to_string(cat) + " is not 0 to " +
               std::to_string(Category::kCategoryCount - 1));
        co_return;
    }
    categorytype = static_cast<Category::CategoryType>(cat);

    // A wagon named by its index waits for the home screen as one named by its label does: the
    // drive to it must start from the same point, or it meets the home screen's entrance with
    // input still closed and the switch to the train is refused.
    auto homeReady = engine::until([] { return HomeScreen::Get().Ready(); });
    co_await homeReady;
    // A number is taken as an index without looking at the labels. On train 0, "3" is read as 3
    // and becomes wagon 2, and "0" becomes -1; the wagon index is handed on without a range test
    // here.
    if (std::optional<int> i = ParseWhole(content)) {
        con = *i;
    } else {
        con = FindIndex(HomeScreen::Get().WagonLabels(cat), content);
        if (con == -1) {
            GiveUp("no wagon labelled " + engine::jsonQuote(content) + " on train " +
                   std::to_string(cat));
            co_return;
        }
    }
    // The numbers train's wagon for "1" is its first: content N is wagon N - 1 (the lowest int
    // has no N - 1 and stays out of range, as every negative wagon is).
    if (cat == 0 && con != std::numeric_limits<int>::min()) con -= 1;
    contentRequested = true;
    OpenContent* opener = OpenContent::Instance();
    opener->startRoutine(opener->OpenThisContentCoro(cat, con));
}

void PushNotification::GiveUp(const std::string& why) {
    engine::logLine("PushNotification: " + why + "; nothing is opened");
    // Lowering the flag lets a later deep link try again; `allowOnlyOnce` stays set, so a later
    // message cannot.
    isOpenByPushNoti = false;
    OpenContent::Instance()->isContentOpen = true;
}
