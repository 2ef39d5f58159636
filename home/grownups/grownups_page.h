// GrownUpsPage: the grown-ups' corner, opened from the settings panel through the parent gate.
//
// It shows, from the on-device event log only:
//   - for each learning train, its items' pictures in a row (as its wagons carry them), the
//     finished ones in colour and the rest faded, with "N of M";
//   - the time played on each of the last `daysShown` days as bars (today last);
//   - the items that needed most help (wrong drops, restarts, leaving early), with how many;
//   - "Practise these": up to `practiseCount` of those items one after another (PracticeRun);
//   - "Clear progress" (after a confirmation) and "Save as a file" (a CSV in the data folder, on
//     the desktop, with where it went).
// The page is drawn in two arrangements of the same sections: side by side on a wide screen and
// one above the other on a tall one (`landscapePlaces` / `portraitPlaces`), the whole sheet scaled
// to fit the screen.
//
// Content: the template Home/GrownUps (an overlay canvas of its own in the home scene, above the
// lessons and below the rate pop-up and the parent gate); its root object `GrownUpsPage` is
// inactive until the page opens. The texts with a %1 (and %2) get the figures.
// Meets: the parent gate (opens it), PracticeRun, the progress view (figures, items, stars, CSV),
// EventLog (the clearing's event), InputManager, SoundManager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

class GrownUpsPage : public engine::Component {
    ENGINE_COMPONENT(GrownUpsPage)
  public:
    static inline engine::Ref<GrownUpsPage> instance;

    // ---- Authored: where things are ----
    engine::Ref<engine::Object> pageObj;      // `GrownUpsPage`
    engine::Ref<engine::Object> sheetObj;     // holds every section; scaled to fit
    engine::Ref<engine::Object> learnedObj;   // the trains' rows are made in here
    engine::Ref<engine::Object> barsObj;      // the day bars are made in here
    engine::Ref<engine::Object> hardObj;      // the help-needed lines are made in here
    engine::Ref<engine::Object> hardNoneObj;  // shown when nothing needed help
    engine::Ref<engine::Button> practiseButton;
    engine::Ref<engine::Object> saveObj;  // only on the desktop
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Object> confirmObj;  // the clearing's question
    std::vector<engine::Ref<engine::Object>> sections;
    std::vector<engine::Vec2> landscapePlaces;  // one per section, in the sheet
    std::vector<engine::Vec2> portraitPlaces;
    engine::Vec2 landscapeSize{1840, 1000};
    engine::Vec2 portraitSize{1000, 1900};

    // ---- Authored: how things look and read ----
    std::vector<std::string> trainNames;  // by CategoryType value
    engine::Color textColor{0.23f, 0.18f, 0.42f, 1};
    engine::Color fadedColor{1, 1, 1, 0.22f};
    engine::Color barColor{0.16f, 0.43f, 0.71f, 1};
    engine::Color todayColor{0.9f, 0.33f, 0.24f, 1};
    float disabledAlpha = 0.4f;  // "Practise these" with nothing to practise
    int daysShown = 14;
    float barFullSeconds = 1800;  // a day of this much play fills a bar (more: bars scale down)
    int practiseCount = 5;
    std::string countFormat = "%1 of %2";
    std::string minutesFormat = "%1 min";
    std::string wrongOne = "1 wrong drop", wrongMany = "%1 wrong drops";
    std::string restartOne = "1 restart", restartMany = "%1 restarts";
    std::string leftOne = "left early once", leftMany = "left early %1 times";
    std::string savedFormat = "Saved to %1";
    std::string notSavedFormat = "Could not save the file: %1";
    std::string clearedText = "Progress cleared.";

    // Opens the page (the parent gate's passed action).
    static void OpenFromGate();
    void Open();
    void Close();
    void PractiseThese();
    void ClearProgress();  // asks first
    void ConfirmClear();
    void CancelClear();
    void SaveProgress();

    void awake() override;
    // Once the trains have their wagons: the finished ones get their stars.
    void start() override;

    static void describe(engine::Schema<GrownUpsPage>& s) {
        s.field("pageObj", &GrownUpsPage::pageObj)
            .field("sheetObj", &GrownUpsPage::sheetObj)
            .field("learnedObj", &GrownUpsPage::learnedObj)
            .field("barsObj", &GrownUpsPage::barsObj)
            .field("hardObj", &GrownUpsPage::hardObj)
            .field("hardNoneObj", &GrownUpsPage::hardNoneObj)
            .field("practiseButton", &GrownUpsPage::practiseButton)
            .field("saveObj", &GrownUpsPage::saveObj)
            .field("statusText", &GrownUpsPage::statusText)
            .field("confirmObj", &GrownUpsPage::confirmObj)
            .field("sections", &GrownUpsPage::sections)
            .field("landscapePlaces", &GrownUpsPage::landscapePlaces)
            .field("portraitPlaces", &GrownUpsPage::portraitPlaces)
            .field("landscapeSize", &GrownUpsPage::landscapeSize)
            .field("portraitSize", &GrownUpsPage::portraitSize)
            .field("trainNames", &GrownUpsPage::trainNames)
            .field("textColor", &GrownUpsPage::textColor)
            .field("fadedColor", &GrownUpsPage::fadedColor)
            .field("barColor", &GrownUpsPage::barColor)
            .field("todayColor", &GrownUpsPage::todayColor)
            .field("disabledAlpha", &GrownUpsPage::disabledAlpha)
            .field("daysShown", &GrownUpsPage::daysShown)
            .field("barFullSeconds", &GrownUpsPage::barFullSeconds)
            .field("practiseCount", &GrownUpsPage::practiseCount)
            .field("countFormat", &GrownUpsPage::countFormat)
            .field("minutesFormat", &GrownUpsPage::minutesFormat)
            .field("wrongOne", &GrownUpsPage::wrongOne)
            .field("wrongMany", &GrownUpsPage::wrongMany)
            .field("restartOne", &GrownUpsPage::restartOne)
            .field("restartMany", &GrownUpsPage::restartMany)
            .field("leftOne", &GrownUpsPage::leftOne)
            .field("leftMany", &GrownUpsPage::leftMany)
            .field("savedFormat", &GrownUpsPage::savedFormat)
            .field("notSavedFormat", &GrownUpsPage::notSavedFormat)
            .field("clearedText", &GrownUpsPage::clearedText)
            .method("Open", &GrownUpsPage::Open)
            .method("Close", &GrownUpsPage::Close)
            .method("PractiseThese", &GrownUpsPage::PractiseThese)
            .method("ClearProgress", &GrownUpsPage::ClearProgress)
            .method("ConfirmClear", &GrownUpsPage::ConfirmClear)
            .method("CancelClear", &GrownUpsPage::CancelClear)
            .method("SaveProgress", &GrownUpsPage::SaveProgress);
    }

    // "%1 wrong drops" with 3 for %1 (and %2 for `b`).
    static std::string Fill(const std::string& format, const std::string& a,
                            const std::string& b = {});
    // How the help an item needed reads: "3 wrong drops, 1 restart".
    std::string HelpText(int wrong, int restarts, int left) const;

  private:
    engine::Routine StarsWhenReady();
    void Refresh();
    void Arrange();
    void FillLearned(const class ProgressSummary& progress);
    void FillDays(const class ProgressSummary& progress);
    void FillHard(const class ProgressSummary& progress);
    void SetStatus(const std::string& text);
};
