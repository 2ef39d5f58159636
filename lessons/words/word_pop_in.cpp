#include "lessons/words/word_pop_in.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/words/char_controller.h"
#include "lessons/words/word_letter_drag.h"

namespace {
const bool kStaticsReset = [] {
    engine::World::addStaticReset([] { WordPopIn::instance = nullptr; });
    return true;
}();

// Every active object of the tree under `root`, the root first, depth first.
void collect(engine::Object* root, std::vector<engine::Ref<engine::Object>>& out) {
    if (!root || !root->activeInHierarchy()) return;
    out.emplace_back(root);
    for (auto& ch : root->children()) collect(ch.get(), out);
}

float parentRotation(const engine::Object& o) {
    return o.parent() ? o.parent()->rotation() : 0.0f;
}

void setWorldZ(engine::Object& o, float z) {
    engine::Vec3 e = o.localEuler();
    o.setLocalEuler({e.x, e.y, z - parentRotation(o)});
}

// The shortest signed turn from `from` to `to`, in degrees.
float deltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

void WordPopIn::awake() {
    instance = this;
}

void WordPopIn::FeelData() {
    // The slot lists start empty.
    randomArrList.clear();
    randomUpArrList.clear();
    randomDownArrList.clear();

    // Every slot, and every letter with its animation and its drag.
    allrandomposesArr.clear();
    collect(allRandomPosTF.get(), allrandomposesArr);
    allcharController.clear();
    allchanimsArr.clear();
    allMyDr.clear();
    if (engine::Object* letters = allCharactorTF.get()) {
        for (CharController* c : letters->getComponentsInChildren<CharController>())
            allcharController.emplace_back(c);
        for (engine::ClipAnimation* a : letters->getComponentsInChildren<engine::ClipAnimation>())
            allchanimsArr.emplace_back(a);
        for (WordLetterDrag* d : letters->getComponentsInChildren<WordLetterDrag>())
            allMyDr.emplace_back(d);
    }

    // Tilt every slot a little.
    engine::Random& random = engine::platform().random();
    for (engine::Object* side : {allRandomPosUpTF.get(), allRandomPosDownTF.get()}) {
        if (!side) continue;
        for (engine::Image* image : side->getComponentsInChildren<engine::Image>())
            setWorldZ(image->object(), random.range(-10.0f, 10.0f));
    }

    // The letters' objects, room for each slot's place and tilt, and a flight speed per letter.
    allcharsArr.clear();
    for (auto& c : allcharController) allcharsArr.emplace_back(c ? c->gameObject() : nullptr);
    rotationeulersArr.assign(allcharController.size(), engine::Vec3{});
    rvrandomposesArr.assign(allrandomposesArr.size(), engine::Vec3{});
    rvrandomrotsArr.assign(allrandomposesArr.size(), engine::Vec3{});
    _tempsArr.clear();
    for (size_t i = 0; i < allcharController.size(); ++i)
        _tempsArr.push_back(random.range(speed * 0.5f, speed));

    // The slots not given out yet (the parents themselves are not slots).
    collect(allRandomPosUpTF.get(), randomUpArrList);
    if (!randomUpArrList.empty()) randomUpArrList.erase(randomUpArrList.begin());
    collect(allRandomPosDownTF.get(), randomDownArrList);
    if (!randomDownArrList.empty()) randomDownArrList.erase(randomDownArrList.begin());

    // Lower and upper slots alternately, letter 0 a lower one, each slot once.
    size_t total = randomUpArrList.size() + randomDownArrList.size();
    for (size_t k = 0; k < total; ++k) {
        auto& list = (k % 2 == 0) ? randomDownArrList : randomUpArrList;
        if (list.empty()) {
            engine::logLine("PopingEndRandom: the scatter slots run out at slot " +
                            std::to_string(k) +
                            " (the lower ones must be as many as the upper ones or one more)");
            break;
        }
        int pick = random.range(0, static_cast<int>(list.size()));
        if (k < rvrandomposesArr.size()) {
            if (engine::Object* slot = list[static_cast<size_t>(pick)].get()) {
                rvrandomposesArr[k] = slot->position();
                rvrandomrotsArr[k] = slot->localEuler();
            }
        }
        list.erase(list.begin() + pick);
    }
    KeepTargetsInPlayArea();
    if (allcharController.size() > total)
        engine::logLine("PopingEndRandom: " + std::to_string(allcharController.size()) +
                        " letters but only " + std::to_string(total) + " scatter slots");

    // The letters pulse, one tick after another.
    invokeRepeating("Poping", 0.01, 0.05);
}

void WordPopIn::KeepTargetsInPlayArea() {
    engine::Object* leftUp = engine::world().find("LeftUp");
    engine::Object* rightDown = engine::world().find("RightDown");
    if (!leftUp || !rightDown) return;  // WordLetterDrag reports the missing corners
    engine::Vec3 lu = leftUp->position(), rd = rightDown->position();
    for (size_t i = 0; i < rvrandomposesArr.size() && i < allcharController.size(); ++i) {
        CharController* c = allcharController[i].get();
        if (!c) continue;
        // The letter as drawn, with room for the slot's tilt and the spin it lands with.
        engine::Vec2 size = c->object().rectSize(), scale = c->object().lossyScale();
        float half =
            0.5f * kTiltRoom * std::max(size.x * std::fabs(scale.x), size.y * std::fabs(scale.y));
        engine::Vec3& t = rvrandomposesArr[i];
        float minX = lu.x + half, maxX = rd.x - half, minY = rd.y + half, maxY = lu.y - half;
        t.x = minX <= maxX ? std::clamp(t.x, minX, maxX) : (lu.x + rd.x) / 2;
        t.y = minY <= maxY ? std::clamp(t.y, minY, maxY) : (lu.y + rd.y) / 2;
    }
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
    startRoutine(WaveAfter());
}

engine::Routine WordPopIn::WaveAfter() {
    co_await engine::wait(0.2);
    isWave = true;
}

void WordPopIn::LateCal() {
    if (engine::Object* letters = allCharactorTF.get())
        if (auto* row = letters->getComponent<engine::RowLayout>()) row->setEnabled(false);
    _isDispos = true;
    if (engine::StateAnimator* sweep = destroyObjAnimator.get()) {
        sweep->object().setActive(true);
        sweep->play("dispose");
    }
    if (engine::StateAnimator* car = carRunAnimator.get()) {
        car->object().setActive(true);
        car->play("dispos");
    }
    blanksArr.assign(allcharController.size(), nullptr);
}

void WordPopIn::update() {
    float dt = static_cast<float>(engine::gameTime().deltaTime());

    // The wave.
    if (isWave) {
        _evaluateTime += dt * waveSpeed;
        if (engine::Object* letters = allCharactorTF.get()) {
            int m = letters->childCount();
            for (int j = 0; j < m; ++j) {
                float c = waveAnimationCurve.evaluate(_evaluateTime - timeGapWave * float(j));
                c = std::clamp(c, 0.0f, 1.0f);
                float s = 1 + (weight - 1) * c;
                letters->child(j)->setLocalScale({s, s, s});
            }
            if (_evaluateTime - timeGapWave * float(m) >= 1) isWave = false;
        }
    } else {
        _evaluateTime = 0;
    }

    // The child's first drag ends the show (this frame's flight still runs).
    if (OpenLesson::Of(object()).dragged) setEnabled(false);

    // The flight.
    if (!_isDispos) return;
    float f = std::min(1.0f, std::max(0.0f, dt * speed));
    float turn = std::min(1.0f, dt * speed * 80);
    for (size_t i = 0; i < allcharController.size(); ++i) {
        CharController* c = allcharController[i].get();
        if (!c || !c->isDisposable || i >= rvrandomposesArr.size()) continue;
        engine::Object& letter = c->object();
        engine::Vec3 p = letter.position();
        engine::Vec3 t = rvrandomposesArr[i];
        letter.setPosition({p.x + (t.x - p.x) * f, p.y + (t.y - p.y) * f, p.z + (t.z - p.z) * f});
        float current = letter.rotation();
        float target = rvrandomrotsArr[i].z + rotationeulersArr[i].z;
        setWorldZ(letter, current + deltaAngle(current, target) * turn);
        if (rotationeulersArr[i].z < 350) rotationeulersArr[i].z += 350 * 3 * dt;
    }
}

void WordPopIn::ValueReset() {
    // Nothing of the previous item's show may run on: a tick, a wave or a car run still due would
    // act on the new letters before their own pop-in (the car would free them with no outline slot
    // to remember, and a second LateCal would forget the outlines of the first).
    cancelInvoke();
    stopAllRoutines();
    isWave = false;
    _evaluateTime = 0;
    _poping = 0;
    if (engine::StateAnimator* sweep = destroyObjAnimator.get()) sweep->object().setActive(false);
    if (engine::StateAnimator* car = carRunAnimator.get()) car->object().setActive(false);
    allrandomposesArr.clear();
    allcharsArr.clear();
    rotationeulersArr.clear();
    rvrandomposesArr.clear();
    rvrandomrotsArr.clear();
    rvcharsArr.clear();
    allchanimsArr.clear();
    allcharController.clear();
    blanksArr.clear();
    randomArrList.clear();
    randomUpArrList.clear();
    randomDownArrList.clear();
    _isDispos = false;
}

ENGINE_REGISTER_COMPONENT(WordPopIn);
