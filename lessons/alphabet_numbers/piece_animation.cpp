/*
 * Turns presses and releases on a lesson piece into size, sound, drawing order and animation. At
 * start the piece joins the lesson's cast, and a second later AssignParts finds the object that
 * animates. PlayAnim and StopAnim then swap the form of an `isAlphabet` piece, or change the
 * looping figure animation of the others. The open PieceLessonKind decides the growth and whether
 * a release stops late. Once the lesson's completionRun is set, a press no longer grows the piece
 * or plays its sound.
 */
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

// False as well when no lesson kind is open, so callers then take the path for pieces without fill
// pictures.
bool fillPictures() {
    const PieceLessonKind* kind = PieceLessonKind::Open();
    return kind && kind->look().fillPictures;
}
}  // namespace

void PieceAnimation::start() {
    _charcaterAudioSource = object().getComponent<engine::AudioSource>();
    _orginal = object().localScale();
    // Sets the resting loop at once through the third child, because playFigure works on
    // `animatedObj`, which AssignParts fills only a second later.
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
    Grow(PlayScale(), kPicturePlay);
    if (isAlphabet)
        ShowForm(true);
    else
        playFigure(dragAnimationName);
}

void PieceAnimation::StopAnim() {
    _isPlaying = false;
    if (isAlphabet)
        ShowForm(false);
    else
        playFigure(stopAnimationName);
}

bool PieceAnimation::TriggerKeepsItsSize() const {
    return fillPictures();
}

void PieceAnimation::StopUnlessComplete() {
    // Checked when the delayed call fires, not at release: a lesson that completes within those
    // 0.05 seconds keeps its pieces playing.
    if (!OpenLesson::Of(object()).complete && !OpenLesson::Of(object()).completionRun) StopAnim();
}

void PieceAnimation::onPointerDown(engine::PointerEvent&) {
    LessonIdlePrompt::StopPromptedPiece(object());
    // Returns before the drawing order, the sound and `currentObj` are touched, so a press cannot
    // disturb the celebration.
    if (OpenLesson::Of(object()).completionRun) return;
    object().setAsLastSibling();
    PlayAnim();
    PlaySound();
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    if (!lesson) return;
    lesson->currentObj = gameObject();
    // Touching another piece cuts off the placement sound still playing.
    engine::Object* previous = lesson->previousObj.get();
    // `previousObj` is written on release, so here it still names the piece let go last. Pressing
    // that same piece again leaves its placement sound running.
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
    // Read once, before the stops below: during the completion run neither the sound nor the
    // animation is cut by lifting the finger.
    bool done = OpenLesson::Of(object()).completionRun;
    if (!done) StopSound();
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    const PieceLessonKind* kind = PieceLessonKind::Open();
    // The late branch needs no test of `done`, since StopUnlessComplete looks at the lesson's
    // state itself.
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
