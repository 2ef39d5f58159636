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

LessonProgress* OpenLesson::Find(const engine::Object* inLesson) {
    if (!inLesson) return nullptr;
    const engine::Object& root = rootOf(*inLesson);
    if (engine::Scene* scene = root.scene())
        for (const auto& r : scene->roots())
            if (OpenLesson* open = r->getComponent<OpenLesson>()) return &open->progress;
    OpenLesson* open = root.getComponent<OpenLesson>();
    return open ? &open->progress : nullptr;
}

LessonProgress& OpenLesson::Of(const engine::Object& inLesson) {
    if (LessonProgress* found = Find(&inLesson)) return *found;
    return const_cast<engine::Object&>(rootOf(inLesson)).addComponent<OpenLesson>()->progress;
}

ENGINE_REGISTER_COMPONENT(OpenLesson);
