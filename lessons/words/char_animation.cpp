#include "lessons/words/char_animation.h"

#include <algorithm>

#include "engine/core/world.h"
#include "lessons/common/idle_prompt.h"
#include "lessons/common/lesson_progress.h"

namespace {

constexpr float kPlayScale = 1.2f;     // a playing letter's growth
constexpr int kAnimatedFormChild = 2;  // children: 0 trigger, 1 particles, 2 animated form
constexpr double kAssignRetry = 1;     // seconds between looks for the animated form

}  // namespace

void CharAnimation::start() {
    _charcaterAudioSource = object().getComponent<engine::AudioSource>();
    _orginal = object().localScale();
    OpenLesson::CastOf(object()).Join(*this);
    if (object().childCount() > kAnimatedFormChild) {
        AssignParts();
    } else {
        invoke("LateAssign", kAssignRetry);
    }
}

void CharAnimation::LateAssign() {
    if (object().childCount() <= kAnimatedFormChild) {
        invoke("LateAssign", kAssignRetry);
        return;
    }
    AssignParts();
}

void CharAnimation::AssignParts() {
    animatedObj = object().child(kAnimatedFormChild);
    _characterImage = object().getComponent<engine::Image>();
    StopAnim();
}

void CharAnimation::PlayAnim() {
    Grow(kPlayScale, kPlayScale);
    ShowForm(true);
}

void CharAnimation::StopAnim() {
    _isPlaying = false;
    ShowForm(false);
}

// Once the word is complete every letter plays, and a finger changes nothing: not even the letter
// the idle prompt brought alive last is stopped, or it would drop out of the celebration.
void CharAnimation::onPointerDown(engine::PointerEvent&) {
    if (OpenLesson::Of(object()).complete) return;
    LessonIdlePrompt::StopPromptedPiece(object());
    object().setAsLastSibling();  // drawn over the other letters while it is held
    PlayAnim();
    PlaySound();
}

void CharAnimation::onPointerUp(engine::PointerEvent&) {
    if (OpenLesson::Of(object()).complete) return;
    LessonIdlePrompt::StopPromptedPiece(object());
    StopAnim();
    StopSound();
}

ENGINE_REGISTER_COMPONENT(CharAnimation);
