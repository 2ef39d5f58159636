// InAppReviewPopUp: after an explanation clip has ended, asks the parent to rate the app in the
// store, at most once a calendar day and never again once the parent chose to rate.
//
// Settings store: "RATED" (1 once rated) and "LastCallDate" (the day of the last offer, written as
// "yyyy-mm-dd 00:00:00" and read back in the same form; the calendar is the platform's, so a
// headless run's --today fixes it). A stored date this build cannot read (an older build, another
// culture's form) is logged and counts as another day, so the offer keeps working and the value is
// replaced by a readable one. The date is written when the offer is shown, whether or not the
// parent answers.
//
// The panel lives in the home scene on an overlay canvas of its own (content/templates/
// RatePopUp.json), so it draws over whatever lesson is open; `popUp` is hidden unless offered.
// Meets: StopAll (asks for the offer), EventLog (screen view and the two button events), the
// parent gate (the store page opens only behind it, on Android and iOS).
#pragma once

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/platform/calendar.h"
#include "shell/singleton.h"

class InAppReviewPopUp : public Singleton<InAppReviewPopUp> {
    ENGINE_COMPONENT(InAppReviewPopUp)
  public:
    inline static const std::string RATEUSFLAG = "RATED";
    inline static const std::string LastCallDateKey = "LastCallDate";

    engine::Ref<engine::Object> popUp;       // the pop-up panel
    engine::Ref<engine::Object> androidDis;  // the panel's text for Android
    engine::Ref<engine::Object> iphoneDis;   // the iOS counterpart; no behaviour
    int displayAfter = 0;                    // no behaviour

    // Offers the pop-up when not rated and not yet offered today.
    void ShowPopUp();
    // The rate button: rated for good, panel hidden, the store page behind the parent gate.
    void OpenRetUs();
    // The later button.
    void MayBeClick();
    void ClosePopUp();
    bool CheckRated() const;
    // True the first time it is asked on a calendar day (and records the day).
    static bool IsFirstCallForDay();
    // Opens the parent gate for the store page (Android and iOS; other platforms have none).
    void RateUsNow();

    // The text form of a stored day, and reading it back (no value when it is not that form).
    static std::string FormatCallDate(const engine::Date& day);
    static std::optional<engine::Date> ParseCallDate(const std::string& text);

    void onEnable() override;

    static void describe(engine::Schema<InAppReviewPopUp>& s) {
        s.base<Singleton<InAppReviewPopUp>>()
            .field("popUp", &InAppReviewPopUp::popUp)
            .field("androidDis", &InAppReviewPopUp::androidDis)
            .field("iphoneDis", &InAppReviewPopUp::iphoneDis)
            .field("displayAfter", &InAppReviewPopUp::displayAfter)
            .method("ShowPopUp", &InAppReviewPopUp::ShowPopUp)
            .method("OpenRetUs", &InAppReviewPopUp::OpenRetUs)
            .method("MayBeClick", &InAppReviewPopUp::MayBeClick)
            .method("ClosePopUp", &InAppReviewPopUp::ClosePopUp)
            .method("RateUsNow", &InAppReviewPopUp::RateUsNow);
    }
};
