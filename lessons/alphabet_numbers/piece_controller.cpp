/*
 * Prepares a lesson piece and frees it when the sweep arrives. start caches the components,
 * numbers the piece and loads its long sound, then a routine fits picture and trigger one frame
 * later. A trigger contact tagged "disposser" leads to Dispose, which sets `isDisposable` and
 * hands the piece to the open lesson kind. The piece count lives in the shared lesson progress,
 * and onDisable sets it back to zero.
 */
#include "lessons/alphabet_numbers/piece_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_lesson_kind.h"
#include "lessons/common/lesson_progress.h"

namespace {
bool fillPictures() {
    const PieceLessonKind* kind = PieceLessonKind::Open();
    return kind && kind->look().fillPictures;
}
}  // namespace

void PieceController::start() {
    characterAudioSource = object().getComponent<engine::AudioSource>();
    alphabetAnimation = object().getComponent<engine::ClipAnimation>();
    if (engine::Object* first = object().child(0))
        _fallCalCollider = first->getComponent<engine::BoxCollider2D>();
    _alphabetImage = object().getComponent<engine::Image>();
    if (fillPictures())
        if (engine::Image* image = _alphabetImage.get()) image->setNativeSize();
    startRoutine(FitAfterFrame());
    // Increments before storing, so the first piece gets 1 and the next 2.
    _indexes = ++OpenLesson::Of(object()).pieces;
    if (engine::AudioSource* sound = characterAudioSource.get()) sound->clip = allSounds.longSound;
}

// A frame later the piece has its laid-out size: a number piece with a fill picture takes the
// picture's aspect, and the fallCal trigger takes the piece's size (or the authored one).
engine::Routine PieceController::FitAfterFrame() {
    co_await engine::nextFrame();
    // Read after the wait, because onDisable may have emptied the reference during that frame; the
    // resize is then skipped.
    engine::Image* image = _alphabetImage.get();
    if (fillPictures() && isThereFillImage && image) {
        engine::Vec2 pic = image->sprite.size();
        engine::Vec2 size = object().rectSize();
        // Width stays and height follows the picture: a 400 by 300 picture on a piece 200 wide
        // gives 200 * 300 / 400 = 150. The test on `pic.x` avoids dividing by zero.
        if (pic.x > 0) object().setSizeDelta({size.x, size.x * pic.y / pic.x});
    }
    // Must follow the resize, so that a fill picture's trigger is measured from the adjusted
    // piece.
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
    // Dispose can also be called by name through the schema, so it guards itself against running
    // twice.
    if (isDisposable) return;
    if (engine::ClipAnimation* clip = alphabetAnimation.get()) clip->setEnabled(false);
    isDisposable = true;
    if (engine::Image* image = _alphabetImage.get()) image->raycastTarget = true;
    // The piece's drop target comes into play: the letter's outline, or the digit's own target.
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    // Both the lesson and its kind are required. Without them the piece still counts as freed, and
    // later contacts do not try again until onDisable clears the flag.
    PieceLessonKind* kind = PieceLessonKind::Open();
    if (lesson && kind)
        kind->PieceReached(*lesson, *this);
    else
        engine::logLine("CharControllerAlphabetNumber: piece '" + object().name() +
                        "' reached with no letter or number lesson open");
}

ENGINE_REGISTER_COMPONENT(PieceController);
