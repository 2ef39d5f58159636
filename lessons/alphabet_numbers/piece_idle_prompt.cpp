#include "lessons/alphabet_numbers/piece_idle_prompt.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "lessons/alphabet_numbers/on_load.h"
#include "lessons/alphabet_numbers/piece_target.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] {
        IdelAnimationPlayAlphabetNumber::allcharlist.clear();
        IdelAnimationPlayAlphabetNumber::instance = nullptr;
        IdelAnimationPlayAlphabetNumber::currentpic = nullptr;
    });
    return true;
}();
}  // namespace

void IdelAnimationPlayAlphabetNumber::Forget(const CharAnimationAlphabetNumber* piece) {
    auto& list = allcharlist;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [piece](const engine::Ref<CharAnimationAlphabetNumber>& r) {
                                  return r.get() == piece;
                              }),
               list.end());
}

void IdelAnimationPlayAlphabetNumber::awake() {
    allcharlist.clear();
    instance = this;
}

void IdelAnimationPlayAlphabetNumber::start() {
    if (!OnLoad::isNumberLesson()) checkAfterSec = checkingAfterSecAlphabet;
    CallLateCall(checkAfterSec);
}

void IdelAnimationPlayAlphabetNumber::CallLateCall(float timefordatafeel) {
    invoke("StartChecking", timefordatafeel);
}

void IdelAnimationPlayAlphabetNumber::StartChecking() {
    leftTime = idelTime;
    allCharsAnimArr.clear();
    for (auto* c : object().getComponentsInChildren<CharAnimationAlphabetNumber>())
        allCharsAnimArr.emplace_back(c);
    allcharlist.clear();
    for (auto* c : engine::world().findObjectsOfType<CharAnimationAlphabetNumber>())
        allcharlist.emplace_back(c);
    isStartChecking = true;
}

void IdelAnimationPlayAlphabetNumber::update() {
    if (!isStartChecking || OpenLesson::Of(object()).completionRun) return;
    leftTime -= float(engine::gameTime().deltaTime());
    if (leftTime > 0) return;
    leftTime = idelTime;
    Prompt();
}

void IdelAnimationPlayAlphabetNumber::Prompt() {
    if (allcharlist.empty()) return;
    try {
        int n = static_cast<int>(allcharlist.size());
        currentpic = allcharlist[static_cast<size_t>(engine::platform().random().range(0, n))];
        CharAnimationAlphabetNumber* piece = currentpic.get();
        if (!piece) throw std::runtime_error("the picked piece no longer exists");
        piece->PlayAnim();
        prompted_ = currentpic;
        invoke("StopPrompt", kPromptSeconds);
    } catch (const std::exception& ex) {
        engine::logLine(std::string("ex : ") + ex.what());
    }
}

void IdelAnimationPlayAlphabetNumber::StopPrompt() {
    // The celebration keeps every piece playing; a prompt that ends then leaves its piece alone.
    if (OpenLesson::Of(object()).completionRun) return;
    if (CharAnimationAlphabetNumber* piece = prompted_.get()) piece->StopAnim();
}

void IdelAnimationPlayAlphabetNumber::ResetTime() {
    leftTime = idelTime;
}

void IdelAnimationPlayAlphabetNumber::ResetValue() {
    isStartChecking = false;
    idelTime = 15;
    leftTime = 0;
    checkAfterSec = 10;
    allCharsAnimArr.clear();
    allcharlist.clear();
    currentpic = nullptr;
}

ENGINE_REGISTER_COMPONENT(IdelAnimationPlayAlphabetNumber);
