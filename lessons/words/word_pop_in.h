// WordPopIn (content names it `PopingEndRandom`): the opening show of the word lesson.
//
// After the fade (WordData schedules FeelData), the letters standing in their row pulse: one
// tick every 0.05 s (the first 0.01 s after FeelData) starts a scale wave 0.2 s later, one tick per
// letter but the last; the last tick schedules LateCal 1 s later. LateCal frees the row (its layout
// goes off), starts the car and the sweep, whose trigger (tag "disposser") makes each letter it
// touches leave its outline (CharController::Dispose), and from then on every free letter flies,
// spinning, to the scatter slot it was given in FeelData: lower and upper slots alternately,
// letter 0 a lower one, each slot used once. The slots are content: the lower ones as many as the
// upper ones or one more, together at least as many as the longest word. On a screen shape where a
// slot would put its letter (as drawn, with room for its tilt) outside the play area between the
// scene objects "LeftUp" and "RightDown", which keeps clear of the lesson's controls, the letter
// flies to the nearest place inside it instead.
//
// The child's first drag (LessonProgress::dragged) ends the show: the component switches itself
// off, so letters still flying stop where they are; a letter the car reaches later still leaves
// its outline but does not fly. The word-lesson reset calls ValueReset, which also cancels every
// tick, wave and car run still due from the previous item, and enables it again.
// Meets: WordData (its object is `allCharactorTF`), CharController (isDisposable, the
// outlines in `blanksArr`), WordLetterDrag, WordOutline (blanksArr), GameController (the reset).
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "engine/motion/clip_animation.h"
#include "engine/motion/curve.h"
#include "engine/motion/state_animator.h"

class CharController;
class WordLetterDrag;

class WordPopIn : public engine::Component {
    ENGINE_COMPONENT_NAMED(WordPopIn, "PopingEndRandom")
  public:
    engine::Ref<engine::Object> allCharactorTF;      // the letters' parent (authored)
    engine::Ref<engine::Object> allRandomPosTF;      // parent of every scatter slot (authored)
    engine::Ref<engine::Object> allRandomPosUpTF;    // upper slots (authored)
    engine::Ref<engine::Object> allRandomPosDownTF;  // lower slots (authored)
    std::vector<engine::Ref<engine::Object>> randomArrList;  // carried
    std::vector<engine::Ref<engine::Object>> randomUpArrList;
    std::vector<engine::Ref<engine::Object>> randomDownArrList;
    float speed = 3;  // flight factor per second (authored)
    std::vector<engine::Ref<CharController>> allcharController;
    std::vector<engine::Ref<WordLetterDrag>> allMyDr;       // carried
    engine::Ref<engine::StateAnimator> destroyObjAnimator;  // the sweep effect (authored)
    engine::Ref<engine::StateAnimator> carRunAnimator;      // the car (authored)
    std::vector<engine::Ref<engine::Object>> blanksArr;     // the outlines by letter index
    std::vector<engine::Ref<engine::Object>> allrandomposesArr;
    std::vector<engine::Ref<engine::Object>> allcharsArr;
    std::vector<engine::Vec3> rvrandomposesArr;  // per letter: the slot's world position
    std::vector<engine::Vec3> rvrandomrotsArr;   // per letter: the slot's local Euler angles
    std::vector<engine::Vec3> rvcharsArr;        // carried
    std::vector<engine::Ref<engine::ClipAnimation>> allchanimsArr;
    bool _isDispos = false;
    std::vector<float> _tempsArr;                 // carried
    float _timeStep = 0;                          // carried
    std::vector<engine::Vec3> rotationeulersArr;  // per letter: the spin added in flight
    bool isWave = false;
    float weight = 1.2f;                        // the wave's peak scale (authored)
    float waveSpeed = 1;                        // wave time per second (authored)
    float timeGapWave = 0.1f;                   // wave delay from one letter to the next (authored)
    engine::AnimationCurve waveAnimationCurve;  // wave time to blend factor (authored)
    float _evaluateTime = 0;
    int _i = 0;          // carried
    engine::Vec3 _rVal;  // carried
    float _myFloat = 0;  // carried
    int _poping = 0;     // the pop tick counter

    inline static engine::Ref<WordPopIn> instance;

    void FeelData();
    void Poping();
    void LateCal();
    void WavingEffect();
    void ValueReset();

    void awake() override;
    void update() override;

    static void describe(engine::Schema<WordPopIn>& s) {
        s.field("allCharactorTF", &WordPopIn::allCharactorTF)
            .field("allRandomPosTF", &WordPopIn::allRandomPosTF)
            .field("allRandomPosUpTF", &WordPopIn::allRandomPosUpTF)
            .field("allRandomPosDownTF", &WordPopIn::allRandomPosDownTF)
            .field("speed", &WordPopIn::speed)
            .field("destroyObjAnimator", &WordPopIn::destroyObjAnimator)
            .field("carRunAnimator", &WordPopIn::carRunAnimator)
            .field("weight", &WordPopIn::weight)
            .field("waveSpeed", &WordPopIn::waveSpeed)
            .field("timeGapWave", &WordPopIn::timeGapWave)
            .field("waveAnimationCurve", &WordPopIn::waveAnimationCurve)
            .method("FeelData", &WordPopIn::FeelData)
            .method("Poping", &WordPopIn::Poping)
            .method("LateCal", &WordPopIn::LateCal)
            .method("WavingEffect", &WordPopIn::WavingEffect)
            .method("ValueReset", &WordPopIn::ValueReset);
    }

  private:
    engine::Routine WaveAfter();
    // Every letter's flight target inside the play area.
    void KeepTargetsInPlayArea();
    static constexpr float kTiltRoom = 1.2f;
};
