#include "lessons/words/word_data.h"

#include <exception>
#include <stdexcept>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/words/char_controller.h"
#include "lessons/words/word_pop_in.h"
#include "shell/atoz_data.h"
#include "shell/category.h"
#include "shell/game_controller.h"
#include "shell/level_screen_event.h"
#include "shell/resource_paths.h"
#include "shell/transition_effect.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { WordData::instance = nullptr; });
    return true;
}();

double transitionTime() {
    TransitionEffect* fx = TransitionEffect::instance.get();
    return fx ? fx->transitionTime : 0.0;
}
}  // namespace

void WordData::awake() {
    if (!instance) instance = this;
}

void WordData::start() {
    spellAudioSource = object().getComponent<engine::AudioSource>();
    ResetStart();
}

void WordData::ResetStart() {
    // A rebuild may come before the previous item's spoken name, spelled-word sound or pop-in was
    // due; none of them may reach the new item.
    cancelInvoke();
    try {
        // The item's spelling, in upper case, and its first letter.
        if (!gc) gc = GameController::instance;
        spellCharacterArr.clear();
        LevelScreenEvent::loadObject = ResourcePaths::Upper(LevelScreenEvent::loadObject);
        spell = LevelScreenEvent::loadObject;
        firstIndex = spell.substr(0, 1);
        // The record, by category.
        GameController* controller = gc.get();
        if (!controller) throw std::runtime_error("no GameController holds the lesson's record");
        std::string path =
            ResourcePaths::WordLessonRecord(static_cast<int>(Category::categorytype), spell);
        if (!path.empty())
            controller->ShowItem(engine::resources::load<SpellDataHolder>(path), spell);
        // The spoken name after the fade, the spelled word ready for the end.
        if (const SpellDataHolder* record = controller->spellDataHolder.get()) {
            if (record->spellD.SimpleSound) {
                if (engine::AudioSource* source = spellAudioSource.get())
                    source->clip = record->spellD.SimpleSound;
                invoke("SoundPlay", transitionTime());
            }
            invoke("LateCall", 3);
        } else if (!path.empty()) {
            engine::logLine("DataGetAndFeel: no record at '" + path + "'");
        }
    } catch (const std::exception& ex) {
        // Logged; the letters below are still laid out.
        engine::logLine(std::string("exception ex: ") + ex.what());
    }

    // One letter per character; the table decides what can be spelled.
    ATOZDATA* table = ATOZDATA::obj.get();
    if (!table) engine::logLine("DataGetAndFeel: no letter table (ATOZDATA) in the scene");
    for (char ch : spell) {
        char16_t key = static_cast<char16_t>(static_cast<unsigned char>(ch));
        const Charact* letter = table ? table->Find(key) : nullptr;
        if (!letter) {
            engine::logLine("DataGetAndFeel: the letter table has no '" + std::string(1, ch) +
                            "' for item '" + spell + "'; the letter is left out");
            continue;
        }
        engine::Object* clone = charPrefab.instantiate(gameObject());
        if (!clone) {
            engine::logLine("DataGetAndFeel: no letter template (charPrefab)");
            break;
        }
        CharController* controller = clone->getComponent<CharController>();
        charController = controller;
        if (controller) controller->charactor = *letter;
        clone->setName(std::string(1, ch));
        spellCharacterArr.push_back(key);
    }

    // The opening show starts once the screen has faded in.
    invoke("FeelData", transitionTime());
}

void WordData::SoundPlay() {
    if (engine::AudioSource* source = spellAudioSource.get()) source->play();
}

void WordData::LateCall() {
    GameController* controller = gc.get();
    const SpellDataHolder* record = controller ? controller->spellDataHolder.get() : nullptr;
    if (record && record->spellD.spellComSound)
        if (engine::AudioSource* source = spellAudioSource.get())
            source->clip = record->spellD.spellComSound;
}

void WordData::FeelData() {
    if (WordPopIn* pop = WordPopIn::instance.get())
        pop->FeelData();
    else
        engine::logLine("DataGetAndFeel: no PopingEndRandom to start the pop-in");
}

ENGINE_REGISTER_COMPONENT(WordData);
