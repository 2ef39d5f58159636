// One frame of the letter lesson "PlayScreenAlphabet" (the real app and content, simulated clock)
// while a piece is held and dragged back and forth over the drop targets: the drag events, the
// physics steps with every target's placement check, the pieces' animation and the layout.
//   BM_LetterLessonFrameWhileDraggingOverTargets            the frame's update alone
//   BM_LetterLessonFrameWhileDraggingOverTargetsAndDrawing  the same frame drawn by the renderer
//   onto a software target (the pieces at rest wobble: turned pictures every frame)
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app_host.h"
#include "bench_app_host.h"
#include "bench_drawn_frames.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "home/train_scroll.h"
#include "lessons/alphabet_numbers/piece_controller.h"
#include "lessons/alphabet_numbers/piece_pop_in.h"
#include "shell/level_screen_event.h"

namespace {

struct DraggedPiece {
    std::unique_ptr<app::AppHost> host;
    SweepingFinger finger;
    bool ready = false;

    DraggedPiece() {
        TrainScroll* letters = startAppWithTrain(host, 1);
        // The capital letters train's "W" lesson.
        if (!letters || !openLesson(*host, letters, "W", "PlayScreenAlphabet")) return;
        auto allSwept = [] {
            PiecePopIn* pop = PiecePopIn::instance.get();
            engine::Object* row = pop ? pop->allCharactorTF.get() : nullptr;
            if (!row) return false;
            for (auto* c : row->getComponentsInChildren<PieceController>())
                if (!c->isDisposable) return false;
            return true;
        };
        for (int i = 0; i < 60 * 10 && !allSwept(); ++i) host->step();
        if (!allSwept()) return;
        for (int i = 0; i < 60; ++i) host->step();  // the pieces reach their slots
        engine::Object* piece = engine::world().find("W");
        engine::Object* first = engine::world().find("Blank_W");
        engine::Object* last = engine::world().find("Blank_Water");
        if (!piece || !first || !last) return;
        // The finger, still down, sweeps over the row of targets and back.
        finger.press(*host, *piece, *first, *last);
        ready = true;
    }

    void step() { finger.step(); }
};

void BM_LetterLessonFrameWhileDraggingOverTargets(benchmark::State& state) {
    DraggedPiece lesson;
    if (!lesson.ready) {
        state.SkipWithError("the letter lesson did not come up with the content");
        return;
    }
    for (auto _ : state) lesson.step();
}
BENCHMARK(BM_LetterLessonFrameWhileDraggingOverTargets)->Unit(benchmark::kMicrosecond);

void BM_LetterLessonFrameWhileDraggingOverTargetsAndDrawing(benchmark::State& state) {
    DraggedPiece lesson;
    if (!lesson.ready) {
        state.SkipWithError("the letter lesson did not come up with the content");
        return;
    }
    runDrawnFrames(state, lesson.host->world(), [&] { lesson.step(); });
}
BENCHMARK(BM_LetterLessonFrameWhileDraggingOverTargetsAndDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
