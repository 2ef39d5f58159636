/*
 * Builds the final panel of a word lesson, one letter object per character of the loaded spelling.
 * ResetStart creates the letters and starts a Fitting routine for each, then AtEndOfFrame, which
 * switches the row layout off, sets _isOkNow for the waiting Fitting routines and swaps the still
 * pictures for the animated forms. Pop shows the finished panel with its sound. ResetVariables
 * empties the panel and gives the row back its layout, ready for another ResetStart.
 */
#include "lessons/words/animate.h"

#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "shell/atoz_data.h"
#include "shell/game_controller.h"

namespace {
// Registers the reset while the program's statics are initialised; the bool exists only to make
// the lambda run.
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { Animate::instance = nullptr; });
    return true;
}();
}  // namespace

void Animate::awake() {
    // The first panel to wake takes the slot, and a later one does not replace it while it is set.
    if (!instance) instance = this;
}

void Animate::start() {
    ResetStart();
}

void Animate::ResetStart() {
    // The panel's own parts, its sound switched on.
    finalAudioSource = object().getComponent<engine::AudioSource>();
    if (engine::AudioSource* sound = finalAudioSource.get()) sound->setEnabled(true);
    allObjList.clear();
    panelAnimator = object().getComponent<engine::StateAnimator>();
    _hlgHorizontalLayoutGroup = object().getComponent<engine::RowLayout>();

    // The spelling to show.
    spell.clear();
    // Without a record the error is logged and spell stays empty, so the panel is built with no
    // letters.
    try {
        if (!gc) gc = GameController::instance;
        GameController* controller = gc.get();
        if (!controller || !controller->spellDataHolder)
            throw std::runtime_error("no record loaded for the final panel");
        spell = controller->spellDataHolder->spellD.spell;
    } catch (const std::exception& ex) {
        engine::logLine(std::string("exception ex: ") + ex.what());
    }

    // Longer words get less padding.
    _len = static_cast<int>(spell.size());
    // Padding falls in a straight line with length, from minVal + maxVal at 0 characters to minVal
    // at maxIndex. With minVal 10, maxVal 100 and maxIndex 10, four characters give 10 + (100 -
    // 40) = 70. Characters the table lacks are counted as well.
    _val = minVal + (maxVal - maxVal / maxIndex * static_cast<float>(_len));
    if (engine::RowLayout* row = _hlgHorizontalLayoutGroup.get()) {
        row->padding.left = static_cast<int>(_val);
        row->padding.right = static_cast<int>(_val);
    }

    // One panel letter per character, its animated form as its first child.
    ATOZDATA* table = ATOZDATA::obj.get();
    for (char ch : spell) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended: 0xE9 is
        // looked up as 0x00E9, not 0xFFE9.
        const Charact* letter =
            table ? table->Find(static_cast<char16_t>(static_cast<unsigned char>(ch))) : nullptr;
        if (!letter) {
            engine::logLine("Animate: the letter table has no '" + std::string(1, ch) +
                            "'; the panel leaves it out");
            continue;
        }
        engine::Object* panelLetter = charPrefab.instantiate(gameObject());
        if (!panelLetter) {
            engine::logLine("Animate: no panel letter template (charPrefab)");
            // A missing template would fail for every letter, so the loop ends; a character
            // missing from the table costs only itself.
            break;
        }
        allObjList.emplace_back(panelLetter);
        if (engine::Image* image = panelLetter->getComponent<engine::Image>()) {
            image->sprite = letter->feelSprite;
            // Must follow the sprite, whose size it takes.
            image->setNativeSize();
            _spImage = image;
        }
        engine::Object* form = letter->AnimateObj.instantiate(panelLetter);
        startRoutine(Fitting(panelLetter, form));
    }

    // Once the row has laid the letters out, it lets go of them and they animate.
    startRoutine(AtEndOfFrame());

    // The closing explanation.
    GameController* controller = gc.get();
    // A record without a closing explanation leaves the sound with the clip it already had.
    if (controller && controller->spellDataHolder &&
        controller->spellDataHolder->spellD.FinalEplenetion)
        if (engine::AudioSource* sound = finalAudioSource.get())
            sound->clip = controller->spellDataHolder->spellD.FinalEplenetion;
}

engine::Routine Animate::AtEndOfFrame() {
    co_await engine::endOfFrame();
    // The row goes off before the flag is raised, so it does not lay the letters out again over
    // the sizes Fitting gives them.
    if (engine::RowLayout* row = _hlgHorizontalLayoutGroup.get()) row->setEnabled(false);
    _isOkNow = true;
    animateNow();
}

// Once the row has placed the letter: its height follows its picture's aspect at its width, and
// its animated form is scaled to that width.
engine::Routine Animate::Fitting(engine::Ref<engine::Object> letter,
                                 engine::Ref<engine::Object> form) {
    Animate* self = this;
    auto ready = engine::until([self] { return self->_isOkNow; });
    co_await ready;
    engine::Object* l = letter.get();
    engine::Image* image = l ? l->getComponent<engine::Image>() : nullptr;
    // The letter may have been destroyed during the wait, for example by ResetVariables.
    if (!image) co_return;
    engine::Vec2 sprite = image->sprite.size();
    // Both sides are needed: x is divided by below, and a zero y would flatten the letter.
    if (sprite.x <= 0 || sprite.y <= 0) co_return;
    float w = l->rectSize().x;
    // A 200 by 100 picture placed at width 50 gets height 50 * 100 / 200 = 25, and its form the
    // scale 50 / 200 = 0.25.
    l->setSizeDelta({w, w * sprite.y / sprite.x});
    _newRatio = w / sprite.x;
    if (engine::Object* f = form.get()) f->setLocalScale({_newRatio, _newRatio, 0});
}

void Animate::animateNow() {
    for (auto& ref : allObjList) {
        engine::Object* letter = ref.get();
        if (!letter) continue;
        if (engine::Image* image = letter->getComponent<engine::Image>()) image->setEnabled(false);
        // Child 0 is taken to be the form that ResetStart created under the letter.
        if (engine::Object* form = letter->child(0)) form->setActive(true);
    }
}

void Animate::Pop() {
    if (engine::StateAnimator* anim = panelAnimator.get()) anim->setTrigger("POP");
    if (engine::AudioSource* sound = finalAudioSource.get()) sound->play();
}

void Animate::ResetVariables() {
    if (engine::AudioSource* sound = finalAudioSource.get()) sound->stop();
    if (engine::StateAnimator* anim = panelAnimator.get()) anim->play("CloseImmediate");
    // Destroyed at once rather than later, so that old letters do not share the row with those of
    // a following ResetStart.
    for (auto& ref : allObjList)
        if (engine::Object* letter = ref.get()) engine::Object::destroyImmediate(letter);
    // AtEndOfFrame switched the row off; left off, it would not place the next word's letters.
    if (engine::RowLayout* row = _hlgHorizontalLayoutGroup.get()) row->setEnabled(true);
    allObjList.clear();
}

ENGINE_REGISTER_COMPONENT(Animate);
