/*
 * Carries a lesson from one item to the next and out to the home screen. A press passes the input
 * gate, finds the neighbouring label on the open train, stores its content key in
 * LevelScreenEvent::loadObject and calls the kind's rebuild. The open item's place is not kept; it
 * is looked up from loadObject each time. PressLessonStep does not call EndLessonItem itself, so
 * ending the old item's work is left to the kind.
 */
#include "lessons/common/lesson_step.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/tween.h"
#include "lessons/common/drop_target.h"
#include "lessons/common/feedback_manager.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"
#include "shell/resource_paths.h"
#include "shell/shell_calls.h"

namespace {

void endWork(engine::Component& c) {
    c.cancelInvoke();
    c.stopAllRoutines();
}

void killTweensUnder(engine::Object& o) {
    engine::tween::kill(&o);
    for (int i = 0; i < o.childCount(); ++i)
        if (engine::Object* child = o.child(i)) killTweensUnder(*child);
}

// The open item's place among the open train's labels, or -1.
long openItemIndex(const std::vector<std::string>& labels) {
    const std::string label =
        Category::LabelForContentKey(Category::categorytype, LevelScreenEvent::loadObject);
    for (size_t k = 0; k < labels.size(); ++k)
        if (labels[k] == label) return static_cast<long>(k);
    // The exact pass covers the whole train first, so two labels that differ only in case are
    // still told apart.
    const std::string upper = ResourcePaths::Upper(label);
    for (size_t k = 0; k < labels.size(); ++k)
        if (ResourcePaths::Upper(labels[k]) == upper) return static_cast<long>(k);
    return -1;
}

}  // namespace

std::optional<std::string> NeighbourOfOpenItem(int step) {
    const std::vector<std::string>* labels = shell::OpenTrainLabels();
    if (!labels) return std::nullopt;
    const long at = openItemIndex(*labels);
    if (at < 0) return std::nullopt;
    const long k = at + step;
    // Signed arithmetic lets Previous at wagon 0 show up as -1; with 5 wagons, Next at index 4
    // gives 5 and also ends here.
    if (k < 0 || k >= static_cast<long>(labels->size())) return std::nullopt;
    return Category::ContentKeyForLabel(Category::categorytype, (*labels)[static_cast<size_t>(k)]);
}

TrainEnds OpenItemEnds() {
    const std::vector<std::string>* labels = shell::OpenTrainLabels();
    // An empty train has to leave here: further down its last index would be 0 - 1 = -1, which
    // equals the not-found result and would report last without first.
    if (!labels || labels->empty()) return {};
    const long at = openItemIndex(*labels);
    return {at == 0, at == static_cast<long>(labels->size()) - 1};
}

bool PressLessonStep(int step, const StepPress& how, const std::function<void()>& rebuild) {
    if (!shell::InputOpen()) return false;
    if (how.logged) {
        const char* event = step > 0   ? "next_clicked"
                            : step < 0 ? "previous_clicked"
                                       : "reload_clicked";
        const char* click = step > 0   ? "/next_click"
                            : step < 0 ? "/previous_click"
                                       : "/reload_click";
        // Logged before loadObject changes below, or the event would name the neighbour instead.
        Singleton<EventLog>::Instance()->LogEventWith(event, "user_actions",
                                                      LevelScreenEvent::loadObject + click);
    }
    shell::DelayInput(how.inputDelay);
    shell::PlaySound("NumberClick");
    if (step != 0) {
        std::optional<std::string> key = NeighbourOfOpenItem(step);
        if (!key) return false;
        LevelScreenEvent::loadObject = *key;
    }
    if (rebuild) rebuild();
    return true;
}

engine::Object* StopButtonFiguresTakingTouches() {
    engine::Object* group = engine::world().findWithTag("Open");
    if (group)
        for (engine::SkeletonGraphic* figure :
             group->getComponentsInChildren<engine::SkeletonGraphic>(true))
            figure->raycastTarget = false;
    return group;
}

void EndLessonItem(const LessonItemParts& parts) {
    for (engine::Component* c : parts.owners)
        if (c) endWork(*c);
    for (engine::Object* blank : engine::world().findAllWithTag("Blank"))
        if (DropTarget* target = blank->getComponent<DropTarget>()) endWork(*target);
    if (FeedbackManager* fm = FeedbackManager::instance.get()) fm->EndAnswer();
    // Sounds stop before the clips are destroyed, since the pointer to a source sitting on a clip
    // would dangle afterwards.
    for (engine::AudioSource* s : parts.sounds)
        if (s) s->stop();
    for (engine::Object* clip : parts.clips)
        if (clip) engine::Object::destroyImmediate(clip);
    if (engine::Object* layer = parts.layer) {
        killTweensUnder(*layer);
        // Set after the tweens are killed, or a running scale tween could write over it.
        layer->setLocalScale({1, 1, 1});
    }
}

void LeaveLesson(std::string_view who, const std::function<void()>& stopOwn) {
    if (!shell::InputOpen()) return;
    InputManager* gate = InputManager::instance.get();
    if (gate) gate->isCanInput(false);
    shell::PlaySound("SettingButtonClick");
    engine::Scene* active = engine::world().scenes().activeScene();
    if (!active || active->name() == GameController::kHomeScene) {
        // Nothing will unload, so the gate closed above has to be opened again or input would stay
        // shut.
        if (gate) gate->isCanInput(true);
        return;
    }
    if (stopOwn) stopOwn();
    if (GameController* controller = GameController::instance.get())
        controller->SceneUnLoad(active->name());
    else
        engine::logLine(std::string(who) + ": no GameController to leave the lesson with");
}
