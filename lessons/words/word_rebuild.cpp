#include "lessons/words/word_rebuild.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_step.h"
#include "lessons/words/animate.h"
#include "lessons/words/game_play_screen_scripts.h"
#include "lessons/words/word_data.h"
#include "lessons/words/word_idle_prompt.h"
#include "lessons/words/word_pop_in.h"
#include "shell/game_controller.h"

namespace {
void missing(const char* what) {
    engine::logLine(std::string("DataResetForwords: no ") + what + " in the word lesson");
}
}  // namespace

void DataResetForwords(GameController& gc) {
    // Nothing the old word scheduled may land in the new one: its outlines' calls, the answer
    // feedback, the clip and its sounds end at once. The cover goes up and the lesson is rebuilt
    // 1 s later, behind it.
    LessonItemParts parts;
    engine::world().forEachObject(
        [&parts](engine::Object& o, int) {
            if (!parts.layer && o.compareTag("AllAbove")) parts.layer = &o;
        },
        /*activeOnly=*/false);
    if (GamePlayScreenScripts* screen = GamePlayScreenScripts::instance.get())
        parts.clips = {screen->completeObjPrefab.get()};
    Animate* panel = Animate::instance.get();
    if (panel) parts.sounds = {panel->finalAudioSource.get()};
    EndLessonItem(parts);
    gc.RebuildLesson(1, FadeInDataForWords);
    if (panel)
        if (engine::AudioSource* sound = panel->finalAudioSource.get()) sound->setEnabled(false);
}

void FadeInDataForWords() {
    GamePlayScreenScripts* screen = GamePlayScreenScripts::instance.get();
    WordPopIn* pop = WordPopIn::instance.get();
    Animate* panel = Animate::instance.get();
    WordIdlePrompt* idle = WordIdlePrompt::instance.get();
    engine::Object* letters = pop ? pop->allCharactorTF.get() : nullptr;

    if (screen) {
        // The lesson canvas back to overlay, no win particles, the clip gone.
        if (engine::Canvas* canvas = screen->playScreenCanvas.get())
            canvas->renderMode = engine::Canvas::Overlay;
        if (engine::Object* win = screen->winPaticlesPrefab.get()) win->setActive(false);
        if (engine::Object* clip = screen->completeObjPrefab.get())
            engine::Object::destroyImmediate(clip);
    } else {
        missing("GamePlayScreenScripts");
    }
    // The completed word's clip hid the lesson's top layer; the clip is gone now, so the layer
    // (letters, slots, car) must come back for the next item. Found among inactive objects too.
    engine::world().forEachObject(
        [](engine::Object& o, int) {
            if (o.compareTag("AllAbove") && !o.activeSelf()) o.setActive(true);
        },
        /*activeOnly=*/false);
    // Every letter and outline goes.
    if (letters) {
        letters->setActive(true);
        int n = letters->childCount();
        for (int i = 0; i < n && letters->childCount() > 0; ++i)
            engine::Object::destroyImmediate(letters->child(0));
    } else {
        missing("letters' parent");
    }
    // The final panel forgets the word.
    if (panel)
        panel->ResetVariables();
    else
        missing("Animate");
    // The letters' row lays them out again.
    if (letters)
        if (auto* row = letters->getComponent<engine::RowLayout>()) row->setEnabled(true);
    // The idle prompt forgets the old letters.
    if (idle)
        idle->ResetValue();
    else
        missing("IdelAnimationPlay");
    // The pop-in starts over.
    if (pop) {
        pop->ValueReset();
        pop->setEnabled(true);
    } else {
        missing("PopingEndRandom");
    }
    // The lesson screen's flags, then its set-up for the new item.
    if (screen) {
        screen->VariableReset();
        screen->DataResetStart();
    }
    // The new item's record and letters.
    if (WordData* data = WordData::instance.get())
        data->ResetStart();
    else
        missing("DataGetAndFeel");
    // The idle prompt and the final panel start again.
    if (idle) idle->ResetStrat();
    if (panel) panel->ResetStart();
    // The feedback counters start from nothing.
    if (FeedbackManager* fm = FeedbackManager::instance.get())
        fm->ResetVariables();
    else
        missing("FeedbackManager");
}
