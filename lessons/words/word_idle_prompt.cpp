#include "lessons/words/word_idle_prompt.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/words/char_controller.h"
#include "lessons/words/word_outline.h"

namespace {

const bool kResetRegistered = [] {
    engine::World::addStaticReset([] {
        WordIdlePrompt::allcharlist.clear();
        WordIdlePrompt::currentpic = nullptr;
    });
    return true;
}();

}  // namespace

void WordIdlePrompt::awake() {
    allcharlist.clear();
    if (!instance) instance = this;
}

void WordIdlePrompt::start() {
    invoke("LateStart", checkAfterSec);
}

void WordIdlePrompt::ResetStrat() {
    invoke("LateStart", checkAfterSec);
}

void WordIdlePrompt::LateStart() {
    leftTime = idelTime;
    allCharsAnimArr.clear();
    for (CharAnimation* c : object().getComponentsInChildren<CharAnimation>())
        allCharsAnimArr.emplace_back(c);
    allcharlist.clear();
    // A letter the child has already placed (before the timer started) stays placed: it is not
    // one that may come alive by itself.
    for (CharAnimation* c : engine::world().findObjectsOfType<CharAnimation>()) {
        CharController* letter = c->object().getComponent<CharController>();
        if (letter && letter->isCatched) continue;
        allcharlist.emplace_back(c);
    }
    _isStartChecking = true;
}

void WordIdlePrompt::update() {
    if (!_isStartChecking || OpenLesson::Of(object()).complete) return;
    leftTime -= float(engine::gameTime().deltaTime());
    if (leftTime <= 0) {
        leftTime = idelTime;
        PlayAnim();
    }
}

void WordIdlePrompt::PlayAnim() {
    if (allcharlist.empty()) return;
    try {
        int n = static_cast<int>(allcharlist.size());
        currentpic = allcharlist[static_cast<size_t>(engine::platform().random().range(0, n))];
        currentpic->PlayAnim();  // an absent letter throws: logged below
        playing_.push_back(currentpic);
        invoke("StopAnim", kIdlePlaySeconds);
    } catch (const std::exception& ex) {
        engine::logLine(std::string("exception ex: ") + ex.what());
    }
}

void WordIdlePrompt::StopAnim() {
    engine::Ref<CharAnimation> letter = currentpic;
    if (!playing_.empty()) {
        letter = playing_.front();
        playing_.pop_front();
    }
    // The whole word plays once it is complete; an idle stop due then leaves its letter playing.
    if (OpenLesson::Of(object()).complete) return;
    if (letter) letter->StopAnim();
}

void WordIdlePrompt::ResetTime() {
    leftTime = idelTime;
}

void WordIdlePrompt::ResetValue() {
    _isStartChecking = false;
    idelTime = kIdelTimeAfterReset;
    leftTime = 0;
    allCharsAnimArr.clear();
    allcharlist.clear();
    currentpic = nullptr;
    // The old item's letters are about to go; their idle stops go with them, and so does a start
    // of the idle timer still due from the previous item (ResetStrat schedules the new one).
    cancelInvoke();
    playing_.clear();
}

ENGINE_REGISTER_COMPONENT(WordIdlePrompt);
