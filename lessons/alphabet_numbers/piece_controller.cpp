#include "lessons/alphabet_numbers/piece_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/common/lesson_progress.h"

void PieceController::start() {
    characterAudioSource = object().getComponent<engine::AudioSource>();
    alphabetAnimation = object().getComponent<engine::ClipAnimation>();
    if (engine::Object* first = object().child(0))
        _fallCalCollider = first->getComponent<engine::BoxCollider2D>();
    _alphabetImage = object().getComponent<engine::Image>();
    if (LetterNumberLesson::isNumberLesson())
        if (engine::Image* image = _alphabetImage.get()) image->setNativeSize();
    startRoutine(FitAfterFrame());
    _indexes = ++OpenLesson::Of(object()).pieces;
    if (engine::AudioSource* sound = characterAudioSource.get()) sound->clip = allSounds.longSound;
}

// A frame later the piece has its laid-out size: a number piece with a fill picture takes the
// picture's aspect, and the fallCal trigger takes the piece's size (or the authored one).
engine::Routine PieceController::FitAfterFrame() {
    co_await engine::nextFrame();
    engine::Image* image = _alphabetImage.get();
    if (LetterNumberLesson::isNumberLesson() && isThereFillImage && image) {
        engine::Vec2 pic = image->sprite.size();
        engine::Vec2 size = object().rectSize();
        if (pic.x > 0) object().setSizeDelta({size.x, size.x * pic.y / pic.x});
    }
    if (engine::BoxCollider2D* fall = _fallCalCollider.get())
        fall->size = isThereFillImage ? object().rectSize() : sizeForCollider;
}

void PieceController::onDisable() {
    _alphabetImage = nullptr;
    isCatched = false;
    isDisposable = false;
    if (LessonProgress* p = OpenLesson::Find(&object())) p->pieces = 0;
}

void PieceController::onTriggerEnter(engine::Component& other) {
    if (!isDisposable && other.object().compareTag("disposser")) Dispose();
}

void PieceController::Dispose() {
    if (isDisposable) return;
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    if (LetterNumberLesson::isNumberLesson()) {
        // The number lesson's targets are made by the pieces as the sweep reaches them.
        if (lesson) lesson->CreateNumberTarget(*this);
    }
    if (engine::ClipAnimation* clip = alphabetAnimation.get()) clip->setEnabled(false);
    isDisposable = true;
    if (engine::Image* image = _alphabetImage.get()) image->raycastTarget = true;
    if (!LetterNumberLesson::isNumberLesson()) {
        // The outline appears where the piece stood and starts taking pieces.
        engine::Object* target = nullptr;
        if (lesson && _childNumber >= 0 &&
            _childNumber < static_cast<int>(lesson->blankimgobjectsArr.size()))
            target = lesson->blankimgobjectsArr[static_cast<size_t>(_childNumber)].get();
        if (!target) {
            engine::logLine("CharControllerAlphabetNumber: piece '" + object().name() +
                            "' has no drop target " + std::to_string(_childNumber));
            return;
        }
        if (auto* box = target->getComponent<engine::BoxCollider2D>()) box->setEnabled(true);
        if (auto* outline = target->getComponent<engine::Image>()) outline->setAlpha(1);
    }
}

ENGINE_REGISTER_COMPONENT(PieceController);
