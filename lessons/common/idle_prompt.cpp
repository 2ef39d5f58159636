/*
 * BeginWatch fills the idle list and arms the countdown that update runs down; at zero PromptOne
 * starts a piece and queues it in playing_ for a deferred EndOldestPrompt. The list and the last
 * prompted piece sit in the lesson's cast, where the static functions reach them without a prompt
 * instance. StopWatching leaves deferred calls pending; DropPendingCalls cancels them.
 */
#include "lessons/common/idle_prompt.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

void LessonIdlePrompt::awake() {
    // A new prompt starts from nothing (the old item's list goes with its pieces).
    if (LessonCast* cast = OpenLesson::FindCast(&object())) cast->idle.clear();
}

void LessonIdlePrompt::Watch(double delay) {
    invoke(beginName_, delay);
}

void LessonIdlePrompt::BeginWatch() {
    leftTime = idelTime;
    LessonCast& cast = OpenLesson::CastOf(object());
    cast.idle.clear();
    for (LessonPiece* piece : LessonPieces())
        if (MayComeAlive(*piece)) cast.idle.emplace_back(piece);
    isStartChecking = true;
}

void LessonIdlePrompt::update() {
    if (!isStartChecking || TaskDone(OpenLesson::Of(object()))) return;
    leftTime -= float(engine::gameTime().deltaTime());
    if (leftTime > 0) return;
    // The overshoot is dropped: 0.01 s left minus a 0.03 s frame gives -0.02, and the count
    // restarts at the full idelTime.
    leftTime = idelTime;
    PromptOne();
}

void LessonIdlePrompt::PromptOne() {
    LessonCast& cast = OpenLesson::CastOf(object());
    if (cast.idle.empty()) return;
    try {
        const int n = static_cast<int>(cast.idle.size());
        cast.prompted = cast.idle[static_cast<size_t>(engine::platform().random().range(0, n))];
        cast.prompted->PlayAnim();  // a piece gone in the meantime throws: logged below
        // Queued only after PlayAnim returns, so a throw adds neither an entry nor an end call and
        // the two stay paired.
        playing_.push_back(cast.prompted);
        invoke(endName_, kPromptSeconds);
    } catch (const std::exception& ex) {
        engine::logLine(std::string("idle prompt: ") + ex.what());
    }
}

void LessonIdlePrompt::EndOldestPrompt() {
    engine::Ref<LessonPiece> piece = OpenLesson::CastOf(object()).prompted;
    if (!playing_.empty()) {
        // Taken off before the TaskDone check, so the queue keeps step with the end calls even
        // when the piece plays on.
        piece = playing_.front();
        playing_.pop_front();
    }
    if (TaskDone(OpenLesson::Of(object()))) return;
    if (LessonPiece* p = piece.get()) p->StopAnim();
}

void LessonIdlePrompt::StopWatching() {
    isStartChecking = false;
    leftTime = 0;
    ForgetEveryPiece(object());
}

void LessonIdlePrompt::DropPendingCalls() {
    cancelInvoke();
    // Emptied along with the calls, or a later prompt's end would take a stale piece from the
    // front.
    playing_.clear();
}

void LessonIdlePrompt::StopPromptedPiece(const engine::Object& inLesson) {
    if (LessonCast* cast = OpenLesson::FindCast(&inLesson))
        if (LessonPiece* piece = cast->prompted.get()) piece->StopAnim();
}

void LessonIdlePrompt::ForgetEveryPiece(const engine::Object& inLesson) {
    if (LessonCast* cast = OpenLesson::FindCast(&inLesson)) {
        cast->idle.clear();
        cast->prompted = nullptr;
    }
}
