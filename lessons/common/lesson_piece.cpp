/*
 * Grows a piece and eases it back, and keeps the lists through which the lesson reaches its
 * pieces. Grow sets _isPlaying, which holds update back; once that flag is cleared, update brings
 * the scale to _orginal frame by frame.
 */
#include "lessons/common/lesson_piece.h"

#include <algorithm>

#include "engine/core/world.h"

void LessonCast::Join(LessonPiece& piece) {
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const engine::Ref<LessonPiece>& r) { return !r; }),
              all.end());
    all.emplace_back(&piece);
}

void LessonCast::PlayAll() {
    // A copy is walked, because a PlayAnim that joins another piece would change the list under
    // the loop.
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

void LessonPiece::PlaySound() {
    if (engine::AudioSource* s = _charcaterAudioSource.get()) s->play();
}

void LessonPiece::StopSound() {
    if (engine::AudioSource* s = _charcaterAudioSource.get()) s->stop();
}

void LessonPiece::Grow(float factor, float triggerGrowth) {
    object().setLocalScale(factor > 0 ? _orginal * factor : engine::Vec3{1, 1, 1});
    if (TriggerKeepsItsSize())
        if (engine::Object* trigger = object().child(0)) {
            // A growth of 1.25 gives 0.8, and 1.25 * 0.8 is 1.
            const float inv = 1 / triggerGrowth;
            trigger->setLocalScale({inv, inv, inv});
        }
    _isPlaying = true;
}

void LessonPiece::ShowForm(bool on) {
    if (engine::Object* form = animatedObj.get()) form->setActive(on);
    if (engine::Image* image = _characterImage.get()) image->setEnabled(!on);
}

void LessonPiece::update() {
    if (_isPlaying) return;
    // At 5 per second a 0.02 s frame closes a tenth of the gap; the clamp keeps a long frame from
    // overshooting.
    const float k = std::clamp(float(engine::gameTime().deltaTime()) * _smoothness, 0.0f, 1.0f);
    const engine::Vec3 s = object().localScale();
    object().setLocalScale(s + (_orginal - s) * k);
    if (TriggerKeepsItsSize())
        if (engine::Object* trigger = object().child(0)) {
            // 2 - s stays close to 1 / s around 1: at 1.2 the trigger gets 0.8, which makes 0.96
            // in all.
            const engine::Vec3 now = object().localScale();
            trigger->setLocalScale({2 - now.x, 2 - now.y, 2 - now.z});
        }
}
