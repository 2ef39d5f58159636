/*
 * Lets a wheel item rest, react to a tap and say its name. start looks for a skeleton graphic, and
 * whether skeletongraphics is set decides in later calls between skeletal animation and tweens. An
 * accepted tap clears isPlayable, and a delayed call by method name sets it again.
 */
#include "games/character_animation_control.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "games/controller.h"
#include "shell/category.h"

bool CharacterAnimationControl::capitalLetters() {
    return static_cast<int>(SubCategory::subcategorytype) == 4;
}

void CharacterAnimationControl::start() {
    // 9
    if (auto* figure = object().getComponent<engine::SkeletonGraphic>()) {
        skeletongraphics = figure;
        PlayIdle();
    } else {
        buildIdlePulse();
    }
    isPlayable = true;
}

void CharacterAnimationControl::buildIdlePulse() {
    // Scale 1 shrinks by 0.3 to 0.7 over 2 seconds, and the endless Yoyo loops bring it back and
    // repeat.
    _sequence = engine::tween::sequence();
    _sequence.append(engine::tween::scale(&object(), engine::Vec3{-0.3f, -0.3f, 0}, 2).relative())
        .appendInterval(0);
    _sequence.setLoops(-1, engine::LoopType::Yoyo).linkTo(&object());
}

void CharacterAnimationControl::PlayIdle() {
    // 10
    engine::SkeletonGraphic* figure = skeletongraphics.get();
    if (!figure) return;
    figure->startingAnimation = StartAnim;
    figure->setAnimation(0, StartAnim, true);
    // The animation is started as a loop, so holding the last frame needs the time scale set to 0
    // after one full length.
    if (capitalLetters()) invoke("SetTimeScale", figure->animationDuration(StartAnim));
}

void CharacterAnimationControl::SetTimeScale() {
    if (engine::SkeletonGraphic* figure = skeletongraphics.get()) figure->timeScale = 0;
}

void CharacterAnimationControl::IsPlayableTrue() {
    isPlayable = true;
    // A tap on a text item killed its pulse, so it is built anew here; a figure returns to idle
    // through PlayIdle instead.
    if (!skeletongraphics) buildIdlePulse();
}

void CharacterAnimationControl::ClickRandomOnCharacter() {
    if (!isPlayable) return;
    if (engine::SkeletonGraphic* figure = skeletongraphics.get()) {
        // 11
        const int n = static_cast<int>(playRandomAnimation.size());
        // With one animation the redraw loop below could never leave index 0 once it was the last
        // played.
        if (n < 2) {
            engine::logLine("CharacterAnimationControl: " + object().name() +
                            " needs two tap animations at least");
            return;
        }
        cancelInvoke("PlayIdle");
        engine::Random& random = engine::platform().random();
        int r;
        do {
            r = random.range(0, n);
        } while (r == newAnimPreviousInt);
        // SetTimeScale may have frozen the figure at 0, where the tap animation would stand still.
        if (capitalLetters()) figure->timeScale = 1;
        const std::string& animation = playRandomAnimation[r];
        figure->startingAnimation = animation;
        figure->setAnimation(0, animation, true);
        const float length = figure->animationDuration(animation);
        invoke("PlayIdle", length);
        newAnimPreviousInt = r;
        speakName();
        invoke("IsPlayableTrue", length);
        isPlayable = false;
        return;
    }
    // 12: a text item.
    isPlayable = false;
    _sequence.kill();
    // Killing the pulse can leave the item part shrunk; from 0.8 the next relative pulse would go
    // down to 0.5.
    object().setLocalScale({1, 1, 0});
    engine::tween::shakeRotation(&object(), _animationTimeFlt, 25, 5, 90, true);
    speakName();
    float voice = 0;
    if (Controller* c = Controller::instance.get())
        if (engine::AudioSource* s = c->ObjectVoiceoverAS.get())
            voice = static_cast<float>(s->clip.length());
    // speakName has set the clip already, so a 2.2 second voice outlasts a 1.5 second shake and
    // the wait is 2.2.
    invoke("IsPlayableTrue", std::max(_animationTimeFlt, voice));
}

void CharacterAnimationControl::speakName() {
    // 13
    Controller* c = Controller::instance.get();
    engine::AudioSource* voice = c ? c->ObjectVoiceoverAS.get() : nullptr;
    if (!voice) return;
    if (voice->isPlaying()) voice->stop();
    engine::Object* slot = object().parent();
    const std::string tag = slot ? slot->tag() : std::string();
    int t = -1;
    auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), t);
    // The whole tag must be a number in range: with a draw of 5, 0, 7, the tag "2" picks category
    // item 7 and "2a" is refused.
    if (ec != std::errc() || end != tag.data() + tag.size() || t < 0 ||
        t >= static_cast<int>(c->randomList.size())) {
        engine::logLine("CharacterAnimationControl: the slot tag \"" + tag +
                        "\" names no drawn item");
        return;
    }
    const SpellDataHolder* record = c->Item(c->randomList[t]);
    if (!record) return;
    voice->clip = record->spellD.SimpleSound;
    voice->play();
}

ENGINE_REGISTER_COMPONENT(CharacterAnimationControl);
ENGINE_REGISTER_COMPONENT(SkeletonFilesData);
