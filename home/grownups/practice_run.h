// PracticeRun: a short run of items for the child, started from the grown-ups' corner.
//
// Each item opens the way a push message or deep link opens one (OpenContent drives the home
// screen to its train and wagon, and the wagon opens its own lesson kind). Once its explanation
// clip has played, and `leaveAfterSeconds` later with no rate pop-up open, the lesson is left
// through its own back path and the next item opens; after the last one the child is on the home
// screen. A child who leaves a lesson before finishing it ends the run there (they are home).
// An item whose lesson does not open within `openTimeoutSeconds` ends the run with a log line.
//
// It lives on a root object of the home scene, which stays loaded under every lesson, so its
// routine keeps running while a lesson is open.
// Meets: OpenContent (services), GameController's lesson visit (shell), LessonKind
// (lessons/common), InAppReviewPopUp (services), the grown-ups' page (starts it).
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"

class PracticeRun : public engine::Component {
    ENGINE_COMPONENT(PracticeRun)
  public:
    struct Item {
        int train = 0;  // CategoryType value
        int wagon = 0;  // 0 is the first wagon
    };

    static inline engine::Ref<PracticeRun> instance;

    float leaveAfterSeconds = 4;    // after the clip's end, before leaving for the next item
    float openTimeoutSeconds = 20;  // an item's lesson must have opened by then
    bool running = false;

    // Starts a run of `items` (ignored while one runs).
    void Start(std::vector<Item> items);

    void awake() override;

    static void describe(engine::Schema<PracticeRun>& s) {
        s.field("leaveAfterSeconds", &PracticeRun::leaveAfterSeconds)
            .field("openTimeoutSeconds", &PracticeRun::openTimeoutSeconds);
    }

  private:
    engine::Routine Run(std::vector<Item> items);
};
