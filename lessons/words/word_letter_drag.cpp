/*
 * Gives the shared drag mechanism a letter's own answers: whether it may move, whether the
 * lesson's first drag has happened and where it may rest. The first-drag flag and the canvas scale
 * sit in the lesson's progress, so what one letter writes the others read, and disabling a letter
 * clears both flags for the lesson. The bounds need the half size, which is measured one second
 * after start.
 */
#include "lessons/words/word_letter_drag.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/words/char_controller.h"
#include "lessons/words/word_idle_prompt.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { WordLetterDrag::instance = nullptr; });
    return true;
}();
}  // namespace

void WordLetterDrag::awake() {
    instance = this;
    if (engine::Canvas* canvas = engine::ui::rootCanvasOf(object())) _playScreenCanvas = canvas;
    isOnOf = true;
    restRotation_ = object().rotation();
}

void WordLetterDrag::onDisable() {
    if (LessonProgress* progress = OpenLesson::Find(&object())) {
        progress->dragged = false;
        progress->canvasScaleRead = false;
    }
}

void WordLetterDrag::start() {
    LessonProgress& progress = OpenLesson::Of(object());
    // The first letter to start reads the scale and the others reuse it. Without a canvas the
    // stored scale stays as it was.
    if (!progress.canvasScaleRead) {
        if (engine::Canvas* canvas = _playScreenCanvas.get())
            progress.canvasScale = canvas->scaleFactor();
        progress.canvasScaleRead = true;
    }
    charController = object().getComponent<CharController>();
    _characterRectTransform = gameObject();
    if (!FindPlayArea(_leftUp, _rightDown))
        engine::logLine("MyDrage: the play area corners \"LeftUp\" and \"RightDown\" are missing");
    invoke("AfterOneSecondCountSize", 1);
}

void WordLetterDrag::AfterOneSecondCountSize() {
    // A letter 200 wide on a canvas scaled by 0.5 gets a half width of 50.
    engine::Vec2 size = object().rectSize();
    const float scale = OpenLesson::Of(object()).canvasScale;
    _halfSize = {size.x * scale * 0.5f, size.y * scale * 0.5f};
}

void WordLetterDrag::ValAssine() {
    newPos = object().position();
}

bool WordLetterDrag::LessonDragged() const {
    return OpenLesson::Of(object()).dragged;
}

bool WordLetterDrag::Free() const {
    // Without a controller, as before start has run, the letter is not free.
    CharController* c = charController.get();
    return c && c->isDisposable;
}

void WordLetterDrag::OnLessonFirstDrag() {
    // Every letter stays where it is now (the flights end).
    OpenLesson::Of(object()).dragged = true;
    for (WordLetterDrag* letter : engine::world().findObjectsOfType<WordLetterDrag>())
        if (letter->enabled()) letter->ValAssine();
}

void WordLetterDrag::RestartIdlePrompt() {
    if (WordIdlePrompt* idle = WordIdlePrompt::instance.get()) idle->ResetTime();
}

void WordLetterDrag::KeepInPlay(engine::Vec3& rest) const {
    KeepInside(rest, _halfSize, _leftUp, _rightDown);
}

ENGINE_REGISTER_COMPONENT(WordLetterDrag);
