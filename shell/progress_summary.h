// ProgressSummary: what the child has learned and found hard, folded from the on-device event log.
//
// The grown-ups' corner and the wagons' stars read it; nothing here leaves the device. It is a
// fold over the log's lines, oldest first, so the same log always gives the same figures:
//   "lesson_finished/CAT/ITEM"        an item's explanation clip played to its end in a lesson
//   "wrong_drop/CAT/ITEM"             a piece dropped where it does not belong (once per drag)
//   "lesson_restarted/CAT/ITEM"       the lesson of the same item started over
//   "lesson_left_early/CAT/ITEM"      the item was left (home or another item) before its clip
//   "lesson_time/CAT/ITEM/SECONDS"    time spent on one visit of an item, counted on the day of
//                                     the line's "date"
//   "progress_cleared"                a grown-up cleared the progress: everything before is gone
// (event details, matched by the event name's ending so the facade's prefix does not matter).
// CAT is the CategoryType name, ITEM the item as its lesson names it (the word lessons use the
// upper-case content key, "APPLE"); ItemFor matches a wagon label to it.
//
// A line of kind "summary" holds the figures of lines that were trimmed from the front of the log
// (LocalAnalytics keeps the log bounded); folding it is the same as folding those lines, except
// that days older than kKeptDays before the newest one are not kept. Lines that are not events of
// this list are ignored.
// Meets: LocalAnalytics (trimming writes the summary line), the grown-ups' corner, the trains'
// stars.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

struct ItemFigures {
    int finished = 0;
    int wrongDrops = 0;
    int restarts = 0;
    int leftEarly = 0;
    double seconds = 0;

    // How much help the item needed: every wrong drop, restart and early leave counts one.
    int helpNeeded() const { return wrongDrops + restarts + leftEarly; }
    bool operator==(const ItemFigures&) const = default;
};

class ProgressSummary {
  public:
    static constexpr const char* kSummaryKind = "summary";
    // Days of play a summary line keeps, counted back from the newest day it holds.
    static constexpr int kKeptDays = 60;

    // "CAT/ITEM" -> figures.
    std::map<std::string, ItemFigures> items;
    // "YYYY-MM-DD" -> seconds in lessons.
    std::map<std::string, double> days;

    // Folds one line of the log.
    void Add(const nlohmann::json& line);
    // The folded figures of the log at `file` (a missing log gives an empty summary).
    static ProgressSummary FromLog(const std::filesystem::path& file);
    // The line that stands for these figures at the front of a trimmed log.
    nlohmann::json ToLine() const;

    static std::string Key(std::string_view category, std::string_view item);
    // The figures of the item a wagon labelled `label` of train `category` opens (none: zero).
    ItemFigures ItemFor(std::string_view category, std::string_view label) const;
    // Up to `count` keys of items that needed help, most first (ties: the longer time, then key).
    std::vector<std::string> Hardest(size_t count) const;
    // Seconds played on `date` ("YYYY-MM-DD").
    double SecondsOn(const std::string& date) const;

    bool operator==(const ProgressSummary&) const = default;

    // The key's item as its lesson names it, matched to a label: case aside, and the words
    // train's label-to-key rule applied.
    static std::string NormalisedItem(std::string_view category, std::string_view item);
};
