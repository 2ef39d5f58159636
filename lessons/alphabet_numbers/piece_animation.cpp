#include "lessons/alphabet_numbers/piece_animation.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/motion/skeleton_figure.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_lesson_kind.h"
#include "lessons/alphabet_numbers/piece_target.h"
#include "lessons/common/idle_prompt.h"
#include "lessons/common/lesson_progress.h"

namespace {
constexpr float kPicturePlay = 1.2f;    // a number piece pressed (its trigger keeps its size)
constexpr double kShortRelease = 0.05;  // a short number's piece stops this long after release

bool fillPictures() {
    const PieceLessonKind* kind = PieceLessonKind::Open();
    return kind && kind->look().fillPictures;
}
}  // namespace

void PieceAnimation::start() {
    _charcaterAudioSource = object().getComponent<engine::AudioSource>();
    _orginal = object().localScale();
    if (!fillPictures() && !isAlphabet) {
        engine::Object* third = object().child(2);
        if (auto* figure = third ? third->getComponent<engine::SkeletonGraphic>() : nullptr)
            figure->setAnimation(0, stopAnimationName, true);
    }
    OpenLesson::CastOf(object()).Join(*this);
    invoke("AssignParts", 1);
}

void PieceAnimation::AssignParts() {
    _characterImage = object().getComponent<engine::Image>();
    animatedObj = isAlphabet ? object().child(1) : object().find(kFigureChild);
    if (isSign) {
        playFigure(object().name());
    } else if (isAlphabet && fillPictures()) {
        playFigure("Idle");
    }
    StopAnim();
}

void PieceAnimation::playFigure(const std::string& animation) {
    engine::Object* form = animatedObj.get();
    if (auto* figure = form ? form->getComponent<engine::SkeletonGraphic>() : nullptr)
        figure->setAnimation(0, animation, true);
}

float PieceAnimation::PlayScale() const {
    const PieceLessonKind* kind = PieceLessonKind::Open();
    if (!kind) return 0;
    return kind->PlayScale(LetterNumberLesson::instance.get(), *this,
                           OpenLesson::Of(object()).completionRun);
}

void PieceAnimation::PlayAnim() {
    float k = PlayScale();
    object().setLocalScale(k > 0 ? _orginal * k : engine::Vec3{1, 1, 1});
    if (fillPictures())
        if (engine::Object* trigger = object().child(0)) {
            float inv = 1 / kPicturePlay;
            trigger->setLocalScale({inv, inv, inv});
        }
    _isPlaying = true;
    if (isAlphabet) {
        if (engine::Object* form = animatedObj.get()) form->setActive(true);
        if (engine::Image* image = _characterImage.get()) image->setEnabled(false);
    } else {
        playFigure(dragAnimationName);
    }
}

void PieceAnimation::StopAnim() {
    _isPlaying = false;
    if (isAlphabet) {
        if (engine::Object* form = animatedObj.get()) form->setActive(false);
        if (engine::Image* image = _characterImage.get()) image->setEnabled(true);
    } else {
        playFigure(stopAnimationName);
    }
}

void PieceAnimation::PlaySound() {
    if (engine::AudioSource* s = _charcaterAudioSource.get()) s->play();
}

void PieceAnimation::StopSound() {
    if (engine::AudioSource* s = _charcaterAudioSource.get()) s->stop();
}

void PieceAnimation::StopUnlessComplete() {
    if (!OpenLesson::Of(object()).complete && !OpenLesson::Of(object()).completionRun) StopAnim();
}

void PieceAnimation::update() {
    if (_isPlaying) return;
    float k = std::clamp(float(engine::gameTime().deltaTime()) * _smoothness, 0.0f, 1.0f);
    engine::Vec3 s = object().localScale();
    object().setLocalScale(s + (_orginal - s) * k);
    if (fillPictures())
        if (engine::Object* trigger = object().child(0)) {
            engine::Vec3 now = object().localScale();
            trigger->setLocalScale({2 - now.x, 2 - now.y, 2 - now.z});
        }
}

void PieceAnimation::onPointerDown(engine::PointerEvent&) {
    LessonIdlePrompt::StopPromptedPiece(object());
    if (OpenLesson::Of(object()).completionRun) return;
    object().setAsLastSibling();
    PlayAnim();
    PlaySound();
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    if (!lesson) return;
    lesson->currentObj = gameObject();
    // Touching another piece cuts off the placement sound still playing.
    engine::Object* previous = lesson->previousObj.get();
    if (previous && previous != lesson->currentObj.get()) {
        for (auto& target : lesson->blankimgobjectsArr) {
            engine::Object* t = target.get();
            auto* sound = t ? t->getComponent<engine::AudioSource>() : nullptr;
            if (sound && sound->isPlaying()) {
                sound->stop();
                break;
            }
        }
    }
}

void PieceAnimation::onPointerUp(engine::PointerEvent&) {
    LessonIdlePrompt::StopPromptedPiece(object());
    if (LetterNumberLesson* lesson = LetterNumberLesson::instance.get())
        lesson->previousObj = gameObject();
    bool done = OpenLesson::Of(object()).completionRun;
    if (!done) StopSound();
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    const PieceLessonKind* kind = PieceLessonKind::Open();
    if (kind && kind->StopsLateOnRelease(lesson)) {
        invoke("StopUnlessComplete", kShortRelease);
    } else if (!done) {
        StopAnim();
    }
}

void PieceAnimation::onDisable() {
    if (LessonCast* cast = OpenLesson::FindCast(&object())) cast->all.clear();
    _isPlaying = false;
    isAlphabet = false;
}

ENGINE_REGISTER_COMPONENT(PieceAnimation);
