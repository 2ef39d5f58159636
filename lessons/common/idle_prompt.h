// LessonIdlePrompt: the idle prompt every lesson kind shares. When the child leaves the pieces
// alone for `idelTime` seconds, a piece drawn at random from the lesson's idle list comes alive
// (as if pressed, without its sound) for 2 s; pressing or dragging a piece starts the count again
// (ResetTime), and a placed piece leaves the list (LessonCast::Forget).
//
// The watch begins a while after the prompt starts (the kind says how long) and again whenever
// the kind asks (Watch): it then takes the lesson's pieces that may come alive as the idle list.
// The count restarts at once after each prompt, so with an idelTime below 2 s a second piece comes
// alive while the first still plays; each prompt ends its own piece 2 s after it began (oldest
// first). Once the kind's task is done the prompt stops, and a prompt ending then leaves its
// piece to the celebration. The idle list and the last prompted piece are the lesson's
// (LessonCast).
//
// The kinds register a thin component each under the name content knows, with their own names
// for the two deferred steps (the watch's beginning and a prompt's end).
// Meets: LessonCast and LessonProgress (OpenLesson), the kinds' pieces and drag components.
#pragma once

#include <deque>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "lessons/common/lesson_piece.h"
#include "lessons/common/lesson_progress.h"

class LessonIdlePrompt : public engine::Component {
  public:
    static constexpr double kPromptSeconds = 2;  // how long a prompted piece plays

    float idelTime = 15;  // seconds without a touch before a piece comes alive (authored)
    float leftTime = 0;   // seconds left until then
    bool isStartChecking = false;

    // The finger pressed or dragged a piece: the count starts again.
    void ResetTime() { leftTime = idelTime; }
    // The watch begins `delay` seconds from now.
    void Watch(double delay);
    // Begins the watch now: the count, and the lesson's pieces that may come alive.
    void BeginWatch();
    // A piece drawn at random comes alive for kPromptSeconds.
    void PromptOne();
    // The oldest prompt still running ends.
    void EndOldestPrompt();
    // Between items: the watch stops and the lesson's idle list empties.
    void StopWatching();

    // The piece the prompt brought alive last, in the lesson `inLesson` belongs to, stops (a
    // finger on a piece: only the touched piece plays).
    static void StopPromptedPiece(const engine::Object& inLesson);
    // No piece of that lesson may come alive until the watch begins again.
    static void ForgetEveryPiece(const engine::Object& inLesson);

    void awake() override;
    void update() override;

  protected:
    // `beginName` and `endName` are the kind's names of BeginWatch and EndOldestPrompt, by which
    // their deferred calls go.
    LessonIdlePrompt(const char* beginName, const char* endName)
        : beginName_(beginName), endName_(endName) {}

    // The prompts' ends and a beginning of the watch still due are dropped (the old item's pieces
    // are about to go, and the kind asks for the new watch).
    void DropPendingCalls();

    // ---- What the kind names
    // The task is done: no more prompts, and a prompt ending leaves its piece playing.
    virtual bool TaskDone(const LessonProgress& progress) const = 0;
    // The piece may come alive when the watch begins (the word lesson skips placed letters).
    virtual bool MayComeAlive(LessonPiece&) const { return true; }
    // The lesson's pieces (of every live scene), in their order.
    virtual std::vector<LessonPiece*> LessonPieces() const = 0;

  private:
    const char* beginName_;
    const char* endName_;
    // The pieces of the prompts still running, oldest first.
    std::deque<engine::Ref<LessonPiece>> playing_;
};
