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
#include "lessons/words/char_controller.h"
#include "lessons/words/data_get_and_feel.h"
#include "lessons/words/spell_chacker.h"
#include "shell/game_controller.h"
#include "shell/input_manager.h"
#include "shell/level_screen_event.h"

namespace {

struct DraggedLetter {
    std::unique_ptr<app::AppHost> host;
    engine::Vec2 finger, left, right;
    int frame = 0;
    bool ready = false;

    DraggedLetter() {
        TrainScroll* words = startAppWithTrain(host, 3);
        if (!words) return;
        // Open the words train's "Umbrella" lesson as a wagon tap does: eight letters.
        LevelScreenEvent::loadObject = "UMBRELLA";
        LevelScreenEvent::instance->trainScroll = words;
        engine::world().scenes().loadSceneAsync("PlayScreen", engine::LoadMode::Additive);
        for (int i = 0; i < 10 && !engine::world().scenes().getSceneByName("PlayScreen"); ++i)
            host->step();
        engine::world().scenes().setActiveScene(
            engine::world().scenes().getSceneByName("PlayScreen"));
        auto outlinesUp = [] {
            return DataGetAndFeel::instance &&
                   SpellChacker::n_charactor ==
                       static_cast<int>(DataGetAndFeel::instance->spellCharacterArr.size());
        };
        for (int i = 0; i < 60 * 10 && !outlinesUp(); ++i) host->step();
        if (!outlinesUp()) return;
        engine::Object* letter = engine::world().find("L");  // not due: it is pushed, not placed
        engine::Object* first = engine::world().find("Blank_0");
        engine::Object* last = engine::world().find("Blank_7");
        if (!letter || !first || !last) return;
        finger = engine::ui::screenRect(*letter).center();
        left = engine::ui::screenRect(*first).center();
        right = engine::ui::screenRect(*last).center();
        engine::eventSystem().pointerDown(0, finger);
        host->step();
        for (int i = 0; i < 5; ++i) step();
        ready = true;
    }

    // The finger sweeps over the row of outlines and back, two seconds each way.
    void step() {
        float t = static_cast<float>(frame % 240) / 120.0f;
        float k = t < 1 ? t : 2 - t;
        finger = {left.x + (right.x - left.x) * k, left.y};
        ++frame;
        engine::eventSystem().pointerMove(0, finger);
        host->step();
    }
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
