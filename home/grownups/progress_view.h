// What the home screen shows of the child's progress: the items of the category trains as their
// wagons carry them, the stars of finished wagons, and the per-item figures as a CSV file.
//
// The figures come from the on-device event log (ProgressSummary over LocalAnalytics' file); the
// items from the home scene's trains, so the corner always lists exactly the wagons a child can
// tap, in train order. The play-games train teaches no items of its own and is left out.
// Meets: LevelManager and TrainScroll (the trains), ProgressSummary and LocalAnalytics (shell).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "shell/progress_summary.h"

namespace grownups {

// A star child of a wagon that has been finished.
inline constexpr const char* kDoneStar = "DoneStar";

struct TrainItem {
    int train = 0;  // CategoryType value
    int wagon = 0;  // 0 is the first wagon
    std::string label;
    engine::Object* wagonObj = nullptr;  // valid for this frame only
};

// The category trains that teach items (every train but the play-games one), in order.
std::vector<int> LearningTrains();
// The wagons of train `k`, in train order (none before the home screen has started).
std::vector<TrainItem> ItemsOf(int k);
// The train and wagon whose item has `key` (ProgressSummary::Key), if any.
bool FindItem(const std::string& key, TrainItem& found);

// The figures of the event log now.
ProgressSummary CurrentProgress();

// Shows a wagon's star when its item is finished and hides it when it is not.
void ShowDoneStars(const ProgressSummary& progress);

// The per-item figures of every item of the learning trains, as CSV with a header line.
std::string ProgressCsv(const ProgressSummary& progress);
// Writes ProgressCsv to `progress.csv` in the data folder. The file's path, or empty with
// `problem` set.
std::filesystem::path SaveProgressCsv(const ProgressSummary& progress, std::string& problem);

}  // namespace grownups
