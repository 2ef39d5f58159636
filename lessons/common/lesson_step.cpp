#include "lessons/common/lesson_step.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/motion/tween.h"
#include "lessons/common/drop_target.h"
#include "lessons/common/feedback_manager.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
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

}  // namespace

void EndLessonItem(const LessonItemParts& parts) {
    for (engine::Component* c : parts.owners)
        if (c) endWork(*c);
    for (engine::Object* blank : engine::world().findAllWithTag("Blank"))
        if (DropTarget* target = blank->getComponent<DropTarget>()) endWork(*target);
    if (FeedbackManager* fm = FeedbackManager::instance.get()) fm->EndAnswer();
    for (engine::AudioSource* s : parts.sounds)
        if (s) s->stop();
    for (engine::Object* clip : parts.clips)
        if (clip) engine::Object::destroyImmediate(clip);
    if (engine::Object* layer = parts.layer) {
        killTweensUnder(*layer);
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
        if (gate) gate->isCanInput(true);
        return;
    }
    if (stopOwn) stopOwn();
    if (GameController* controller = GameController::instance.get())
        controller->SceneUnLoad(active->name());
    else
        engine::logLine(std::string(who) + ": no GameController to leave the lesson with");
}
