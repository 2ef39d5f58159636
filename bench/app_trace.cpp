// One frame of the tracing lesson "PlayScreenTrace" (the real app and content, simulated clock)
// while a finger writes the capital B along its strokes: the judge, the ink laid along the way,
// the stroke's ink kept when it is done, and once the letter is written its fill, voice and
// cheering character; then the lesson starts the letter again, as Restart does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "app/app_host.h"
#include "bench_app_host.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "lessons/trace/trace_lesson.h"

namespace {

struct WritingFinger {
    std::unique_ptr<app::AppHost> host;
    bool ready = false;
    size_t stroke = 0, point = 0;
    int written = 0;  // letters the finger finished

    WritingFinger() {
        TrainScroll* trace = startAppWithTrain(host, 9);
        if (!trace || !openLesson(*host, trace, "B", "PlayScreenTrace")) return;
        for (int i = 0; i < 60 && !TraceLesson::instance; ++i) host->step();
        ready = lesson() && lesson()->characterObject();
    }

    static TraceLesson* lesson() { return TraceLesson::instance.get(); }

    // A point of the stroke data on the screen: the box is the character object's rectangle.
    static engine::Vec2 onScreen(TracePoint p) {
        const TraceLesson* l = lesson();
        const engine::Rect r = engine::ui::screenRect(*l->characterObject());
        const TraceCharacter* c = l->traced();
        return {r.x + p.x / c->width * r.w, r.y + r.h - p.y / c->height * r.h};
    }

    // Every four points of the stroke one frame, as a quick hand moves.
    void step() {
        TraceLesson* l = lesson();
        const auto& strokes = l->judge().strokes();
        if (l->complete || stroke >= strokes.size()) {
            written += l->complete ? 1 : 0;
            l->Build();
            stroke = point = 0;
            host->step();
            return;
        }
        const TraceStroke& s = strokes[stroke];
        if (point == 0) engine::eventSystem().pointerDown(0, onScreen(s[0]));
        point = std::min(point + 4, s.size() - 1);
        engine::eventSystem().pointerMove(0, onScreen(s[point]));
        if (point == s.size() - 1) {
            host->step();
            engine::eventSystem().pointerUp(0, onScreen(s[point]));
            ++stroke;
            point = 0;
        }
        host->step();
    }
};

void BM_TraceLessonFrameWhileWriting(benchmark::State& state) {
    WritingFinger lesson;
    if (!lesson.ready) {
        state.SkipWithError("the tracing lesson did not come up with the content");
        return;
    }
    for (auto _ : state) lesson.step();
    // Each letter must have been written for the frames to be the writing ones.
    state.counters["letters"] = lesson.written;
}
BENCHMARK(BM_TraceLessonFrameWhileWriting)->Unit(benchmark::kMicrosecond);

}  // namespace
