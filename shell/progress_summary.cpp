/*
 * Folds the lines of an event log into figures per item and seconds per day. FromLog passes each
 * line to Add, which merges a summary written by ToLine or counts one lesson event, and passes
 * over lines of another shape. Both kinds add to what is already there, so a summary and newer
 * events can stand in one log. Order matters for a clearing event, which drops what came before
 * it.
 */
#include "shell/progress_summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/platform/calendar.h"
#include "shell/analytics_service.h"
#include "shell/category.h"
#include "shell/resource_paths.h"

namespace {

using nlohmann::json;

// The length test comes first, because the subtraction would wrap round for a string shorter than
// the ending.
bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The detail of an event line (its "evnt_detail" parameter), or nothing.
std::string detailOf(const json& line) {
    auto params = line.find("params");
    if (params == line.end() || !params->is_array()) return {};
    for (const json& p : *params)
        if (p.is_array() && p.size() == 2 && p[0] == "evnt_detail" && p[1].is_string())
            return p[1].get<std::string>();
    return {};
}

// "NAME/CAT/REST" split after NAME into the category and the rest (no category: nothing).
struct Parts {
    // Views into the detail given to split, valid only as long as that string is.
    std::string_view category, rest;
};

// With the name "wrong_drop", "wrong_drop/animals/cat" gives "animals" and "cat", while
// "wrong_drop//cat" gives two empty views. Callers test the category for empty to see a failed
// split.
Parts split(std::string_view detail, std::string_view name) {
    if (detail.size() <= name.size() + 1 || detail.substr(0, name.size()) != name ||
        detail[name.size()] != '/')
        return {};
    std::string_view tail = detail.substr(name.size() + 1);
    const size_t slash = tail.find('/');
    if (slash == std::string_view::npos || slash == 0) return {};
    return {tail.substr(0, slash), tail.substr(slash + 1)};
}

// A missing or wrongly typed place counts as 0, so the other figures of a short array are still
// used.
int intOr0(const json& j, size_t i) {
    return i < j.size() && j[i].is_number_integer() ? j[i].get<int>() : 0;
}

double numberOr0(const json& j, size_t i) {
    return i < j.size() && j[i].is_number() ? j[i].get<double>() : 0.0;
}

}  // namespace

// An item of an unknown category is only put in upper case, so its figures are still kept.
std::string ProgressSummary::NormalisedItem(std::string_view category, std::string_view item) {
    auto type = Category::FromName(category);
    return ResourcePaths::Upper(type ? Category::ContentKeyForLabel(*type, item)
                                     : std::string(item));
}

std::string ProgressSummary::Key(std::string_view category, std::string_view item) {
    return std::string(category) + "/" + NormalisedItem(category, item);
}

// Uses find, so asking about an item without events adds no entry.
ItemFigures ProgressSummary::ItemFor(std::string_view category, std::string_view label) const {
    auto it = items.find(Key(category, label));
    return it == items.end() ? ItemFigures{} : it->second;
}

double ProgressSummary::SecondsOn(const std::string& date) const {
    auto it = days.find(date);
    return it == days.end() ? 0.0 : it->second;
}

// Items that needed no help are left out, so the result can be shorter than count.
std::vector<std::string> ProgressSummary::Hardest(size_t count) const {
    std::vector<std::pair<std::string, const ItemFigures*>> needy;
    for (const auto& [key, f] : items)
        if (f.helpNeeded() > 0) needy.emplace_back(key, &f);
    // Most help first, then the longer time: (3, 40 s), (3, 90 s), (5, 10 s) become (5, 10 s), (3,
    // 90 s), (3, 40 s). Full ties keep the order of items.
    std::stable_sort(needy.begin(), needy.end(), [](const auto& a, const auto& b) {
        if (a.second->helpNeeded() != b.second->helpNeeded())
            return a.second->helpNeeded() > b.second->helpNeeded();
        return a.second->seconds > b.second->seconds;
    });
    std::vector<std::string> keys;
    for (size_t i = 0; i < needy.size() && i < count; ++i) keys.push_back(needy[i].first);
    return keys;
}

void ProgressSummary::Add(const json& line) {
    if (!line.is_object()) return;
    const auto kind = line.find("kind");
    if (kind == line.end() || !kind->is_string()) return;

    if (*kind == kSummaryKind) {
        if (auto it = line.find("items"); it != line.end() && it->is_object())
            for (const auto& [key, f] : it->items()) {
                if (!f.is_array()) continue;
                // The key is taken as it stands, since ToLine wrote it already normalised.
                ItemFigures& mine = items[key];
                mine.finished += intOr0(f, 0);
                mine.wrongDrops += intOr0(f, 1);
                mine.restarts += intOr0(f, 2);
                mine.leftEarly += intOr0(f, 3);
                mine.seconds += numberOr0(f, 4);
            }
        // Only dates that parse may enter days: ToLine dereferences the parsed newest date without
        // a test.
        if (auto it = line.find("days"); it != line.end() && it->is_object())
            for (const auto& [date, s] : it->items())
                if (s.is_number() && engine::parseDate(date)) days[date] += s.get<double>();
        return;
    }
    if (*kind != "event") return;
    const auto nameIt = line.find("name");
    if (nameIt == line.end() || !nameIt->is_string()) return;
    const std::string name = nameIt->get<std::string>();
    const std::string detail = detailOf(line);

    // Only the ending is compared, because EventLog puts its prefix before the event name.
    if (endsWith(name, "progress_cleared")) {
        items.clear();
        days.clear();
        return;
    }
    // The positions are the case numbers of the switch below, with "lesson_time" as its default,
    // so both must change together. No name is the ending of another, so at most one matches.
    static constexpr std::string_view kItemEvents[] = {
        "lesson_finished", "wrong_drop", "lesson_restarted", "lesson_left_early", "lesson_time"};
    for (size_t which = 0; which < std::size(kItemEvents); ++which) {
        const std::string_view event = kItemEvents[which];
        if (!endsWith(name, event)) continue;
        const Parts p = split(detail, event);
        if (p.category.empty()) return;
        std::string_view tail = p.rest;
        double seconds = 0;
        if (event == "lesson_time") {
            // The item may itself hold no "/", but read the seconds from the last one.
            const size_t slash = tail.rfind('/');
            if (slash == std::string_view::npos) return;
            std::string_view number = tail.substr(slash + 1);
            // "cat/12.3" becomes the item "cat" and the number "12.3".
            tail = tail.substr(0, slash);
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
            // The whole text must be a number, so "12.3s" is refused. from_chars also accepts
            // "inf" and "nan", which would spoil the sums for good.
            if (ec != std::errc() || end != number.data() + number.size() ||
                !std::isfinite(seconds) || seconds < 0)
                return;
        }
        // Tested before the lookup below, which creates the entry when it is absent.
        if (tail.empty()) return;
        ItemFigures& f = items[Key(p.category, tail)];
        switch (which) {
            case 0:
                ++f.finished;
                break;
            case 1:
                ++f.wrongDrops;
                break;
            case 2:
                ++f.restarts;
                break;
            case 3:
                ++f.leftEarly;
                break;
            default: {
                f.seconds += seconds;
                // Time on a line without a valid date still counts for the item, but for no day.
                auto date = line.find("date");
                if (date != line.end() && date->is_string() &&
                    engine::parseDate(date->get<std::string>()))
                    days[date->get<std::string>()] += seconds;
            }
        }
        return;
    }
}

// Lines are added in the order readLog gives them; an empty path yields an empty summary.
ProgressSummary ProgressSummary::FromLog(const std::filesystem::path& file) {
    ProgressSummary summary;
    if (file.empty()) return summary;
    for (const json& line : LocalAnalytics::readLog(file)) summary.Add(line);
    return summary;
}

json ProgressSummary::ToLine() const {
    json j;
    j["kind"] = kSummaryKind;
    json itemsJson = json::object();
    // The order of the five figures is the one Add reads back by index.
    for (const auto& [key, f] : items)
        itemsJson[key] =
            json::array({f.finished, f.wrongDrops, f.restarts, f.leftEarly, f.seconds});
    j["items"] = itemsJson;
    json daysJson = json::object();
    if (!days.empty()) {
        // Dates as "YYYY-MM-DD" sort as the days do; keep the newest kKeptDays of them.
        const engine::Date newest = *engine::parseDate(days.rbegin()->first);
        using namespace std::chrono;
        // Going through sys_days makes the subtraction count real days across month and year ends.
        const sys_days last{year{newest.year} / month{unsigned(newest.month)} /
                            day{unsigned(newest.day)}};
        // The newest day is itself one of those kept, hence the minus 1: if kKeptDays were 3, 1
        // March in a common year would give 27 February.
        const year_month_day first{last - std::chrono::days{kKeptDays - 1}};
        const std::string from = engine::formatDate(
            {int(first.year()), int(unsigned(first.month())), int(unsigned(first.day()))});
        // The start date need not be present itself. The window is in calendar days, so days
        // without an entry use up places too.
        for (auto it = days.lower_bound(from); it != days.end(); ++it)
            daysJson[it->first] = it->second;
    }
    j["days"] = daysJson;
    return j;
}
