// One frame of the number lesson "PlayScreenNumbers" (the real app and content, simulated clock)
// during the addition: 25 has been placed and has risen into the top row, 20 + 5 has been swept
// and scattered, and a piece of the addition is held and dragged back and forth over the row of
// drop targets: the drag events, the physics steps with every target's placement check, the upper
// number's figures, the pieces' animation and the layout of the lesson's rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/app_host.h"
#include "bench_app_host.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "home/train_scroll.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_controller.h"
#include "lessons/alphabet_numbers/piece_pop_in.h"
#include "shell/level_screen_event.h"

namespace {

engine::Object* lessonRow() {
    PiecePopIn* pop = PiecePopIn::instance.get();
    return pop ? pop->allCharactorTF.get() : nullptr;
}

engine::Object* inRow(const std::string& name) {
    engine::Object* row = lessonRow();
    for (int i = 0; row && i < row->childCount(); ++i)
        if (row->child(i)->name() == name) return row->child(i);
    return nullptr;
}

struct AdditionDrag {
    std::unique_ptr<app::AppHost> host;
    SweepingFinger finger;
    bool ready = false;

    bool run(int frames, bool (*done)()) {
        for (int i = 0; i < frames && !done(); ++i) host->step();
        return done();
    }
    static bool allSwept() {
        engine::Object* row = lessonRow();
        if (!row) return false;
        auto pieces = row->getComponentsInChildren<PieceController>();
        if (pieces.empty()) return false;
        for (auto* c : pieces)
            if (!c->isDisposable) return false;
        return true;
    }
    // A finger drag from one object to another over 40 frames.
    void dragOnScreen(engine::Object* from, engine::Object* to) {
        engine::Vec2 a = engine::ui::screenRect(*from).center();
        engine::Vec2 b = engine::ui::screenRect(*to).center();
        engine::eventSystem().pointerDown(0, a);
        host->step();
        for (int i = 1; i <= 40; ++i) {
            float k = static_cast<float>(i) / 40;
            engine::eventSystem().pointerMove(0, {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k});
            host->step();
        }
        engine::eventSystem().pointerUp(0, b);
        for (int i = 0; i < 30; ++i) host->step();
    }

    AdditionDrag() {
        TrainScroll* numbers = startAppWithTrain(host, 0);
        if (!numbers || !openLesson(*host, numbers, "25", "PlayScreenNumbers")) return;
        if (!run(60 * 10, allSwept)) return;
        for (int i = 0; i < 60; ++i) host->step();  // the digits reach their slots
        for (const char* digit : {"2", "5"}) {
            engine::Object* piece = inRow(digit);
            engine::Object* target = inRow(std::string("Blank_") + digit);
            if (!piece || !target) return;
            dragOnScreen(piece, target);
        }
        // The move up, the addition's fade-in and its reverse sweep.
        if (!run(60 * 12, [] { return inRow("plus") != nullptr; })) return;
        if (!run(60 * 12, allSwept)) return;
        for (int i = 0; i < 60; ++i) host->step();
        engine::Object* piece = inRow("5");
        engine::Object* first = inRow("Blank_2");
        engine::Object* last = inRow("Blank_5");
        if (!piece || !first || !last) return;
        // The finger, still down, sweeps over the addition's targets and back.
        finger.press(*host, *piece, *first, *last);
        ready = true;
    }

    void step() { finger.step(); }
};

void BM_NumberLessonFrameWhileDraggingTheAddition(benchmark::State& state) {
    AdditionDrag lesson;
    if (!lesson.ready) {
        state.SkipWithError("the number lesson did not reach its addition with the content");
        return;
    }
    for (auto _ : state) lesson.step();
}
BENCHMARK(BM_NumberLessonFrameWhileDraggingTheAddition)->Unit(benchmark::kMicrosecond);

}  // namespace
