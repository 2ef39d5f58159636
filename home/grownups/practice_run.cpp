/*
 * Plays a list of lessons back to back from one coroutine. Start hands the list to Run, which for
 * each item waits for a quiet home screen, asks OpenContent for the wagon and then polls the game
 * controller's visit until it is finished and closed. `running` is set in Start and cleared when
 * the loop ends, whether by the last item or by a break, so a second run cannot overlap the first.
 */
#include "home/grownups/practice_run.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "home/home_calls.h"
#include "lessons/common/lesson_kind.h"
#include "services/in_app_review_popup.h"
#include "services/open_content.h"
#include "shell/game_controller.h"
#include "shell/home_screen.h"

ENGINE_REGISTER_COMPONENT(PracticeRun);

namespace {

const LessonVisit* visit() {
    GameController* gc = GameController::instance.get();
    return gc ? &gc->visit : nullptr;
}

bool lessonOpen() {
    const LessonVisit* v = visit();
    return v && v->open();
}

bool ratePopUpOpen() {
    InAppReviewPopUp* rate = InAppReviewPopUp::InstanceIfAny();
    engine::Object* panel = rate ? rate->popUp.get() : nullptr;
    return panel && panel->activeInHierarchy();
}

}  // namespace

void PracticeRun::awake() {
    if (!instance) instance = this;
}

void PracticeRun::Start(std::vector<Item> items) {
    if (running || items.empty()) return;
    running = true;
    startRoutine(Run(std::move(items)));
}

engine::Routine PracticeRun::Run(std::vector<Item> items) {
    for (const Item& item : items) {
        // Home, settled, with nothing else opening.
        co_await engine::until(
            [] { return HomeScreen::Get().Ready() && !lessonOpen() && home::inputOpen(); });
        OpenContent::Instance()->OpenThisContent(item.train, item.wagon);
        const double asked = engine::gameTime().unscaledTime();
        const double timeout = openTimeoutSeconds;
        auto opened = engine::until([asked, timeout] {
            return lessonOpen() || engine::gameTime().unscaledTime() - asked > timeout;
        });
        co_await opened;
        // The wait ends on either condition, so this second look tells an opened lesson from a
        // timeout.
        if (!lessonOpen()) {
            engine::logLine("PracticeRun: train " + std::to_string(item.train) + " wagon " +
                            std::to_string(item.wagon) + " did not open; the run ends");
            break;
        }
        // The first test guards the second: visit() is non-null whenever a lesson is open.
        co_await engine::until([] { return !lessonOpen() || visit()->finished(); });
        if (!lessonOpen()) break;  // the child went home
        co_await engine::waitReal(leaveAfterSeconds);
        co_await engine::until([] { return !ratePopUpOpen() && home::inputOpen(); });
        // The child may have gone home during the pause or the pop-up.
        if (!lessonOpen()) break;
        if (LessonKind* kind = LessonKind::Current())
            kind->Leave();
        else
            engine::logLine("PracticeRun: no lesson kind to leave the lesson with");
        // For the last item this keeps `running` true until its lesson has closed.
        co_await engine::until([] { return !lessonOpen(); });
    }
    running = false;
}
