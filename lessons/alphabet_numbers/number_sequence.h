// NumberSequence: the sequence of one number lesson item, on the lesson's object (beside
// LetterNumberLesson) from the item's set-up until the next item is built or the scene closes;
// everything the sequence counts and keeps is its own and goes with it.
//
// The number phase: the number's digits are generated as pieces in the authored lesson row, fade
// in, pop and are swept; each digit makes its own drop target where the sweep reaches it. Once
// they are back, the digits turn into their figures and, for 2 to 100, rise into the smaller top
// row while an addition whose sum is the number (a + b, see Decompose) is generated below, swept
// the other way and dragged back (the addition phase). The completed addition becomes the number
// sentence a + b = N: an equal sign joins the row, the row settles into the layout of the
// measuring row, the sentence is spoken piece by piece (NumberSentenceVoice), the upper number
// flies down beside the equal sign, the addition fades and the number returns to where it was
// first placed before the explanation clip. The number 1 has no addition: its figure celebrates
// and its clip follows.
// Meets: LetterNumberLesson (the authored rows and templates, the clip), the number kind
// (alphabet_number_kind.cpp), PiecePopIn, PieceIdlePrompt, PieceTarget and the pieces,
// NumberSentenceVoice, FeedbackManager.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/schema.h"
#include "lessons/common/lesson_progress.h"

class LetterNumberLesson;
class PieceController;
class PieceTarget;

class NumberSequence : public engine::Component {
    ENGINE_COMPONENT(NumberSequence)
  public:
    // The addition of a number: its two addends (a + b = n), and the number of addition pieces
    // (the digits of a, the plus sign, the digits of b). n of 1 or less has none (a = b = 0).
    struct Addition {
        int a = 0, b = 0, pieces = 0;
    };
    static Addition Decompose(int n);
    // The number a label names (0 when it is not a number).
    static int NumberOf(const std::string& label);

    // ---- The item (read by the number kind and the tests)
    int number = 0;
    bool numberPhase = true;  // the digits of the number, before the addition
    bool one = false;         // the item is the number 1: no addition
    int additionPieces = 0;   // pieces of the addition (its slots count down from the last)
    int generatedPieces = 0;  // pieces generated for the current phase
    std::vector<engine::Ref<engine::Object>> digits;  // the number's digits, in reading order
    std::vector<engine::Vec3> digitHomes;             // where each digit's target stood
    std::vector<engine::Ref<engine::Object>> topPlaceholders, sizingPlaceholders;
    engine::Ref<engine::Object> particles;  // the particle effect of the placed number
    engine::Ref<engine::Object> clip;       // the item's explanation clip, cloned at set-up

    // Sets the item up on `lesson`: the record, the number's voice, the digits and their
    // placeholders, the buttons.
    void Begin(LetterNumberLesson& lesson);
    // Takes down what the sequence added to the scene and ends its work.
    void End();

    // ---- Steps the pieces and the feedback bring
    int TakeSlot(LessonProgress& p) const;
    void TargetStarted(PieceTarget& target);
    void CreateTarget(PieceController& piece);
    void KeepPlaced(engine::Object& piece, int slot);
    void AllPlaced();
    void PhaseComplete(PieceTarget& target, LessonProgress& p);
    void Celebrated();
    void ShowClip();
    void MakeSentence();
    void BringNumberDown();

    // Invoked by name.
    void FadeInDigits();
    void LoadClip();
    void CelebrateNumber();

    static void describe(engine::Schema<NumberSequence>& s) {
        s.method("FadeInDigits", &NumberSequence::FadeInDigits)
            .method("LoadClip", &NumberSequence::LoadClip)
            .method("CelebrateNumber", &NumberSequence::CelebrateNumber);
    }

  private:
    LetterNumberLesson& lesson() const { return *lesson_.get(); }
    engine::Object* EmptyCopy(engine::Object* parent, const engine::Picture& picture);
    void BuildPlaceholders();
    void Generate(const std::string& val);
    void FadeInAddition();
    engine::Routine StartPopIn();
    void PhaseSounds();
    void EndPhase(PieceTarget& target, LessonProgress& progress);
    void ShowFigures();
    void LoadParticles();
    void PlayParticles(bool on);
    engine::Routine RiseAfterPause();
    void Rise();
    void AfterRise();
    void GenerateAddition();
    engine::Routine ReorderSentence();
    void LayOutSentence();
    float SentenceScale() const;
    engine::Routine ClosingSentence();
    void ReturnNumber();

    engine::Ref<LetterNumberLesson> lesson_;
    bool generatingNumber_ = false;  // the number's own pieces are being generated
    bool numberTargetsGone_ = false;
    bool riseStarted_ = false;
    bool equalMade_ = false;
    std::vector<engine::Ref<engine::Object>> sentenceOrder_;  // the addition and the equal sign
    std::vector<engine::Ref<engine::Object>> sentencePieces_;
    std::vector<engine::Ref<engine::Object>> placedDigits_;
    std::vector<engine::Vec3> digitSizes_, figureScales_;
    int tweensEnded_ = 0;  // ends of the current group of tweens
    int bumpsEnded_ = 0;   // ended bump tweens of the addition
    int fadesEnded_ = 0;   // ends of the closing fade
};
