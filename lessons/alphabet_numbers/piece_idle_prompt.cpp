#include "lessons/alphabet_numbers/piece_idle_prompt.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_target.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] {
        PieceIdlePrompt::allcharlist.clear();
        PieceIdlePrompt::instance = nullptr;
        PieceIdlePrompt::currentpic = nullptr;
    });
    return true;
}();
}  // namespace

void PieceIdlePrompt::Forget(const PieceAnimation* piece) {
    auto& list = allcharlist;
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [piece](const engine::Ref<PieceAnimation>& r) { return r.get() == piece; }),
        list.end());
}

void PieceIdlePrompt::awake() {
    allcharlist.clear();
    instance = this;
}

void PieceIdlePrompt::start() {
    if (!LetterNumberLesson::isNumberLesson()) checkAfterSec = checkingAfterSecAlphabet;
    CallLateCall(checkAfterSec);
}

void PieceIdlePrompt::CallLateCall(float timefordatafeel) {
    invoke("StartChecking", timefordatafeel);
}

void PieceIdlePrompt::StartChecking() {
    leftTime = idelTime;
    allCharsAnimArr.clear();
    for (auto* c : object().getComponentsInChildren<PieceAnimation>())
        allCharsAnimArr.emplace_back(c);
    allcharlist.clear();
    for (auto* c : engine::world().findObjectsOfType<PieceAnimation>()) allcharlist.emplace_back(c);
    isStartChecking = true;
}

void PieceIdlePrompt::update() {
    if (!isStartChecking || OpenLesson::Of(object()).completionRun) return;
    leftTime -= float(engine::gameTime().deltaTime());
    if (leftTime > 0) return;
    leftTime = idelTime;
    Prompt();
}

void PieceIdlePrompt::Prompt() {
    if (allcharlist.empty()) return;
    try {
        int n = static_cast<int>(allcharlist.size());
        currentpic = allcharlist[static_cast<size_t>(engine::platform().random().range(0, n))];
        PieceAnimation* piece = currentpic.get();
        if (!piece) throw std::runtime_error("the picked piece no longer exists");
        piece->PlayAnim();
        prompted_ = currentpic;
        invoke("StopPrompt", kPromptSeconds);
    } catch (const std::exception& ex) {
        engine::logLine(std::string("ex : ") + ex.what());
    }
}

void PieceIdlePrompt::StopPrompt() {
    // The celebration keeps every piece playing; a prompt that ends then leaves its piece alone.
    if (OpenLesson::Of(object()).completionRun) return;
    if (PieceAnimation* piece = prompted_.get()) piece->StopAnim();
}

void PieceIdlePrompt::ResetTime() {
    leftTime = idelTime;
}

void PieceIdlePrompt::ResetValue() {
    isStartChecking = false;
    idelTime = 15;
    leftTime = 0;
    checkAfterSec = 10;
    allCharsAnimArr.clear();
    allcharlist.clear();
    currentpic = nullptr;
}

ENGINE_REGISTER_COMPONENT(PieceIdlePrompt);
