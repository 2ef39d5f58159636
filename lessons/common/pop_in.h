// LessonPopIn: the opening show every lesson kind shares, from the moment the pieces are shown
// until the child starts dragging.
//
// The kind's FeelData collects its pieces (the children of `allCharactorTF` with their sway clips)
// and has the show deal them their scatter slots (DealSlots): every slot picture under the two
// slot containers is tilted a little, then piece 0 takes a lower slot, piece 1 an upper one and so
// on alternately, each slot drawn at random from those left and used once (the lower container
// holds as many slots as the upper one or one more; a shortage is logged). The kind's own pop
// steps and sweep follow; once the sweep has started (`_isDispos`) every piece the sweep has freed
// flies, spinning, to its slot. The wave (started 0.2 s after a pop step, where the kind has one)
// runs over the row: each child grows by the authored curve, one after the other.
//
// The child's first drag (LessonProgress::dragged) ends the show: the component switches itself
// off, so pieces still flying stop where they are.
// Meets: the kinds' pop-ins (their pieces, pop steps and sweeps), LessonProgress.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/motion/clip_animation.h"
#include "engine/motion/curve.h"
#include "engine/motion/state_animator.h"

class LessonPopIn : public engine::Component {
  public:
    static constexpr float kSlotTilt = 10;  // degrees a slot picture may lean either way

    engine::Ref<engine::Object> allCharactorTF;      // the pieces' row (authored)
    engine::Ref<engine::Object> allRandomPosTF;      // parent of every scatter slot (authored)
    engine::Ref<engine::Object> allRandomPosUpTF;    // upper slots (authored)
    engine::Ref<engine::Object> allRandomPosDownTF;  // lower slots (authored)
    float speed = 3;                                 // flight factor per second (authored)
    engine::Ref<engine::StateAnimator> destroyObjAnimator;  // the sweep (authored)
    engine::Ref<engine::StateAnimator> carRunAnimator;      // the car (authored)
    float weight = 1.2f;                                    // the wave's peak scale (authored)
    float waveSpeed = 1;                                    // wave time per second (authored)
    float timeGapWave = 0.1f;                   // wave delay from one piece to the next (authored)
    engine::AnimationCurve waveAnimationCurve;  // wave time to blend factor (authored)

    std::vector<engine::Ref<engine::Object>> allcharsArr;           // the pieces, by index
    std::vector<engine::Ref<engine::ClipAnimation>> allchanimsArr;  // their sway clips
    std::vector<engine::Ref<engine::Object>> allrandomposesArr;     // every slot object
    std::vector<engine::Ref<engine::Object>> randomUpArrList, randomDownArrList;  // not dealt yet
    std::vector<engine::Vec3> rvrandomposesArr;  // piece k's slot position (world)
    std::vector<engine::Vec3> rvrandomrotsArr;   // piece k's slot tilt (local Euler angles)
    std::vector<engine::Vec3> spinsArr;          // piece k's spin added in flight
    bool _isDispos = false;                      // the sweep has started: freed pieces fly
    bool isWave = false;
    float _evaluateTime = 0;

    void update() override;

    // The fields content sets on every kind's pop-in.
    template <class T>
    static void describeShared(engine::Schema<T>& s) {
        using Obj = engine::Ref<engine::Object>;
        using Anim = engine::Ref<engine::StateAnimator>;
        s.template field<Obj>("allCharactorTF", &T::allCharactorTF)
            .template field<Obj>("allRandomPosTF", &T::allRandomPosTF)
            .template field<Obj>("allRandomPosUpTF", &T::allRandomPosUpTF)
            .template field<Obj>("allRandomPosDownTF", &T::allRandomPosDownTF)
            .template field<float>("speed", &T::speed)
            .template field<Anim>("destroyObjAnimator", &T::destroyObjAnimator)
            .template field<Anim>("carRunAnimator", &T::carRunAnimator)
            .template field<float>("weight", &T::weight)
            .template field<float>("waveSpeed", &T::waveSpeed)
            .template field<float>("timeGapWave", &T::timeGapWave)
            .template field<engine::AnimationCurve>("waveAnimationCurve", &T::waveAnimationCurve);
    }

  protected:
    // `who` names the kind's pop-in in log lines, `pieceWord` its pieces ("letters", "pieces");
    // `slotsActiveOnly` leaves inactive slots out.
    LessonPopIn(const char* who, const char* pieceWord, bool slotsActiveOnly)
        : who_(who), pieceWord_(pieceWord), slotsActiveOnly_(slotsActiveOnly) {}

    // The collecting half of FeelData: the slot lists start empty, every slot object is taken,
    // and the row's sway clips.
    void CollectSlotsAndClips();
    // Tilts every slot picture under the two slot containers by a random angle in
    // [-rotVal, rotVal] degrees.
    void TiltSlots(float rotVal);
    // The pieces' places and spins start from nothing, for `pieces` (their objects).
    void TakePieces(const std::vector<engine::Object*>& pieces);
    // Deals the slots to the pieces, lower and upper alternately (see above).
    void DealSlots();
    // Keeps every piece's slot position inside the play area between the scene objects "LeftUp"
    // and "RightDown", with room for its tilt and the spin it lands with.
    void KeepTargetsInPlayArea();
    // The sweep starts: the row lets its pieces go (its layout goes off), the sweep and the car
    // show and play their states `sweepState` and `carState` (null: the kind drives them itself),
    // and freed pieces fly from now on.
    void StartSweep(const char* sweepState, const char* carState);
    // The wave begins 0.2 s from now.
    void StartWaveSoon();
    // The show's per-item lists empty, the sweep and the car hide, and nothing flies.
    void ClearShow();
    // The item is going: nothing of its show may run on (a pop step, a wave or a car run still
    // due would act on the next item's pieces before their own show), and the show clears.
    void EndShow();

    // ---- What the kind names
    // Piece k has been freed by the sweep and may fly.
    virtual bool Freed(size_t k) const = 0;

  private:
    static constexpr float kTiltRoom = 1.2f;
    engine::Routine WaveAfter();
    void StepWave(float dt);
    void StepFlights(float dt);

    const char* who_;
    const char* pieceWord_;
    bool slotsActiveOnly_;
};
