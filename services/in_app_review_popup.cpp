#include "services/in_app_review_popup.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "services/validate_scripts_train_scene.h"
#include "shell/event_log.h"

ENGINE_REGISTER_COMPONENT(InAppReviewPopUp);

namespace {
// The time part written after the day: the day is stored "at midnight".
constexpr std::string_view kMidnight = " 00:00:00";
}  // namespace

std::string InAppReviewPopUp::FormatCallDate(const engine::Date& day) {
    return engine::formatDate(day) + std::string(kMidnight);
}

// Texts shorter than 10 characters are refused first, because substr(10) would throw on them. A
// text of exactly 10 is a bare day, and a longer one must be 19 long, the day plus the 9
// characters of the midnight suffix.
std::optional<engine::Date> InAppReviewPopUp::ParseCallDate(const std::string& text) {
    std::string_view v = text;
    if (v.size() < 10) return std::nullopt;
    std::string_view rest = v.substr(10);
    // The time part is ours and always midnight; a bare day is accepted as well.
    if (!rest.empty() && rest != kMidnight) return std::nullopt;
    return engine::parseDate(v.substr(0, 10));
}

void InAppReviewPopUp::onEnable() {
    if (!CheckRated() && androidDis) androidDis->setActive(true);
}

bool InAppReviewPopUp::CheckRated() const {
    return engine::platform().settings().getInt(RATEUSFLAG) == 1;
}

bool InAppReviewPopUp::IsFirstCallForDay() {
    engine::SettingsStore& store = engine::platform().settings();
    engine::Date today = engine::platform().calendar().today();
    std::string last = store.getString(LastCallDateKey);
    if (!last.empty()) {
        if (std::optional<engine::Date> day = ParseCallDate(last)) {
            if (*day == today) return false;
        } else {
            engine::logLine("InAppReviewPopUp: the stored " + LastCallDateKey + " " +
                            engine::jsonQuote(last) + " cannot be read; counted as another day");
        }
    }
    // Written before returning true, so a second call on the same day finds an equal date and
    // returns false.
    store.setString(LastCallDateKey, FormatCallDate(today));
    store.save();
    return true;
}

void InAppReviewPopUp::ShowPopUp() {
    // The order matters: IsFirstCallForDay stores today as a side effect, so the rated check has
    // to short-circuit before it.
    if (CheckRated() || !IsFirstCallForDay()) return;
    EventLog::Instance()->SetEventScreenView("RateUS Screen");
    if (!popUp) {
        engine::logLine("InAppReviewPopUp on " + object().path() + ": no popUp panel to show");
        return;
    }
    popUp->setActive(true);
}

void InAppReviewPopUp::OpenRetUs() {
    EventLog::Instance()->LogEventWith("rateus_clicked", "user_actions", "rateus");
    // "Rated" is stored by the gate once a grown-up has passed it (kRateFromPopUp): a child who
    // taps "Rate now" and closes the gate has not silenced the offer for good.
    RateUsNow();
    ClosePopUp();
}

void InAppReviewPopUp::MayBeClick() {
    ClosePopUp();
    EventLog::Instance()->LogEventWith("rateus_later_clicked", "user_actions", "rateus_later");
}

void InAppReviewPopUp::ClosePopUp() {
    if (popUp) popUp->setActive(false);
}

void InAppReviewPopUp::RateUsNow() {
    // The store is an outside page: it opens only behind the parent gate, which knows each
    // platform's page (and says so where there is none).
    ValidateScriptsTrainScene::OpenFor(ValidateScriptsTrainScene::kRateFromPopUp);
}
