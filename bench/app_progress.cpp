// The progress figures from the on-device event log: what opening the grown-ups' corner costs.
//   BM_ProgressOfABoundedLog    the largest log the app keeps (it trims itself past 256 KiB), read
//                               and folded: the work of opening the page
//   BM_ProgressOfAYearUntrimmed a year of daily play as one log, never trimmed (the bound is what
//                               keeps the page away from this)
//   BM_AppendAcrossTheBound     appending events with the trims they bring, per event
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/calendar.h"
#include "engine/platform/platform.h"
#include "shell/analytics_service.h"
#include "shell/progress_summary.h"

namespace {
namespace fs = std::filesystem;

std::string line(const std::string& name, const std::string& detail, const std::string& date) {
    nlohmann::json j;
    j["time"] = 12.5;
    j["date"] = date;
    j["kind"] = "event";
    j["name"] = "evnt_" + name;
    j["params"] = nlohmann::json::array({{"evnt_type", "user_learning"}, {"evnt_detail", detail}});
    return j.dump() + "\n";
}

// A day of play: six items, each with a few drags and wrong drops, its clip and its time.
std::string day(const std::string& date) {
    static const char* items[] = {"words/APPLE", "numbers/7",  "CapitalABCD/B",
                                  "Fruit/Pear",  "shape/Star", "Color/Red"};
    std::string s;
    for (const char* item : items) {
        const std::string it = item;
        s += line("subcategory_clicked", it, date);
        for (int i = 0; i < 4; ++i) s += line("dragging_started", "dragging_started/" + it, date);
        s += line("wrong_drop", "wrong_drop/" + it, date);
        s += line("wrong_drop", "wrong_drop/" + it, date);
        s += line("dragging_completed", "dragging_completed/" + it, date);
        s += line("learning_completed", "learning_completed/" + it, date);
        s += line("lesson_finished", "lesson_finished/" + it, date);
        s += line("lesson_time", "lesson_time/" + it + "/61.5", date);
    }
    return s;
}

std::string dateOf(int i) {
    using namespace std::chrono;
    const year_month_day d{sys_days{year{2026} / January / 1} + days{i}};
    return engine::formatDate({int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))});
}

struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "wagon-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
        engine::setLogQuiet(true);
    }
    ~Folder() { fs::remove_all(path); }
};

void BM_ProgressOfABoundedLog(benchmark::State& state) {
    Folder folder;
    const fs::path file = folder.path / "events.jsonl";
    std::string text;
    for (int i = 0; text.size() < LocalAnalytics().trimAboveBytes; ++i) text += day(dateOf(i));
    std::ofstream(file, std::ios::binary) << text;
    for (auto _ : state) benchmark::DoNotOptimize(ProgressSummary::FromLog(file));
    state.counters["log_bytes"] = double(text.size());
}
BENCHMARK(BM_ProgressOfABoundedLog)->Unit(benchmark::kMillisecond);

void BM_ProgressOfAYearUntrimmed(benchmark::State& state) {
    Folder folder;
    const fs::path file = folder.path / "events.jsonl";
    std::string text;
    for (int i = 0; i < 365; ++i) text += day(dateOf(i));
    std::ofstream(file, std::ios::binary) << text;
    for (auto _ : state) benchmark::DoNotOptimize(ProgressSummary::FromLog(file));
    state.counters["log_bytes"] = double(text.size());
}
BENCHMARK(BM_ProgressOfAYearUntrimmed)->Unit(benchmark::kMillisecond);

void BM_AppendAcrossTheBound(benchmark::State& state) {
    Folder folder;
    auto world = std::make_unique<engine::World>();
    engine::PlatformServices p;
    p.dataFolder = folder.path;
    engine::installPlatform(std::move(p));
    LocalAnalytics local;
    for (auto _ : state)
        local.logEvent("evnt_wrong_drop",
                       {{"evnt_type", "user_learning"}, {"evnt_detail", "wrong_drop/words/APPLE"}});
    state.counters["log_bytes"] = double(fs::file_size(LocalAnalytics::logFile()));
    world.reset();
    engine::resetPlatform();
}
BENCHMARK(BM_AppendAcrossTheBound)->Unit(benchmark::kMicrosecond);

}  // namespace
