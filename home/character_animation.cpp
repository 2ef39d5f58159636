/*
 * Plays looping animations on one figure and brings it back to idle after an emotion. The cheer
 * and the tap each check their name list, then hand a name to playEmotion(), which replaces the
 * pending return timer. Every animation passes through playLooping(), which does nothing when
 * there is no skeleton graphic.
 */
#include "home/character_animation.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/platform.h"

ENGINE_REGISTER_COMPONENT(CharacterAnimation);

void CharacterAnimation::start() {
    skeletongraphics = object().getComponent<engine::SkeletonGraphic>();
    if (!skeletongraphics)
        engine::logLine("CharacterAnimation on " + object().path() +
                        ": no SkeletonGraphic on the object");
    PlayIdle();
}

void CharacterAnimation::playLooping(const std::string& name) {
    engine::SkeletonGraphic* figure = skeletongraphics.get();
    if (!figure) return;
    // The starting animation is kept equal to the one playing on track 0.
    figure->startingAnimation = name;
    figure->setAnimation(0, name, true);
}

void CharacterAnimation::PlayIdle() {
    if (allanimationsArr.empty()) {
        engine::logLine("CharacterAnimation on " + object().path() +
                        ": allanimationsArr has no idle animation");
        return;
    }
    playLooping(allanimationsArr[0]);
}

void CharacterAnimation::playEmotion(const std::string& name) {
    // Only the last emotion's timer counts: an earlier one must not cut this one short.
    if (returnToIdle_) stopRoutine(returnToIdle_);
    playLooping(name);
    returnToIdle_ = startRoutine(ReturnToIdle());
}

// Reads the wait time when it starts, and the idle name only after the wait.
engine::Routine CharacterAnimation::ReturnToIdle() {
    co_await engine::wait(_emotionsAnimationTime);
    PlayIdle();
}

void CharacterAnimation::PlayAnimationOfCharacterWhenTrainComeOnScreen() {
    // Two entries are needed because the cheer sits at index 1; a list with just an idle is turned
    // away here.
    if (allanimationsArr.size() < 2) {
        engine::logLine("CharacterAnimation on " + object().path() +
                        ": allanimationsArr has no cheer (index 1)");
        return;
    }
    playEmotion(allanimationsArr[1]);
}

void CharacterAnimation::OnClickRandomOnCharacter() {
    if (playrandomanimationsArr.empty()) {
        engine::logLine("CharacterAnimation on " + object().path() +
                        ": playrandomanimationsArr is empty");
        return;
    }
    // The drawn number is used as an index without a further check, so n has to be the excluded
    // end: three names give 0, 1 or 2.
    const int n = static_cast<int>(playrandomanimationsArr.size());
    playEmotion(
        playrandomanimationsArr[static_cast<size_t>(engine::platform().random().range(0, n))]);
}
