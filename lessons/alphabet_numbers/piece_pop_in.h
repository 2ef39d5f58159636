// PiecePopIn (content names it `PopingEndRandom_new`): the opening show of the alphabet and number
// lessons, from the moment the pieces are shown until the child starts dragging.
//
// FeelData collects the pieces of the lesson row, gives each its scatter slot (lower and upper
// slots alternately, piece 0 a lower one, no slot twice; the lower container must hold as many
// slots as the upper one or one more) and starts the pop steps, one every 0.05 s. In letter
// lessons every step bounces the pieces (they grow by `_increaseSCaleForAnimationVec` and shrink
// back); in the number phase it starts the wave over the row, fades a digit in and says the
// number. One second after the last step the sweep starts: letter lessons play the authored state
// "dispos_alphabet" on the sweep collider and the car, the number phase drives them straight
// across, the addition phase the other way. From then on every piece the sweep has reached flies,
// spinning, to its slot. The child's first drag switches the component off, so pieces still
// flying stop where they are.
// Meets: LetterNumberLesson (sets `allCharactorTF` in letter lessons; isNumbers,
// completeAudioSource), PieceController (isDisposable), PieceDrag (isfirstdrage), AllDateReset
// (ValueReset).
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

class PieceController;
class PieceDrag;

class PiecePopIn : public engine::Component {
    ENGINE_COMPONENT_NAMED(PiecePopIn, "PopingEndRandom_new")
  public:
    static constexpr const char* kLetterSweep = "dispos_alphabet";

    engine::Ref<engine::Object> allCharactorTF;  // the lesson row
    engine::Ref<engine::Object> allRandomPosTF, allRandomPosUpTF, allRandomPosDownTF;
    std::vector<engine::Ref<engine::Object>> allcharsArr;
    std::vector<engine::Ref<engine::Object>> randomUpArrList, randomDownArrList;
    float speed = 3;  // scatter speed factor (authored)
    std::vector<engine::Ref<PieceController>> allcharController;
    std::vector<engine::Ref<PieceDrag>> allMyDr;
    engine::Ref<engine::StateAnimator> destroyObjAnimator;  // the sweep collider (authored)
    engine::Ref<engine::StateAnimator> carRunAnimator;      // the sweep car (authored)
    std::vector<engine::Ref<engine::Object>> allrandomposesArr;
    std::vector<engine::Vec3> rvrandomposesArr;  // piece k's scatter target (world)
    std::vector<engine::Vec3> rvrandomrotsArr;   // piece k's scatter tilt (degrees)
    std::vector<engine::Ref<engine::ClipAnimation>> allchanimsArr;
    bool _isDispos = false;
    std::vector<engine::Vec3> rotationseulerArr;  // piece k's extra spin
    int _valCall = 0;                             // bounce tweens ended, for the scene's life
    engine::Vec2 _increaseSCaleForAnimationVec{0.15f, 0.15f};  // the bounce (authored)
    std::vector<engine::Ref<engine::Object>> movesdestroyArr;  // numbers' sweep objects
    std::vector<float> movesdestroypositionstartXArr, movesdestroypositionendXArr;
    std::vector<float> movesdestroystraightpositionstartXArr, movesdestroystraightpositionendXArr;
    int _incrementCount = 0, _objectCount = 0;
    bool isWave = false;
    float weight = 1.2f;
    float waveSpeed = 1;
    float timeGapWave = 0.1f;
    engine::AnimationCurve waveAnimationCurve;
    float _evaluateTime = 0;
    int poping = 0;  // the next pop step

    inline static engine::Ref<PiecePopIn> instance;

    void FeelData();
    // Tilts every slot picture by a random angle in [-rotVal, rotVal] degrees.
    void RandomRot(float rotVal);
    void Poping();
    void LateCal();
    void ValueReset();
    void WavingEffect();
    void PlayReverseForNumbers();
    void OffObjectOfAnimations();

    void awake() override;
    void update() override;

    static void describe(engine::Schema<PiecePopIn>& s) {
        s.field("allCharactorTF", &PiecePopIn::allCharactorTF)
            .field("allRandomPosTF", &PiecePopIn::allRandomPosTF)
            .field("allRandomPosUpTF", &PiecePopIn::allRandomPosUpTF)
            .field("allRandomPosDownTF", &PiecePopIn::allRandomPosDownTF)
            .field("speed", &PiecePopIn::speed)
            .field("destroyObjAnimator", &PiecePopIn::destroyObjAnimator)
            .field("carRunAnimator", &PiecePopIn::carRunAnimator)
            .field("_increaseSCaleForAnimationVec", &PiecePopIn::_increaseSCaleForAnimationVec)
            .field("movesdestroyArr", &PiecePopIn::movesdestroyArr)
            .field("movesdestroypositionstartXArr", &PiecePopIn::movesdestroypositionstartXArr)
            .field("movesdestroypositionendXArr", &PiecePopIn::movesdestroypositionendXArr)
            .field("movesdestroystraightpositionstartXArr",
                   &PiecePopIn::movesdestroystraightpositionstartXArr)
            .field("movesdestroystraightpositionendXArr",
                   &PiecePopIn::movesdestroystraightpositionendXArr)
            .field("weight", &PiecePopIn::weight)
            .field("waveSpeed", &PiecePopIn::waveSpeed)
            .field("timeGapWave", &PiecePopIn::timeGapWave)
            .field("waveAnimationCurve", &PiecePopIn::waveAnimationCurve)
            .method("FeelData", &PiecePopIn::FeelData)
            .method("Poping", &PiecePopIn::Poping)
            .method("LateCal", &PiecePopIn::LateCal)
            .method("ValueReset", &PiecePopIn::ValueReset)
            .method("WavingEffect", &PiecePopIn::WavingEffect)
            .method("PlayReverseForNumbers", &PiecePopIn::PlayReverseForNumbers)
            .method("OffObjectOfAnimations", &PiecePopIn::OffObjectOfAnimations);
    }

  private:
    engine::Routine Bounce();
    engine::Routine WaveAfter();
    engine::Routine Sweep(bool reverse);
    void BounceEnded();
};
