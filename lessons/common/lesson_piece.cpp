#include "lessons/common/lesson_piece.h"

#include <algorithm>

void LessonCast::Join(LessonPiece& piece) {
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const engine::Ref<LessonPiece>& r) { return !r; }),
              all.end());
    all.emplace_back(&piece);
}

void LessonCast::PlayAll() {
    std::vector<engine::Ref<LessonPiece>> now = all;
    for (auto& piece : now)
        if (LessonPiece* p = piece.get()) p->PlayAnim();
}

void LessonCast::Forget(const LessonPiece* piece) {
    idle.erase(
        std::remove_if(idle.begin(), idle.end(),
                       [piece](const engine::Ref<LessonPiece>& r) { return r.get() == piece; }),
        idle.end());
}
