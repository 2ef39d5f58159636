// PieceTarget (content names it `SpellCheckerAlphabetNumber`): one drop target (outline) of the
// alphabet and number lessons.
//
// A target judges a piece by the shared rule of every lesson kind (lessons/common/drop_target.h):
// once the child has let it go, by where it comes to rest; targets it glides over judge nothing.
// The piece that belongs here (the target is named "Blank_" followed by the piece's name) glides
// in, the target's short sound plays and the piece can no longer be moved; any other piece is
// pushed away (in letter lessons always up, in number lessons away from the target's centre) with
// the error sound and, when vibration is on, a buzz, and is counted toward the wrong-answer
// character (once per drag). A piece on a target that already holds another is wrong too.
//
// The targets of a scene share the lesson's progress (LessonProgress): when every started target
// holds its piece the lesson is complete (`complete`), the right-answer character is asked for, and
// after the target's short sound the completion step runs (`completionRun`): completion sound,
// every piece celebrates, the win particles show and the outlines' pictures go. The counters go
// back to zero when a target is disabled, so the next item counts afresh.
//
// The letter lessons' completion flag is also what the answer feedback and the exit
// slider read (through the lesson kind).
// Developer shortcut: the Space key runs the completion step once per lesson.
// Meets: PieceController, PieceDrag, PieceAnimation and
// PieceIdlePrompt (the pieces), LetterNumberLesson (the lesson), the open PieceLessonKind (its
// look, its slot order and its completion step), FeedbackManager, EventLog, MainScreen
// (vibration), GameController (the item's record).
#pragma once

#include <string>

#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "lessons/common/drop_target.h"
#include "lessons/common/lesson_progress.h"
#include "shell/records.h"

class GameController;
class PieceDrag;

class PieceTarget : public DropTarget {
    ENGINE_COMPONENT_NAMED(PieceTarget, "SpellCheckerAlphabetNumber")
  public:
    // The drop target of the piece named NAME is named kTargetPrefix + NAME.
    static constexpr const char* kTargetPrefix = "Blank_";

    AllSoundData allSounds;              // the sounds of the piece that belongs here
    bool isCharChecked = false;          // a piece has been caught here
    float push = 30;                     // how far a wrong piece is pushed (world units, per step)
    engine::Ref<engine::Object> setFor;  // the piece caught here
    int myIndex = 0;                     // this target's slot in the placement order
    engine::Template spellCmltPrefab;    // the item's explanation clip
    engine::Ref<engine::Object> allAboveObj;
    engine::Ref<GameController> gc;
    int _siblingIndex = 0;  // creation order of the targets of the current phase
    engine::Ref<engine::AudioSource> currectSoundAudioSource;
    engine::Ref<engine::AudioSource> errorSoundAudioSource;
    engine::Ref<engine::AudioSource> cmltSoundAudioSource;
    engine::Ref<engine::Canvas> _playScreenCanvas;

    // Whether `piece` belongs on the target named `targetName`.
    static bool Belongs(const std::string& pieceName, const std::string& targetName);

    // The placement check (the shared rule of DropTarget says when it runs).
    void CheckPlacement(engine::Component& other) override;
    // The completion step.
    void SpellIsComlt();

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    static void describe(engine::Schema<PieceTarget>& s) {
        s.field("push", &PieceTarget::push).method("SpellIsComlt", &PieceTarget::SpellIsComlt);
    }

  private:
    void Wrong(engine::Object& piece, PieceDrag& drag);
    void Right(engine::Object& piece, PieceDrag& drag);
    void CompletionTest();
    LessonProgress& progress() const { return OpenLesson::Of(object()); }
    engine::Ref<engine::Image> image_;
};
