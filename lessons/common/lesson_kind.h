// LessonKind: a kind of lesson (the word lessons, the letter and number lessons, the spinner game)
// as the components every lesson shares see it.
//
// The answer feedback asks the open lesson whether its task is complete and has it run its
// completion events; the exit slider asks whether the child finished dragging and leaves through
// the lesson's own back path; the explanation clip player asks for the lesson camera and plays the
// lesson's closing sound. Each kind implements what it has and registers itself once, for the
// categories it teaches (a game scene that plays clips of any category registers as a game and is
// asked first while its scene is open). Each lesson folder has one registration function, which
// app/ calls at start-up (registerLessonKinds); registering again changes nothing. A new kind is
// a folder and one line there; nothing shared changes for it.
// Meets: FeedbackManager, CloseEvent and StopAll (this folder); the lesson kinds' folders.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "lessons/common/drop_target.h"
#include "shell/category.h"

class FeedbackManager;
class StopAll;

// The drop target that completed a lesson's task: the feedback manager hands the completion back
// to it once the cheering character allows.
class CompletingTarget : public DropTarget {
  public:
    virtual void CompleteEvents() = 0;
};

class LessonKind {
  public:
    virtual ~LessonKind() = default;

    // ---- The kind's scene
    // A game registered with RegisterGame answers true while its scene is open; it then stands
    // for the lesson whatever the selected category.
    virtual bool SceneOpen() const { return false; }

    // How a wagon of a train of `type` opens this kind: the scene to load, the screen view to
    // log first ("" for none), and whether it is a game (a game's wagon picks the game's item,
    // and its first play of a run shows the loading cover).
    struct Opening {
        std::string scene;
        std::string screenView;
        bool game = false;
    };
    virtual Opening OpeningFor(Category::CategoryType type) const = 0;

    // ---- Answer feedback
    // Every piece is in place (the number lesson: its whole task, addition included).
    virtual bool TaskComplete(const FeedbackManager& feedback) const = 0;
    // The completion step after the cheering character.
    virtual void CompleteTask(FeedbackManager& feedback) = 0;
    // The cheering character always answers with its first cheering answer (the letter
    // lessons); otherwise one is drawn at random.
    virtual bool CheersWithFirstAnswer() const { return false; }
    // The lesson's own completion events, run by FeedbackManager::CompleteEventsNumberAndAlphabets
    // once it has marked the events as under way.
    virtual void CompletionEvents(FeedbackManager& /*feedback*/) {}

    // ---- Exit slider
    // The child finished dragging; leaving before that is a cancelled drag.
    virtual bool DraggingComplete() const = 0;
    // Leaves the lesson the way its back control does.
    virtual void Leave() = 0;

    // ---- Explanation clip
    // The camera the clip's screen fitting follows, if the lesson has one.
    virtual engine::Camera* LessonCamera() const { return nullptr; }
    // What follows the clip's end signal: the word lessons bring their final panel (tagged
    // "SpellPop") with the slow-down; the letter lessons let the clip run on under the slow-down
    // and offer the rate pop-up after a fixed time; the others stop the clip and play the
    // closing sound.
    enum class ClipEnd { ClosingSound, FinalPanel, RunsOn };
    virtual ClipEnd ClipEnding() const { return ClipEnd::ClosingSound; }
    // The sound after the clip: the clip player starts it now (or, for a lesson that plays it
    // itself later, only counts its length) and offers the rate pop-up once it has had its time.
    virtual void PlayClosingSound(StopAll& player) = 0;

    // Registers `kind` (which must outlive every run) for each of `categories`; a later
    // registration for a category replaces an earlier one.
    static void Register(std::initializer_list<Category::CategoryType> categories,
                         LessonKind& kind);
    // Registers a game scene that hosts explanation clips of any category (once, however often
    // it is called).
    static void RegisterGame(LessonKind& game);

    // The kind registered for `type`, if any.
    static LessonKind* For(Category::CategoryType type);
    // A registered game whose scene is open, if any.
    static LessonKind* OpenGame();
    // The open game, or else the kind of the selected category.
    static LessonKind* Current();
};
