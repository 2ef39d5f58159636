// LessonVisit: one item's lesson as the child spends it, for the progress figures of the on-device
// event log (shell/progress_summary.h). The persistent controller holds the visit of the open
// lesson, so the shared lesson paths reach it from any lesson scene:
//   Begin       the lesson shows an item (its record is set): a visit of the same item again,
//               while one is open, is a restart; another item ends the open visit first
//   WrongDrop   a piece was dropped where it does not belong
//   Finished    the item's explanation clip played to its end
//   End         the lesson is left for the home screen
// Ending a visit logs its time ("lesson_time", unscaled seconds on the simulated clock, so a run
// at a higher time scale does not count more time) and, when it was not finished, that it was
// left early; an unfinished visit that starts over counts a restart instead. A finished item
// played again counts neither. Every event goes through
// EventLog with the type "user_learning" and a detail of the event's name, the category's name
// and the item.
// Meets: GameController (holds it), the lessons' record set-up, FeedbackManager, StopAll, the
// scene flow's way home.
#pragma once

#include <optional>
#include <string>

class LessonVisit {
  public:
    void Begin(const std::string& category, const std::string& item);
    void WrongDrop();
    void Finished();
    void End();

    bool open() const { return current_.has_value(); }
    bool finished() const { return current_ && current_->finished; }

  private:
    struct Open {
        std::string category, item;
        double startedAt = 0;
        bool finished = false;
    };
    void Close(bool restarting);
    void Log(const char* event, const std::string& more = {}) const;
    std::optional<Open> current_;
};
