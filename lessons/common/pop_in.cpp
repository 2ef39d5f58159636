/*
 * Scatters a lesson's pieces to randomly dealt slots and runs a wave of growing and shrinking
 * along their row. The setup has an order: CollectSlotsAndClips empties the slot lists and finds
 * the slots, TiltSlots turns them, TakePieces sizes the target arrays from what was found,
 * DealSlots fills those arrays and KeepTargetsInPlayArea pulls the targets inside the corners.
 * StartSweep then sets _isDispos, and update moves each freed piece towards the target at its own
 * index, so the parallel arrays must stay in step.
 */
#include "lessons/common/pop_in.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "lessons/common/lesson_progress.h"

namespace {

// Every object of the tree under `root`, the root first, depth first (with `activeOnly`, an
// inactive object and everything under it are left out).
void collect(engine::Object* root, std::vector<engine::Ref<engine::Object>>& out, bool activeOnly) {
    if (!root || (activeOnly && !root->activeInHierarchy())) return;
    out.emplace_back(root);
    for (auto& ch : root->children()) collect(ch.get(), out, activeOnly);
}

// Turns an object to a world angle: under a parent at 30 degrees, z = 50 becomes a local 20.
void setWorldZ(engine::Object& o, float z) {
    const float parentZ = o.parent() ? o.parent()->rotation() : 0.0f;
    engine::Vec3 e = o.localEuler();
    o.setLocalEuler({e.x, e.y, z - parentZ});
}

// The shortest signed turn from `from` to `to`, in degrees.
float deltaAngle(float from, float to) {
    // From 350 to 10 the raw difference is -340, which becomes 20; from 10 to 350 it becomes -20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

void LessonPopIn::CollectSlotsAndClips() {
    randomUpArrList.clear();
    randomDownArrList.clear();
    allrandomposesArr.clear();
    collect(allRandomPosTF.get(), allrandomposesArr, slotsActiveOnly_);
    allchanimsArr.clear();
    if (engine::Object* row = allCharactorTF.get())
        for (engine::ClipAnimation* a : row->getComponentsInChildren<engine::ClipAnimation>())
            allchanimsArr.emplace_back(a);
}

void LessonPopIn::TiltSlots(float rotVal) {
    engine::Random& random = engine::platform().random();
    for (engine::Object* side : {allRandomPosUpTF.get(), allRandomPosDownTF.get()}) {
        if (!side) continue;
        for (engine::Image* image : side->getComponentsInChildren<engine::Image>())
            setWorldZ(image->object(), random.range(-rotVal, rotVal));
    }
}

void LessonPopIn::TakePieces(const std::vector<engine::Object*>& pieces) {
    allcharsArr.clear();
    for (engine::Object* piece : pieces) allcharsArr.emplace_back(piece);
    spinsArr.assign(pieces.size(), engine::Vec3{});
    // Sized from the collected objects, containers included, not from the pieces, so entries may
    // outnumber the slots dealt.
    rvrandomposesArr.assign(allrandomposesArr.size(), engine::Vec3{});
    rvrandomrotsArr.assign(allrandomposesArr.size(), engine::Vec3{});
}

void LessonPopIn::DealSlots() {
    // The slots not given out yet (the containers themselves are not slots).
    collect(allRandomPosUpTF.get(), randomUpArrList, slotsActiveOnly_);
    // collect puts the container first, so dropping the front entry leaves its descendants; the
    // list is empty when the container is missing or left out as inactive.
    if (!randomUpArrList.empty()) randomUpArrList.erase(randomUpArrList.begin());
    collect(allRandomPosDownTF.get(), randomDownArrList, slotsActiveOnly_);
    if (!randomDownArrList.empty()) randomDownArrList.erase(randomDownArrList.begin());

    engine::Random& random = engine::platform().random();
    const size_t total = randomUpArrList.size() + randomDownArrList.size();
    for (size_t k = 0; k < total; ++k) {
        // Even k draws from below and odd k from above, so neighbouring pieces part to opposite
        // sides: five slots need three lower and two upper.
        auto& list = (k % 2 == 0) ? randomDownArrList : randomUpArrList;
        if (list.empty()) {
            engine::logLine(std::string(who_) + ": the scatter slots run out at slot " +
                            std::to_string(k) +
                            " (the lower ones must be as many as the upper ones or one more)");
            break;
        }
        const int pick = random.range(0, static_cast<int>(list.size()));
        if (k < rvrandomposesArr.size())
            if (engine::Object* slot = list[static_cast<size_t>(pick)].get()) {
                rvrandomposesArr[k] = slot->position();
                rvrandomrotsArr[k] = slot->localEuler();
            }
        list.erase(list.begin() + pick);
    }
    if (allcharsArr.size() > total)
        engine::logLine(std::string(who_) + ": " + std::to_string(allcharsArr.size()) + " " +
                        pieceWord_ + " but only " + std::to_string(total) + " scatter slots");
}

void LessonPopIn::KeepTargetsInPlayArea() {
    engine::Object* leftUp = engine::world().find("LeftUp");
    engine::Object* rightDown = engine::world().find("RightDown");
    if (!leftUp || !rightDown) return;  // the drag components report the missing corners
    const engine::Vec3 lu = leftUp->position(), rd = rightDown->position();
    for (size_t i = 0; i < rvrandomposesArr.size() && i < allcharsArr.size(); ++i) {
        engine::Object* piece = allcharsArr[i].get();
        if (!piece) continue;
        // The piece as drawn, with room for the slot's tilt and the spin it lands with.
        const engine::Vec2 size = piece->rectSize(), scale = piece->lossyScale();
        // The larger side serves both axes because the piece turns: 100 by 60 at scale 0.02 counts
        // as 2 across, so half is 1 times kTiltRoom.
        const float half =
            0.5f * kTiltRoom * std::max(size.x * std::fabs(scale.x), size.y * std::fabs(scale.y));
        engine::Vec3& t = rvrandomposesArr[i];
        const float minX = lu.x + half, maxX = rd.x - half, minY = rd.y + half, maxY = lu.y - half;
        // std::clamp needs its low bound at or below the high one; when the piece is wider than
        // the area, the middle is taken instead.
        t.x = minX <= maxX ? std::clamp(t.x, minX, maxX) : (lu.x + rd.x) / 2;
        t.y = minY <= maxY ? std::clamp(t.y, minY, maxY) : (lu.y + rd.y) / 2;
    }
}

void LessonPopIn::StartSweep(const char* sweepState, const char* carState) {
    // The row's layout is switched off before the flights begin, so that it does not place
    // children while pieces are moving.
    if (engine::Object* row = allCharactorTF.get())
        if (auto* layout = row->getComponent<engine::RowLayout>()) layout->setEnabled(false);
    _isDispos = true;
    if (engine::StateAnimator* sweep = destroyObjAnimator.get()) {
        sweep->object().setActive(true);
        if (sweepState) sweep->play(sweepState);
    }
    if (engine::StateAnimator* car = carRunAnimator.get()) {
        car->object().setActive(true);
        if (carState) car->play(carState);
    }
}

void LessonPopIn::StartWaveSoon() {
    startRoutine(WaveAfter());
}

engine::Routine LessonPopIn::WaveAfter() {
    co_await engine::wait(0.2);
    isWave = true;
}

// Routines stop before isWave is cleared, so a pending WaveAfter cannot start the wave again.
void LessonPopIn::EndShow() {
    cancelInvoke();
    stopAllRoutines();
    isWave = false;
    _evaluateTime = 0;
    ClearShow();
}

void LessonPopIn::ClearShow() {
    allrandomposesArr.clear();
    allcharsArr.clear();
    spinsArr.clear();
    rvrandomposesArr.clear();
    rvrandomrotsArr.clear();
    allchanimsArr.clear();
    randomUpArrList.clear();
    randomDownArrList.clear();
    _isDispos = false;
    for (engine::StateAnimator* a : {destroyObjAnimator.get(), carRunAnimator.get()})
        if (a) a->object().setActive(false);
}

void LessonPopIn::update() {
    const float dt = static_cast<float>(engine::gameTime().deltaTime());
    StepWave(dt);
    // The child's first drag ends the show (this frame's flight still runs).
    if (OpenLesson::Of(object()).dragged) setEnabled(false);
    if (_isDispos) StepFlights(dt);
}

void LessonPopIn::StepWave(float dt) {
    if (!isWave) {
        _evaluateTime = 0;
        return;
    }
    _evaluateTime += dt * waveSpeed;
    engine::Object* row = allCharactorTF.get();
    if (!row) return;
    const int n = row->childCount();
    for (int i = 0; i < n; ++i) {
        // Child i runs timeGapWave * i behind the first; with weight 1.2 a curve value of 0.5
        // gives a scale of 1.1.
        const float c = std::clamp(
            waveAnimationCurve.evaluate(_evaluateTime - timeGapWave * float(i)), 0.0f, 1.0f);
        const float s = 1 + (weight - 1) * c;
        row->child(i)->setLocalScale({s, s, s});
    }
    // With a gap of 0.1 and five children this ends at 1.5, when the last child (i = 4) has
    // reached 1.1 on the curve.
    if (_evaluateTime - timeGapWave * float(n) >= 1) isWave = false;
}

void LessonPopIn::StepFlights(float dt) {
    const float f = std::clamp(dt * speed, 0.0f, 1.0f);
    // At speed 5 and a 0.02 s frame, f is 0.1 but turn would be 8 and is clamped to 1: the piece
    // glides to its place while its angle follows the target at once.
    const float turn = std::clamp(dt * speed * 80, 0.0f, 1.0f);
    for (size_t k = 0; k < allcharsArr.size(); ++k) {
        engine::Object* piece = allcharsArr[k].get();
        if (!piece || !Freed(k) || k >= rvrandomposesArr.size() || k >= spinsArr.size()) continue;
        const engine::Vec3 p = piece->position();
        const engine::Vec3 t = rvrandomposesArr[k];
        piece->setPosition({p.x + (t.x - p.x) * f, p.y + (t.y - p.y) * f, p.z + (t.z - p.z) * f});
        const float current = piece->rotation();
        const float target = rvrandomrotsArr[k].z + spinsArr[k].z;
        setWorldZ(*piece, current + deltaAngle(current, target) * turn);
        // The spin grows 1050 degrees a second, 21 in a 0.02 s frame, and stops at the first value
        // of 350 or more, here 357 after 17 frames, so the piece lands a few degrees off the
        // slot's tilt.
        if (spinsArr[k].z < 350) spinsArr[k].z += 350 * 3 * dt;
    }
}
