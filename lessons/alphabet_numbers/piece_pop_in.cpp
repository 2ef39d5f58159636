/*
 * Plays the opening show as a chain of timers, routines and tweens. FeelData fills the piece lists
 * and starts the repeating Poping, whose last call schedules LateCal, and LateCal starts the
 * sweep. Poping and LateCal ask LetterNumberLesson which lesson and phase is open and branch on
 * the answer. For numbers, Sweep and OffObjectOfAnimations share `_incrementCount`: ended moves
 * raise it, and the clean-up uses it as an index. ValueReset empties the controllers, so FeelData
 * has to run again before the next show.
 */
#include "lessons/alphabet_numbers/piece_pop_in.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/tween.h"
#include "engine/platform/platform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_controller.h"

namespace {
// The hook empties the static instance; awake fills it only when it is empty, so a later component
// can take the place.
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { PiecePopIn::instance = nullptr; });
    return true;
}();

bool numberPhase() {
    return LetterNumberLesson::isNumberPhase();
}
}  // namespace

void PiecePopIn::awake() {
    if (!instance) instance = this;
}

// The slots are collected first because the tilt works on them. `poping` is not set here: it
// starts at 0 and Poping puts it back to 0 when its run ends.
void PiecePopIn::FeelData() {
    CollectSlotsAndClips();
    allcharController.clear();
    if (engine::Object* row = allCharactorTF.get())
        for (auto* c : row->getComponentsInChildren<PieceController>())
            allcharController.emplace_back(c);
    RandomRot(kSlotTilt);
    std::vector<engine::Object*> pieces;
    // A controller that is gone still gets a null entry, so index k means the same piece here and
    // in Freed.
    for (auto& c : allcharController) pieces.push_back(c ? c->gameObject() : nullptr);
    TakePieces(pieces);
    DealSlots();
    invokeRepeating("Poping", 0.01, 0.05);
}

void PiecePopIn::Poping() {
    // The cast keeps an empty list working: size 0 gives -1, so the first call already ends the
    // run, where an unsigned 0 - 1 would wrap around. With 3 clips the calls at 0, 1 and 2 pop and
    // the fourth schedules LateCal.
    if (poping > static_cast<int>(allchanimsArr.size()) - 1) {
        cancelInvoke();
        invoke("LateCal", 1);
        poping = 0;
        return;
    }
    if (!LetterNumberLesson::isNumberLesson()) {
        startRoutine(Bounce());
    } else if (numberPhase()) {
        StartWaveSoon();
        if (engine::ClipAnimation* a = allchanimsArr[static_cast<size_t>(poping)].get())
            if (auto* image = a->object().getComponent<engine::Image>())
                engine::tween::fade(image, 1, 0.5f).ease(engine::Ease::InSine);
        if (LetterNumberLesson* lesson = LetterNumberLesson::instance.get())
            if (engine::AudioSource* s = lesson->completeAudioSource.get()) s->play();
    }
    poping += 1;
}

engine::Routine PiecePopIn::Bounce() {
    co_await engine::wait(1);
    const engine::Vec2 bump = _increaseSCaleForAnimationVec;
    for (auto& a : allchanimsArr) {
        engine::ClipAnimation* anim = a.get();
        if (!anim) continue;
        engine::Object* piece = &anim->object();
        engine::Vec3 s = piece->localScale();
        // The tween is tied to the piece, not to this component, so the callback holds a Ref and
        // checks it before use.
        engine::Ref<PiecePopIn> self(this);
        engine::tween::scale(piece, engine::Vec3{s.x + bump.x, s.y + bump.y, 0}, 0.2f)
            .ease(engine::Ease::InSine)
            .linkTo(piece)
            .onComplete([self] {
                if (PiecePopIn* p = self.get()) p->BounceEnded();
            });
    }
}

// Every bounce tween that ends counts; the shrink runs once, when they have all grown.
void PiecePopIn::BounceEnded() {
    // Tested before the increment: with 3 pieces the fourth ended tween finds the count at 3 and
    // starts the shrink. Later ends see 4 and more, and the equality keeps them from shrinking the
    // pieces again.
    if (_valCall == static_cast<int>(allchanimsArr.size())) {
        const engine::Vec2 bump = _increaseSCaleForAnimationVec;
        for (auto& a : allchanimsArr)
            if (engine::ClipAnimation* anim = a.get()) {
                engine::Object* piece = &anim->object();
                engine::Vec3 s = piece->localScale();
                engine::tween::scale(piece, engine::Vec3{s.x - bump.x, s.y - bump.y, 0}, 0.2f)
                    .ease(engine::Ease::InSine)
                    .linkTo(piece);
            }
    }
    _valCall += 1;
}

void PiecePopIn::WavingEffect() {
    isWave = true;
}

void PiecePopIn::PlayReverseForNumbers() {
    for (auto& piece : allcharsArr)
        if (engine::Object* o = piece.get())
            engine::tween::scale(o, engine::Vec3{1, 1, 0}, 0.2f)
                .ease(engine::Ease::InSine)
                .linkTo(o);
}

void PiecePopIn::LateCal() {
    // Letter lessons play the authored sweep; the number lessons drive theirs across.
    if (!LetterNumberLesson::isNumberLesson()) {
        StartSweep(kLetterSweep, kLetterSweep);
    } else {
        StartSweep(nullptr, nullptr);
        startRoutine(Sweep(!numberPhase()));
    }
}

engine::Routine PiecePopIn::Sweep(bool reverse) {
    const auto& from =
        reverse ? movesdestroypositionstartXArr : movesdestroystraightpositionstartXArr;
    const auto& to = reverse ? movesdestroypositionendXArr : movesdestroystraightpositionendXArr;
    // Lists of n X values drive objects 0 to n - 1; object n is only switched on and object n + 1
    // is the particle emitter, hence the n + 2. With 2 values that makes four objects.
    if (movesdestroyArr.size() < 4 || from.size() != to.size() ||
        from.size() + 2 > movesdestroyArr.size()) {
        engine::logLine("PopingEndRandom_new: the sweep needs four objects and matching X lists");
        co_return;
    }
    // Written in both directions, so a straight run also undoes the turn left by a reversed one.
    for (int i = 0; i < 2; ++i)
        if (engine::Object* o = movesdestroyArr[static_cast<size_t>(i)].get())
            o->setLocalEuler({0, reverse ? -180.0f : 0.0f, 0});
    if (reverse) {
        for (int i = 0; i < 4; ++i)
            if (engine::Object* o = movesdestroyArr[static_cast<size_t>(i)].get())
                o->setActive(true);
        co_await engine::endOfFrame();
    }
    const size_t n = from.size();
    _objectCount = 0;
    for (size_t i = 0; i < n; ++i, ++_objectCount) {
        engine::Object* o = movesdestroyArr[i].get();
        if (!o) continue;
        o->setActive(true);
        o->setAnchoredPosition({from[i], o->anchoredPosition().y});
        engine::Ref<PiecePopIn> self(this);
        engine::tween::anchorPosX(o, to[i], 1)
            .ease(engine::Ease::InSine)
            .linkTo(o)
            .onComplete([self] {
                if (PiecePopIn* p = self.get()) p->_incrementCount += 1;
            });
    }
    _objectCount += 1;
    if (engine::Object* shown = movesdestroyArr[n].get()) shown->setActive(true);
    if (engine::Object* emitter = movesdestroyArr[n + 1].get())
        if (auto* ps = emitter->getComponent<engine::ParticleSystem>()) ps->play();
    _objectCount += 1;
    // Longer than the 1 s moves, so their callbacks have raised `_incrementCount` before the
    // clean-up reads it.
    co_await engine::wait(1.3);
    OffObjectOfAnimations();
}

void PiecePopIn::OffObjectOfAnimations() {
    auto at = [this](int i) -> engine::Object* {
        return i >= 0 && i < static_cast<int>(movesdestroyArr.size())
                   ? movesdestroyArr[static_cast<size_t>(i)].get()
                   : nullptr;
    };
    // After a sweep that moved 2 objects the count is 2, the index of the object that was switched
    // on; one more gives 3, the emitter. An index past the end yields null and is passed over.
    if (engine::Object* o = at(_incrementCount)) o->setActive(false);
    _incrementCount += 1;
    if (engine::Object* o = at(_incrementCount))
        if (auto* ps = o->getComponent<engine::ParticleSystem>()) ps->stop();
    _incrementCount += 1;
    _incrementCount = 0;
    _objectCount = 0;
    if (engine::Object* o = at(2)) o->setActive(false);
    // The car and its trigger have done their run: on the widest screens the place they stop at
    // is still in sight, over the side buttons.
    for (int i = 0; i < 2; ++i)
        if (engine::Object* o = at(i)) o->setActive(false);
}

bool PiecePopIn::Freed(size_t k) const {
    PieceController* c = k < allcharController.size() ? allcharController[k].get() : nullptr;
    return c && c->isDisposable;
}

void PiecePopIn::ValueReset() {
    // Letter lessons are handed their row by LetterNumberLesson; number lessons keep theirs for
    // the next FeelData.
    if (!LetterNumberLesson::isNumberLesson()) allCharactorTF = nullptr;
    EndShow();
    allcharController.clear();
}

ENGINE_REGISTER_COMPONENT(PiecePopIn);
