// PiecePopIn (content names it `PopingEndRandom_new`): the opening show of the alphabet and number
// lessons, from the moment the pieces are shown until the child starts dragging.
//
// FeelData collects the pieces of the lesson row, has the shared LessonPopIn give each its
// scatter slot (lower and upper slots alternately, piece 0 a lower one, no slot twice; the lower
// container must hold as many slots as the upper one or one more) and starts the pop steps, one
// every 0.05 s. In letter
// lessons every step bounces the pieces (they grow by `_increaseSCaleForAnimationVec` and shrink
// back); in the number phase it starts the wave over the row, fades a digit in and says the
// number. One second after the last step the sweep starts: letter lessons play the authored state
// "dispos_alphabet" on the sweep collider and the car, the number phase drives them straight
// across, the addition phase the other way. From then on every piece the sweep has reached flies,
// spinning, to its slot. The child's first drag switches the component off, so pieces still
// flying stop where they are.
// Meets: LetterNumberLesson (sets `allCharactorTF` in letter lessons; isNumbers,
// completeAudioSource), PieceController (isDisposable), LessonProgress (the first drag),
// AllDateReset (ValueReset).
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "lessons/common/pop_in.h"

class PieceController;

class PiecePopIn : public LessonPopIn {
    ENGINE_COMPONENT_NAMED(PiecePopIn, "PopingEndRandom_new")
  public:
    static constexpr const char* kLetterSweep = "dispos_alphabet";

    PiecePopIn() : LessonPopIn("PopingEndRandom_new", "pieces", /*slotsActiveOnly=*/false) {}

    std::vector<engine::Ref<PieceController>> allcharController;  // the pieces, by index
    int _valCall = 0;  // bounce tweens ended, for the scene's life
    engine::Vec2 _increaseSCaleForAnimationVec{0.15f, 0.15f};  // the bounce (authored)
    std::vector<engine::Ref<engine::Object>> movesdestroyArr;  // numbers' sweep objects
    std::vector<float> movesdestroypositionstartXArr, movesdestroypositionendXArr;
    std::vector<float> movesdestroystraightpositionstartXArr, movesdestroystraightpositionendXArr;
    int _incrementCount = 0, _objectCount = 0;
    int poping = 0;  // the next pop step

    inline static engine::Ref<PiecePopIn> instance;

    void FeelData();
    // Tilts every slot picture by a random angle in [-rotVal, rotVal] degrees.
    void RandomRot(float rotVal) { TiltSlots(rotVal); }
    void Poping();
    void LateCal();
    void ValueReset();
    void WavingEffect();
    void PlayReverseForNumbers();
    void OffObjectOfAnimations();

    void awake() override;

    static void describe(engine::Schema<PiecePopIn>& s) {
        describeShared(s);
        s.field("_increaseSCaleForAnimationVec", &PiecePopIn::_increaseSCaleForAnimationVec)
            .field("movesdestroyArr", &PiecePopIn::movesdestroyArr)
            .field("movesdestroypositionstartXArr", &PiecePopIn::movesdestroypositionstartXArr)
            .field("movesdestroypositionendXArr", &PiecePopIn::movesdestroypositionendXArr)
            .field("movesdestroystraightpositionstartXArr",
                   &PiecePopIn::movesdestroystraightpositionstartXArr)
            .field("movesdestroystraightpositionendXArr",
                   &PiecePopIn::movesdestroystraightpositionendXArr)
            .method("FeelData", &PiecePopIn::FeelData)
            .method("Poping", &PiecePopIn::Poping)
            .method("LateCal", &PiecePopIn::LateCal)
            .method("ValueReset", &PiecePopIn::ValueReset)
            .method("WavingEffect", &PiecePopIn::WavingEffect)
            .method("PlayReverseForNumbers", &PiecePopIn::PlayReverseForNumbers)
            .method("OffObjectOfAnimations", &PiecePopIn::OffObjectOfAnimations);
    }

  protected:
    bool Freed(size_t k) const override;

  private:
    engine::Routine Bounce();
    engine::Routine Sweep(bool reverse);
    void BounceEnded();
};
