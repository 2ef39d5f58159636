#include "lessons/common/lesson_step.h"

#include "engine/core/world.h"
#include "engine/motion/tween.h"
#include "lessons/common/drop_target.h"
#include "lessons/common/feedback_manager.h"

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
