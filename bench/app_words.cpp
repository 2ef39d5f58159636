// One frame of the word lesson "PlayScreen" (the real app and content, simulated clock) while a
// letter is dragged back and forth over the outlines: the drag events, the physics steps with
// every outline's placement check, the letters' animation and the layout.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/app_host.h"
#include "bench_app_host.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "home/level_manager.h"
#include "home/train_scroll.h"
#include "lessons/common/lesson_progress.h"
#include "lessons/words/char_controller.h"
#include "lessons/words/word_data.h"
#include "lessons/words/word_outline.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"

namespace {

struct DraggedLetter {
    std::unique_ptr<app::AppHost> host;
    SweepingFinger finger;
    bool ready = false;

    DraggedLetter() {
        TrainScroll* words = startAppWithTrain(host, 3);
        // The words train's "Umbrella" lesson: eight letters.
        if (!words || !openLesson(*host, words, "UMBRELLA", "PlayScreen")) return;
        auto outlinesUp = [] {
            return WordData::instance &&
                   OpenLesson::Of(WordData::instance->object()).targets ==
                       static_cast<int>(WordData::instance->spellCharacterArr.size());
        };
        for (int i = 0; i < 60 * 10 && !outlinesUp(); ++i) host->step();
        if (!outlinesUp()) return;
        engine::Object* letter = engine::world().find("L");  // not due: it is pushed, not placed
        engine::Object* first = engine::world().find("Blank_0");
        engine::Object* last = engine::world().find("Blank_7");
        if (!letter || !first || !last) return;
        // The finger sweeps over the row of outlines and back.
        finger.press(*host, *letter, *first, *last);
        ready = true;
    }

    void step() { finger.step(); }
};

void BM_WordLessonFrameWhileDraggingOverOutlines(benchmark::State& state) {
    DraggedLetter lesson;
    if (!lesson.ready) {
        state.SkipWithError("the word lesson did not come up with the content");
        return;
    }
    for (auto _ : state) lesson.step();
}
BENCHMARK(BM_WordLessonFrameWhileDraggingOverOutlines)->Unit(benchmark::kMicrosecond);

}  // namespace
