/*
 * Finds the OpenLesson of a scene from an object anywhere in it, climbing to the object's root and
 * then looking through the scene's roots. Of and CastOf add the component when none is found; Find
 * and FindCast return null instead, so asking through them leaves the scene unchanged.
 */
#include "lessons/common/lesson_progress.h"

#include "engine/core/scene.h"
#include "engine/core/schema.h"

namespace {

const engine::Object& rootOf(const engine::Object& o) {
    const engine::Object* root = &o;
    while (root->parent()) root = root->parent();
    return *root;
}

}  // namespace

OpenLesson* OpenLesson::FindOpen(const engine::Object* inLesson) {
    if (!inLesson) return nullptr;
    const engine::Object& root = rootOf(*inLesson);
    // The whole list of roots is searched, since the component may sit on another root than this
    // object's.
    if (engine::Scene* scene = root.scene())
        for (const auto& r : scene->roots())
            if (OpenLesson* open = r->getComponent<OpenLesson>()) return open;
    return root.getComponent<OpenLesson>();
}

OpenLesson& OpenLesson::OpenOf(const engine::Object& inLesson) {
    if (OpenLesson* found = FindOpen(&inLesson)) return *found;
    return *const_cast<engine::Object&>(rootOf(inLesson)).addComponent<OpenLesson>();
}

LessonProgress* OpenLesson::Find(const engine::Object* inLesson) {
    OpenLesson* open = FindOpen(inLesson);
    return open ? &open->progress : nullptr;
}

LessonProgress& OpenLesson::Of(const engine::Object& inLesson) {
    return OpenOf(inLesson).progress;
}

LessonCast* OpenLesson::FindCast(const engine::Object* inLesson) {
    OpenLesson* open = FindOpen(inLesson);
    return open ? &open->cast : nullptr;
}

LessonCast& OpenLesson::CastOf(const engine::Object& inLesson) {
    return OpenOf(inLesson).cast;
}

ENGINE_REGISTER_COMPONENT(OpenLesson);
