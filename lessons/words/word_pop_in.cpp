#include "lessons/words/word_pop_in.h"

#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "lessons/words/char_controller.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { WordPopIn::instance = nullptr; });
    return true;
}();
}  // namespace

void WordPopIn::awake() {
    instance = this;
}

void WordPopIn::FeelData() {
    CollectSlotsAndClips();
    allcharController.clear();
    if (engine::Object* letters = allCharactorTF.get())
        for (CharController* c : letters->getComponentsInChildren<CharController>())
            allcharController.emplace_back(c);
    TiltSlots(kSlotTilt);
    std::vector<engine::Object*> letters;
    for (auto& c : allcharController) letters.push_back(c ? c->gameObject() : nullptr);
    TakePieces(letters);
    engine::Random& random = engine::platform().random();
    _tempsArr.clear();
    for (size_t i = 0; i < allcharController.size(); ++i)
        _tempsArr.push_back(random.range(speed * 0.5f, speed));
    DealSlots();
    KeepTargetsInPlayArea();
    // The letters pulse, one tick after another.
    invokeRepeating("Poping", 0.01, 0.05);
}

void WordPopIn::Poping() {
    _poping += 1;
    if (_poping <= static_cast<int>(allchanimsArr.size()) - 1) {
        WavingEffect();
    } else {
        cancelInvoke("Poping");
        invoke("LateCal", 1);
        _poping = 0;
    }
}

void WordPopIn::WavingEffect() {
    StartWaveSoon();
}

void WordPopIn::LateCal() {
    StartSweep("dispose", "dispos");
    blanksArr.assign(allcharController.size(), nullptr);
}

bool WordPopIn::Freed(size_t k) const {
    CharController* c = k < allcharController.size() ? allcharController[k].get() : nullptr;
    return c && c->isDisposable;
}

void WordPopIn::ValueReset() {
    // Nothing of the previous item's show runs on (the car would free the new letters with no
    // outline slot to remember, and a second LateCal would forget the outlines of the first).
    EndShow();
    _poping = 0;
    allcharController.clear();
    blanksArr.clear();
}

ENGINE_REGISTER_COMPONENT(WordPopIn);
