/*
 * Joins two sources by category name and item label: the home scene's trains say which items
 * exist, the event log says how each one went. The star, lookup and CSV functions walk
 * LearningTrains and then ItemsOf, so they share one order. ItemsOf reads the trains anew at each
 * call, while the figures are a summary the caller gets from CurrentProgress and passes on. With
 * no level manager the item lists are empty, so no star changes and the CSV holds only its header.
 */
#include "home/grownups/progress_view.h"

#include <cstdio>

#include "engine/platform/file_replace.h"
#include "engine/platform/platform.h"
#include "home/level_manager.h"
#include "home/train_scroll.h"
#include "shell/analytics_service.h"
#include "shell/category.h"

namespace grownups {

namespace {

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    // Inner quotes are doubled: `A,"B"` becomes `"A,""B"""`.
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace

std::vector<int> LearningTrains() {
    std::vector<int> trains;
    for (int k = 0; k < Category::kCategoryCount; ++k)
        if (static_cast<Category::CategoryType>(k) != Category::CategoryType::none)
            trains.push_back(k);
    return trains;
}

std::vector<TrainItem> ItemsOf(int k) {
    std::vector<TrainItem> items;
    LevelManager* switcher = LevelManager::instance.get();
    TrainScroll* train = switcher ? switcher->trainOf(k) : nullptr;
    if (!train) return items;
    const auto& labels = train->txt_wegonArr;
    for (size_t i = 0; i < labels.size(); ++i) {
        // `wagonObj` stays null when the labels outnumber the cars behind the engine: with 3 cars,
        // label 2 would need car 3. Callers must test it.
        TrainItem item{k, static_cast<int>(i), labels[i], nullptr};
        // The engine is the content's first car; wagon i follows it.
        if (i + 1 < train->allcomponentsArr.size())
            item.wagonObj = train->allcomponentsArr[i + 1].get();
        items.push_back(std::move(item));
    }
    return items;
}

// The first match in train order wins, and `found` is left as it was when nothing matches.
bool FindItem(const std::string& key, TrainItem& found) {
    for (int k : LearningTrains()) {
        const std::string category = Category::Name(static_cast<Category::CategoryType>(k));
        for (TrainItem& item : ItemsOf(k))
            if (ProgressSummary::Key(category, item.label) == key) {
                found = std::move(item);
                return true;
            }
    }
    return false;
}

ProgressSummary CurrentProgress() {
    return ProgressSummary::FromLog(LocalAnalytics::logFile());
}

void ShowDoneStars(const ProgressSummary& progress) {
    for (int k : LearningTrains()) {
        const std::string category = Category::Name(static_cast<Category::CategoryType>(k));
        for (const TrainItem& item : ItemsOf(k)) {
            if (!item.wagonObj) continue;
            // One finish is enough. Setting it both ways also takes a star off once the log no
            // longer shows a finish.
            if (engine::Object* star = item.wagonObj->find(kDoneStar))
                star->setActive(progress.ItemFor(category, item.label).finished > 0);
        }
    }
}

std::string ProgressCsv(const ProgressSummary& progress) {
    std::string csv = "train,item,finished,wrong_drops,restarts,left_early,seconds\n";
    for (int k : LearningTrains()) {
        const std::string category = Category::Name(static_cast<Category::CategoryType>(k));
        for (const TrainItem& item : ItemsOf(k)) {
            const ItemFigures f = progress.ItemFor(category, item.label);
            char seconds[32];
            // One decimal: 12.34 seconds is written as 12.3.
            std::snprintf(seconds, sizeof seconds, "%.1f", f.seconds);
            csv += csvField(category) + "," + csvField(item.label) + "," +
                   std::to_string(f.finished) + "," + std::to_string(f.wrongDrops) + "," +
                   std::to_string(f.restarts) + "," + std::to_string(f.leftEarly) + "," + seconds +
                   "\n";
        }
    }
    return csv;
}

std::filesystem::path SaveProgressCsv(const ProgressSummary& progress, std::string& problem) {
    const std::filesystem::path folder = engine::platform().dataFolder();
    if (folder.empty()) {
        problem = "this run keeps no files";
        return {};
    }
    // `ec` keeps create_directories from throwing; the result rests on replaceFile, which is given
    // `problem` to fill.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / "progress.csv";
    if (!engine::replaceFile(file, ProgressCsv(progress), &problem)) return {};
    return file;
}

}  // namespace grownups
