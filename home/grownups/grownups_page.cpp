/*
 * Drives the grown-ups' page: opening it fits the sheet to the screen, then draws the learned
 * items, the daily bars and the hardest items from one progress summary. Drawn objects are
 * destroyed and rebuilt on a refresh, so pointers to them must not be kept. Arrange comes before
 * Refresh because the drawing measures its areas. Practising hides the page and passes the hardest
 * items to PracticeRun, while clearing asks first and then redraws.
 */
#include "home/grownups/grownups_page.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "home/grownups/practice_run.h"
#include "home/grownups/progress_view.h"
#include "home/home_calls.h"
#include "services/validate_scripts_train_scene.h"
#include "shell/analytics_service.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/home_screen.h"

ENGINE_REGISTER_COMPONENT(GrownUpsPage);

namespace {

using engine::Object;

// Runs during static initialisation, before a page exists. That works because the callback looks
// the page up only when it is called.
[[maybe_unused]] const bool registered = [] {
    ValidateScriptsTrainScene::RegisterAction(ValidateScriptsTrainScene::kGrownUps,
                                              [] { GrownUpsPage::OpenFromGate(); });
    return true;
}();

// A rectangle in `parent`, placed from the parent's top-left corner (y downwards).
Object* box(Object* parent, const std::string& name, float x, float y, float w, float h) {
    Object* o = Object::create(name, parent);
    engine::RectData& r = o->rect();
    // With both anchors and the pivot on the top-left corner, sizeDelta is the box's full size,
    // and a box asked for at y 40 gets anchoredPosition.y -40.
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 1};
    r.anchoredPosition = {x, -y};
    r.sizeDelta = {w, h};
    return o;
}

engine::Text* label(Object* o, const std::string& text, float size, engine::Color color,
                    int alignment = engine::Text::Center) {
    auto* t = o->addComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    // Labels take no touches, so they cannot block a control beneath them.
    t->raycastTarget = false;
    return t;
}

// The destruction has to be immediate: the loop ends only when childCount drops, and a deferred
// destroy would keep it running for ever.
void clearChildren(Object* o) {
    if (!o) return;
    while (o->childCount() > 0) Object::destroyImmediate(o->child(o->childCount() - 1));
}

// A small copy of what a wagon carries: its picture, or its letter or number in its colour.
void drawItem(Object* cell, const grownups::TrainItem& item, bool done, engine::Color faded,
              float side) {
    // The wagon's first child holds the parts to copy. Without it both lookups below stay null,
    // and the item is drawn as text in the default colour.
    Object* body =
        item.wagonObj && item.wagonObj->childCount() > 0 ? item.wagonObj->child(0) : nullptr;
    Object* cargo = body ? body->find("Cargo") : nullptr;
    Object* glyph = body ? body->find("Glyph") : nullptr;
    // A hidden Cargo, or one with no Image, falls through to the text form.
    if (cargo && cargo->activeSelf())
        if (auto* from = cargo->getComponent<engine::Image>()) {
            auto* image = cell->addComponent<engine::Image>();
            image->sprite = from->sprite;
            image->preserveAspect = true;
            image->raycastTarget = false;
            image->color = done ? from->color : faded;
            return;
        }
    engine::Color color{0.23f, 0.18f, 0.42f, 1};
    if (glyph)
        if (auto* from = glyph->getComponent<engine::Text>()) color = from->color;
    // Text keeps its own hue and takes only the faded alpha, whereas an unfinished picture above
    // takes the whole faded colour.
    if (!done) color = {color.r, color.g, color.b, faded.a};
    // Longer labels get a smaller font to fit the square: at side 100, "12" is drawn at size 80
    // and "100" at 45.
    label(cell, item.label, side * (item.label.size() > 2 ? 0.45f : 0.8f), color);
}

// Converts to a day count before subtracting, so stepping back over the start of a month or year
// gives a real date. The text serves as the key for SecondsOn.
std::string dateDaysBefore(const engine::Date& today, int back) {
    using namespace std::chrono;
    const sys_days d =
        sys_days{year{today.year} / month{unsigned(today.month)} / day{unsigned(today.day)}} -
        days{back};
    const year_month_day ymd{d};
    return engine::formatDate(
        {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))});
}

}  // namespace

void GrownUpsPage::awake() {
    if (!instance) instance = this;
}

void GrownUpsPage::start() {
    startRoutine(StarsWhenReady());
}

// Draws the stars once the home screen is ready, even if the page is never opened.
engine::Routine GrownUpsPage::StarsWhenReady() {
    co_await engine::until([] { return HomeScreen::Get().Ready(); });
    grownups::ShowDoneStars(grownups::CurrentProgress());
}

// Replaces %1 with `a` and %2 with `b` in one pass: "%1 of %2" with "3" and "26" gives "3 of 26".
// Inserted text is not scanned again, so a file path containing "%2" survives, and any other % is
// copied as it is.
std::string GrownUpsPage::Fill(const std::string& format, const std::string& a,
                               const std::string& b) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() &&
            (format[i + 1] == '1' || format[i + 1] == '2')) {
            out += format[i + 1] == '1' ? a : b;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// Joins the non-zero counts with commas: 2 wrong, 0 restarts and 1 left gives the filled
// wrongMany, then leftOne. The result is empty when all three are zero.
std::string GrownUpsPage::HelpText(int wrong, int restarts, int left) const {
    std::vector<std::string> parts;
    auto add = [&](int n, const std::string& one, const std::string& many) {
        if (n == 1) parts.push_back(one);
        if (n > 1) parts.push_back(Fill(many, std::to_string(n)));
    };
    add(wrong, wrongOne, wrongMany);
    add(restarts, restartOne, restartMany);
    add(left, leftOne, leftMany);
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ", ") + p;
    return text;
}

void GrownUpsPage::OpenFromGate() {
    if (GrownUpsPage* page = instance.get())
        page->Open();
    else
        engine::logLine("GrownUpsPage: no grown-ups' page in the home scene");
}

void GrownUpsPage::Open() {
    if (Object* page = pageObj.get()) page->setActive(true);
    // Close does not touch the confirmation, so a question left open last time is put away here.
    if (Object* confirm = confirmObj.get()) confirm->setActive(false);
    if (Object* save = saveObj.get())
        save->setActive(engine::platform().device().platformName() == engine::kPlatformDesktop);
    SetStatus("");
    Arrange();
    Refresh();
    home::setInput(true);
}

void GrownUpsPage::Close() {
    home::playSound("PopUpClose");
    if (Object* page = pageObj.get()) page->setActive(false);
    home::setInput(true);
}

// Picks the layout by the screen's shape; a square screen counts as landscape.
void GrownUpsPage::Arrange() {
    Object* page = pageObj.get();
    Object* sheet = sheetObj.get();
    if (!page || !sheet) return;
    const engine::Vec2 screen = page->rectSize();
    const bool tall = screen.y > screen.x;
    const engine::Vec2 size = tall ? portraitSize : landscapeSize;
    const auto& places = tall ? portraitPlaces : landscapePlaces;
    sheet->setSizeDelta(size);
    // The smaller ratio makes the whole sheet fit: a 1600 x 1200 sheet on a 1920 x 1080 screen has
    // ratios 1.2 and 0.9, so it is scaled by 0.9 to 1440 x 1080.
    const float scale = std::min(screen.x / size.x, screen.y / size.y);
    sheet->setLocalScale({scale, scale, 1});
    // Stops at the shorter list, so a section without a listed place stays where it is.
    for (size_t i = 0; i < sections.size() && i < places.size(); ++i)
        if (Object* s = sections[i].get()) s->setAnchoredPosition(places[i]);
}

// All sections and the stars share one summary, so their figures agree with each other.
void GrownUpsPage::Refresh() {
    const ProgressSummary progress = grownups::CurrentProgress();
    FillLearned(progress);
    FillDays(progress);
    FillHard(progress);
    grownups::ShowDoneStars(progress);
}

void GrownUpsPage::FillLearned(const ProgressSummary& progress) {
    Object* area = learnedObj.get();
    if (!area) return;
    clearChildren(area);
    const engine::Vec2 size = area->rectSize();
    const std::vector<int> trains = grownups::LearningTrains();
    // The minimum of 1 avoids a division by zero when there are no trains.
    const float rowH = size.y / float(std::max<size_t>(1, trains.size()));
    const float nameW = size.x * 0.26f;
    const float cellsW = size.x - nameW;
    for (size_t r = 0; r < trains.size(); ++r) {
        const int k = trains[r];
        const std::string category = Category::Name(static_cast<Category::CategoryType>(k));
        const std::vector<grownups::TrainItem> items = grownups::ItemsOf(k);
        Object* row = box(area, "Train_" + category, 0, rowH * float(r), size.x, rowH);
        int done = 0;
        // The comparison adds 0 or 1, so an item finished several times still counts once.
        for (const auto& item : items) done += progress.ItemFor(category, item.label).finished > 0;
        // trainNames is indexed by the train's number, not by its row; a number past its end falls
        // back to the category name.
        const std::string name = size_t(k) < trainNames.size() ? trainNames[size_t(k)] : category;
        label(box(row, "Name", 0, rowH * 0.08f, nameW, rowH * 0.5f), name, rowH * 0.3f, textColor,
              engine::Text::Left);
        label(box(row, "Count", 0, rowH * 0.55f, nameW, rowH * 0.38f),
              Fill(countFormat, std::to_string(done), std::to_string(items.size())), rowH * 0.24f,
              textColor, engine::Text::Left);
        // Skipped only after the labels are made, so an empty train still shows its name and a
        // count of zero.
        if (items.empty()) continue;
        // As many lines as make the pictures largest.
        const int n = int(items.size());
        int lines = 1;
        float side = 0;
        // Tries one to four lines, rounding the items per line up. With 26 items, cellsW 1300 and
        // rowH 200, one line allows a side of 50, two allow 92, three about 61 and four 46, so two
        // lines win. On a tie the fewer lines stay.
        for (int l = 1; l <= 4; ++l) {
            const int perLine = (n + l - 1) / l;
            const float s = std::min(cellsW / float(perLine), rowH * 0.92f / float(l));
            if (s > side) side = s, lines = l;
        }
        const int perLine = (n + lines - 1) / lines;
        for (int i = 0; i < n; ++i) {
            const auto& item = items[size_t(i)];
            Object* cell =
                box(row, "Item_" + item.label, nameW + side * float(i % perLine),
                    rowH * 0.04f + side * float(i / perLine), side * 0.94f, side * 0.94f);
            drawItem(cell, item, progress.ItemFor(category, item.label).finished > 0, fadedColor,
                     side);
        }
    }
}

void GrownUpsPage::FillDays(const ProgressSummary& progress) {
    Object* area = barsObj.get();
    if (!area || daysShown <= 0) return;
    clearChildren(area);
    const engine::Vec2 size = area->rectSize();
    const engine::Date today = engine::platform().calendar().today();
    std::vector<std::pair<std::string, double>> days;
    // Starting from barFullSeconds keeps short days short: at 1800, a longest day of 600 s fills a
    // third of the room. A day above it raises the scale for every bar, so none overflows.
    double most = barFullSeconds;
    // Runs from the oldest day to today; the colour choice below relies on today being last.
    for (int back = daysShown - 1; back >= 0; --back) {
        const std::string date = dateDaysBefore(today, back);
        days.emplace_back(date, progress.SecondsOn(date));
        most = std::max(most, days.back().second);
    }
    const float slot = size.x / float(days.size());
    const float labelH = size.y * 0.14f;
    // One label height is kept above for the minutes and one below for the date: a height of 100
    // leaves 72 for the bar.
    const float barRoom = size.y - 2 * labelH;
    for (size_t i = 0; i < days.size(); ++i) {
        const auto& [date, seconds] = days[i];
        // A day without any time still gets a bar 2 units high, so its place stays visible.
        const float h = std::max(2.0f, float(seconds / most) * barRoom);
        const float x = slot * float(i);
        // Since y runs downwards, the top is moved down by the unused room and all bars stand on
        // one base line: at height 100, a bar of 36 starts at 50 and ends at 86.
        Object* bar =
            box(area, "Day_" + date, x + slot * 0.18f, labelH + barRoom - h, slot * 0.64f, h);
        auto* image = bar->addComponent<engine::Image>();
        image->color = i + 1 == days.size() ? todayColor : barColor;
        image->raycastTarget = false;
        // Rounds to whole minutes and leaves out a zero: 29 s shows no label, 30 s shows 1.
        if (const long minutes = std::lround(seconds / 60); minutes > 0)
            label(box(area, "Minutes_" + date, x, labelH + barRoom - h - labelH, slot, labelH),
                  Fill(minutesFormat, std::to_string(minutes)), labelH * 0.6f, textColor);
        // Reads the day from index 8 of the date text, so it depends on formatDate's layout. Going
        // through a number drops a leading zero: "07" shows as 7.
        label(box(area, "Date_" + date, x, size.y - labelH, slot, labelH),
              std::to_string(std::stoi(date.substr(8))), labelH * 0.7f, textColor);
    }
}

void GrownUpsPage::FillHard(const ProgressSummary& progress) {
    Object* area = hardObj.get();
    if (!area) return;
    clearChildren(area);
    // A negative practiseCount would turn into a huge size_t, so it is raised to 0 first.
    const std::vector<std::string> keys = progress.Hardest(size_t(std::max(0, practiseCount)));
    const engine::Vec2 size = area->rectSize();
    // Divides by the number allowed, not the number found, so lines keep their height when fewer
    // items appear.
    const float lineH = size.y / float(std::max(1, practiseCount));
    int shown = 0;
    for (const std::string& key : keys) {
        grownups::TrainItem item;
        // A key that matches no wagon is passed over without raising `shown`, so the lines below
        // close up without a gap.
        if (!grownups::FindItem(key, item)) continue;
        // `at` throws for an unknown key, so the keys from Hardest must be present in
        // progress.items.
        const ItemFigures& f = progress.items.at(key);
        Object* line = box(area, "Hard_" + item.label, 0, lineH * float(shown), size.x, lineH);
        // Passes `done` as true, so the picture has its full colour whether or not the item was
        // ever finished.
        drawItem(box(line, "Picture", 0, lineH * 0.05f, lineH * 0.9f, lineH * 0.9f), item, true,
                 fadedColor, lineH * 0.9f);
        const std::string name =
            size_t(item.train) < trainNames.size() ? trainNames[size_t(item.train)] : std::string();
        label(box(line, "Text", lineH * 1.1f, 0, size.x - lineH * 1.1f, lineH),
              item.label + " (" + name + "): " + HelpText(f.wrongDrops, f.restarts, f.leftEarly),
              lineH * 0.36f, textColor, engine::Text::Left);
        ++shown;
    }
    if (Object* none = hardNoneObj.get()) none->setActive(shown == 0);
    if (engine::Button* practise = practiseButton.get()) {
        practise->interactable = shown > 0;
        // Nothing to practise: the button shows that it does nothing.
        if (auto* image = practise->object().getComponent<engine::Image>())
            image->color.a = shown > 0 ? 1.0f : disabledAlpha;
    }
}

// Works the list out again with the same limit and the same FindItem test as FillHard, instead of
// keeping what was drawn. A change to the selection in one has to be made in the other.
void GrownUpsPage::PractiseThese() {
    const ProgressSummary progress = grownups::CurrentProgress();
    std::vector<PracticeRun::Item> run;
    for (const std::string& key : progress.Hardest(size_t(std::max(0, practiseCount)))) {
        grownups::TrainItem item;
        if (grownups::FindItem(key, item)) run.push_back({item.train, item.wagon});
    }
    PracticeRun* runner = PracticeRun::instance.get();
    // Both failures return before the sound and before the page is hidden, so the page stays open
    // when no run can start.
    if (run.empty() || !runner) {
        if (!runner) engine::logLine("GrownUpsPage: no PracticeRun in the home scene");
        return;
    }
    home::playSound("SettingClick");
    if (Object* page = pageObj.get()) page->setActive(false);
    runner->Start(std::move(run));
}

// Only asks the question; the log is not cleared until ConfirmClear.
void GrownUpsPage::ClearProgress() {
    home::playSound("SettingClick");
    if (Object* confirm = confirmObj.get()) confirm->setActive(true);
}

void GrownUpsPage::CancelClear() {
    home::playSound("PopUpClose");
    if (Object* confirm = confirmObj.get()) confirm->setActive(false);
}

void GrownUpsPage::ConfirmClear() {
    if (Object* confirm = confirmObj.get()) confirm->setActive(false);
    // The log is emptied before the event is sent; the other way round, the event would be wiped
    // with it. Refresh comes after both, so the page is redrawn from what remains.
    LocalAnalytics::clearLog();
    // Also says so to any other service, and starts the new log: nothing before it counts.
    EventLog::Instance()->LogEventWith("progress_cleared", "user_actions", "progress_cleared");
    Refresh();
    SetStatus(clearedText);
}

void GrownUpsPage::SaveProgress() {
    home::playSound("SettingClick");
    std::string problem;
    const std::filesystem::path file =
        grownups::SaveProgressCsv(grownups::CurrentProgress(), problem);
    // An empty path is the sign of failure, and `problem` then carries the reason for both the log
    // and the status line.
    if (file.empty())
        engine::logLine("GrownUpsPage: the progress was not saved (" + problem + ")");
    else
        engine::logLine("GrownUpsPage: the progress was saved to " + file.string());
    SetStatus(file.empty() ? Fill(notSavedFormat, problem) : Fill(savedFormat, file.string()));
}

void GrownUpsPage::SetStatus(const std::string& text) {
    if (engine::Text* status = statusText.get()) status->text = text;
}
