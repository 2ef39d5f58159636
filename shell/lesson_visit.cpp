/*
 * Holds at most one open visit and turns its course into log events. Begin and End both finish a
 * visit through Close, which logs first and then empties current_.
 */
#include "shell/lesson_visit.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/world.h"
#include "shell/event_log.h"

namespace {
// Without a world the clock reads 0, so such a visit lasts 0.0 seconds.
double now() {
    return engine::World::exists() ? engine::gameTime().unscaledTime() : 0.0;
}
}  // namespace

void LessonVisit::Log(const char* event, const std::string& more) const {
    if (!current_) return;
    EventLog::Instance()->LogEventWith(
        event, "user_learning",
        std::string(event) + "/" + current_->category + "/" + current_->item + more);
}

void LessonVisit::Begin(const std::string& category, const std::string& item) {
    // Compared before Close, which resets current_.
    const bool again = current_ && current_->category == category && current_->item == item;
    if (current_) Close(again);
    current_ = Open{category, item, now(), false};
}

void LessonVisit::WrongDrop() {
    Log("wrong_drop");
}

void LessonVisit::Finished() {
    if (!current_ || current_->finished) return;
    current_->finished = true;
    Log("lesson_finished");
}

void LessonVisit::End() {
    if (current_) Close(false);
}

void LessonVisit::Close(bool restarting) {
    char seconds[32];
    // A visit of 12.34 s gives "/12.3", appended after the item; a negative difference is logged
    // as 0.0.
    std::snprintf(seconds, sizeof seconds, "/%.1f", std::max(0.0, now() - current_->startedAt));
    Log("lesson_time", seconds);
    // Starting a finished item over is playing it again, not needing help.
    if (!current_->finished) Log(restarting ? "lesson_restarted" : "lesson_left_early");
    // Must come last, because Log writes nothing once current_ is empty.
    current_.reset();
}
