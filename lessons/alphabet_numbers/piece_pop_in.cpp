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
#include "lessons/alphabet_numbers/piece_drag.h"
#include "lessons/common/lesson_progress.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { PiecePopIn::instance = nullptr; });
    return true;
}();

// Every transform of the tree under `root`, the root first, depth first.
void collect(engine::Object* root, std::vector<engine::Ref<engine::Object>>& out) {
    if (!root) return;
    out.emplace_back(root);
    for (auto& ch : root->children()) collect(ch.get(), out);
}

void setWorldZ(engine::Object& o, float z) {
    float parentZ = o.parent() ? o.parent()->rotation() : 0.0f;
    engine::Vec3 e = o.localEuler();
    o.setLocalEuler({e.x, e.y, z - parentZ});
}

// The shortest signed turn from `from` to `to`, in degrees.
float deltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

bool numberPhase() {
    return LetterNumberLesson::isNumberPhase();
}
}  // namespace

void PiecePopIn::awake() {
    if (!instance) instance = this;
}

void PiecePopIn::FeelData() {
    randomUpArrList.clear();
    randomDownArrList.clear();
    allrandomposesArr.clear();
    collect(allRandomPosTF.get(), allrandomposesArr);
    allcharController.clear();
    allMyDr.clear();
    allchanimsArr.clear();
    if (engine::Object* row = allCharactorTF.get()) {
        for (auto* c : row->getComponentsInChildren<PieceController>())
            allcharController.emplace_back(c);
        for (auto* d : row->getComponentsInChildren<PieceDrag>()) allMyDr.emplace_back(d);
        for (auto* a : row->getComponentsInChildren<engine::ClipAnimation>())
            allchanimsArr.emplace_back(a);
    }
    RandomRot(10);
    allcharsArr.clear();
    for (auto& c : allcharController) allcharsArr.emplace_back(c ? c->gameObject() : nullptr);
    rotationseulerArr.assign(allcharController.size(), engine::Vec3{});
    rvrandomposesArr.assign(allrandomposesArr.size(), engine::Vec3{});
    rvrandomrotsArr.assign(allrandomposesArr.size(), engine::Vec3{});

    collect(allRandomPosUpTF.get(), randomUpArrList);
    if (!randomUpArrList.empty()) randomUpArrList.erase(randomUpArrList.begin());
    collect(allRandomPosDownTF.get(), randomDownArrList);
    if (!randomDownArrList.empty()) randomDownArrList.erase(randomDownArrList.begin());

    engine::Random& random = engine::platform().random();
    size_t total = randomUpArrList.size() + randomDownArrList.size();
    for (size_t k = 0; k < total; ++k) {
        auto& list = (k % 2 == 0) ? randomDownArrList : randomUpArrList;
        if (list.empty()) {
            engine::logLine("PopingEndRandom_new: the scatter slots run out at slot " +
                            std::to_string(k) +
                            " (the lower ones must be as many as the upper ones or one more)");
            break;
        }
        int pick = random.range(0, static_cast<int>(list.size()));
        if (engine::Object* slot = list[static_cast<size_t>(pick)].get()) {
            rvrandomposesArr[k] = slot->position();
            rvrandomrotsArr[k] = slot->localEuler();
        }
        list.erase(list.begin() + pick);
    }
    if (allcharController.size() > total)
        engine::logLine("PopingEndRandom_new: " + std::to_string(allcharController.size()) +
                        " pieces but only " + std::to_string(total) + " scatter slots");
    invokeRepeating("Poping", 0.01, 0.05);
}

void PiecePopIn::RandomRot(float rotVal) {
    engine::Random& random = engine::platform().random();
    for (engine::Object* side : {allRandomPosUpTF.get(), allRandomPosDownTF.get()}) {
        if (!side) continue;
        for (engine::Image* image : side->getComponentsInChildren<engine::Image>())
            setWorldZ(image->object(), random.range(-rotVal, rotVal));
    }
}

void PiecePopIn::Poping() {
    if (poping > static_cast<int>(allchanimsArr.size()) - 1) {
        cancelInvoke();
        invoke("LateCal", 1);
        poping = 0;
        return;
    }
    if (!LetterNumberLesson::isNumberLesson()) {
        startRoutine(Bounce());
    } else if (numberPhase()) {
        startRoutine(WaveAfter());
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

engine::Routine PiecePopIn::WaveAfter() {
    co_await engine::wait(0.2);
    isWave = true;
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
    if (engine::Object* row = allCharactorTF.get())
        if (auto* layout = row->getComponent<engine::RowLayout>()) layout->setEnabled(false);
    for (engine::StateAnimator* a : {destroyObjAnimator.get(), carRunAnimator.get()})
        if (a) a->object().setActive(true);
    if (!LetterNumberLesson::isNumberLesson()) {
        for (engine::StateAnimator* a : {destroyObjAnimator.get(), carRunAnimator.get()})
            if (a) a->play(kLetterSweep);
    } else {
        startRoutine(Sweep(!numberPhase()));
    }
    _isDispos = true;
}

engine::Routine PiecePopIn::Sweep(bool reverse) {
    const auto& from =
        reverse ? movesdestroypositionstartXArr : movesdestroystraightpositionstartXArr;
    const auto& to = reverse ? movesdestroypositionendXArr : movesdestroystraightpositionendXArr;
    if (movesdestroyArr.size() < 4 || from.size() != to.size() ||
        from.size() + 2 > movesdestroyArr.size()) {
        engine::logLine("PopingEndRandom_new: the sweep needs four objects and matching X lists");
        co_return;
    }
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
    co_await engine::wait(1.3);
    OffObjectOfAnimations();
}

void PiecePopIn::OffObjectOfAnimations() {
    auto at = [this](int i) -> engine::Object* {
        return i >= 0 && i < static_cast<int>(movesdestroyArr.size())
                   ? movesdestroyArr[static_cast<size_t>(i)].get()
                   : nullptr;
    };
    if (engine::Object* o = at(_incrementCount)) o->setActive(false);
    _incrementCount += 1;
    if (engine::Object* o = at(_incrementCount))
        if (auto* ps = o->getComponent<engine::ParticleSystem>()) ps->stop();
    _incrementCount += 1;
    _incrementCount = 0;
    _objectCount = 0;
    if (engine::Object* o = at(2)) o->setActive(false);
}

void PiecePopIn::update() {
    float dt = static_cast<float>(engine::gameTime().deltaTime());
    if (isWave) {
        _evaluateTime += dt * waveSpeed;
        if (engine::Object* row = allCharactorTF.get()) {
            int n = row->childCount();
            for (int i = 0; i < n; ++i) {
                float c =
                    std::clamp(waveAnimationCurve.evaluate(_evaluateTime - timeGapWave * float(i)),
                               0.0f, 1.0f);
                float s = 1 + (weight - 1) * c;
                row->child(i)->setLocalScale({s, s, s});
            }
            if (_evaluateTime - timeGapWave * float(n) >= 1) isWave = false;
        }
    } else {
        _evaluateTime = 0;
    }

    if (OpenLesson::Of(object()).dragged) setEnabled(false);

    if (!_isDispos) return;
    float f = std::clamp(dt * speed, 0.0f, 1.0f);
    float turn = std::clamp(dt * speed * 80, 0.0f, 1.0f);
    for (size_t k = 0; k < allcharController.size(); ++k) {
        PieceController* c = allcharController[k].get();
        if (!c || !c->isDisposable || k >= rvrandomposesArr.size()) continue;
        engine::Object& piece = c->object();
        engine::Vec3 p = piece.position();
        engine::Vec3 t = rvrandomposesArr[k];
        piece.setPosition({p.x + (t.x - p.x) * f, p.y + (t.y - p.y) * f, p.z + (t.z - p.z) * f});
        float current = piece.rotation();
        float target = rvrandomrotsArr[k].z + rotationseulerArr[k].z;
        setWorldZ(piece, current + deltaAngle(current, target) * turn);
        if (rotationseulerArr[k].z < 350) rotationseulerArr[k].z += 350 * dt * 3;
    }
}

void PiecePopIn::ValueReset() {
    if (!LetterNumberLesson::isNumberLesson()) allCharactorTF = nullptr;
    allrandomposesArr.clear();
    allcharsArr.clear();
    rotationseulerArr.clear();
    rvrandomposesArr.clear();
    rvrandomrotsArr.clear();
    allchanimsArr.clear();
    allMyDr.clear();
    allcharController.clear();
    randomUpArrList.clear();
    randomDownArrList.clear();
    _isDispos = false;
    for (engine::StateAnimator* a : {destroyObjAnimator.get(), carRunAnimator.get()})
        if (a) a->object().setActive(false);
}

ENGINE_REGISTER_COMPONENT(PiecePopIn);
