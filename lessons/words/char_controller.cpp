#include "lessons/words/char_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/words/word_outline.h"
#include "lessons/words/word_pop_in.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { CharController::instance = nullptr; });
    return true;
}();
}  // namespace

void CharController::awake() {
    instance = this;
}

void CharController::start() {
    _index = OpenLesson::Of(object()).pieces;
    _characterRectTransform = gameObject();
    _bc2dBoxCollider2D = object().getComponent<engine::BoxCollider2D>();
    if (engine::Object* first = object().child(0))
        _bc2d2BoxCollider2D = first->getComponent<engine::BoxCollider2D>();
    _alphabetImage = object().getComponent<engine::Image>();
    alphabetAnimation = object().getComponent<engine::ClipAnimation>();
    characterAudioSource = object().getComponent<engine::AudioSource>();
    FeelData();
    OpenLesson::Of(object()).pieces += 1;
}

void CharController::onDisable() {
    if (LessonProgress* p = OpenLesson::Find(&object())) p->pieces = 0;
}

void CharController::FeelData() {
    if (engine::Image* image = _alphabetImage.get()) {
        image->sprite = charactor.feelSprite;
        image->setNativeSize();
    }
    if (engine::AudioSource* sound = characterAudioSource.get())
        sound->clip = charactor.longSoundAudioClip;
    if (engine::Object* form = charactor.AnimateObj.instantiate(gameObject())) {
        _tempObj = form;
        form->setActive(false);
    } else {
        engine::logLine("CharController: letter '" + object().name() +
                        "' has no animated form (AnimateObj)");
    }
    startRoutine(Fitting());
    particlePrefab = object().child(1);
}

// One frame after FeelData, when the letter's rectangle has its final width: the letter takes its
// picture's aspect at that width, its "fallCal" trigger the same size, and the animated form the
// scale that makes it as wide as the letter.
engine::Routine CharController::Fitting() {
    co_await engine::nextFrame();
    engine::Vec2 sprite = charactor.feelSprite.size();
    if (sprite.x <= 0 || sprite.y <= 0) co_return;
    float w = object().rectSize().x;
    engine::Vec2 size{w, w * sprite.y / sprite.x};
    object().setSizeDelta(size);
    if (engine::BoxCollider2D* fall = _bc2d2BoxCollider2D.get()) fall->size = size;
    _newRatio = w / sprite.x;
    if (engine::Object* form = _tempObj.get()) {
        form->setLocalScale({_newRatio, _newRatio, 0});
        form->setLocalPosition({0, -20, 0});
    }
}

void CharController::onTriggerEnter(engine::Component& other) {
    if (other.object().compareTag("disposser") && !isDisposable) Dispose();
}

void CharController::Dispose() {
    // From now on a finger can take the letter.
    if (engine::Image* image = _alphabetImage.get()) image->raycastTarget = true;

    // The outline, remembered by the letter's index.
    engine::Object* blank = emptyCharacterObj.instantiate(gameObject());
    if (!blank) {
        engine::logLine("CharController: letter '" + object().name() +
                        "' has no outline template (emptyCharacterObj)");
    } else {
        WordPopIn* pop = WordPopIn::instance.get();
        if (pop && _index >= 0 && _index < static_cast<int>(pop->blanksArr.size()))
            pop->blanksArr[static_cast<size_t>(_index)] = blank;
        else
            engine::logLine("CharController: no outline slot for letter " + std::to_string(_index));
        // A stable name by letter index, so scripts and people can tell the outlines apart.
        blank->setName("Blank_" + std::to_string(_index));
        WordOutline* checker = blank->getComponent<WordOutline>();
        // The first letter is due at once. An outline that appears after the letters before
        // it were placed (the child was quicker than the car) is due at once as well: the
        // placements that made it due ran before it existed.
        if (checker && (_index == 0 || _index == OpenLesson::Of(object()).placed))
            checker->isCanPut = true;
        // What the outline expects.
        if (checker) checker->charact = charactor;
        // In the letters' row, where the letter stood, behind every letter.
        engine::Vec3 at = object().position();
        blank->setParent(object().parent(), false);
        blank->setPosition(at);
        blank->setLocalScale({1, 1, 1});
        blank->setLocalEuler({});
        blank->setSizeDelta(object().rectSize());
        blank->setAsFirstSibling();
    }

    // Free to fly and to be dragged.
    isDisposable = true;
    if (engine::ClipAnimation* clip = alphabetAnimation.get()) clip->setEnabled(false);
}

ENGINE_REGISTER_COMPONENT(CharController);
