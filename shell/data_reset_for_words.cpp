// GameController's in-place rebuild of the word lesson: next, previous and restart change the
// selection and call DataResetForwords, which covers the screen, stops the final panel's sound,
// and 1 s later (the screen is covered by then) puts every lesson component back to a fresh item
// in a fixed order, then uncovers 0.15 s later. Only the word lesson's buttons call it, while
// "PlayScreen" is the active scene; a component that is missing is logged and skipped.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/words/animate.h"
#include "lessons/words/data_get_and_feel.h"
#include "lessons/words/game_play_screen_scripts.h"
#include "lessons/words/idel_animation_play.h"
#include "lessons/words/poping_end_random.h"
#include "shell/game_controller.h"
#include "shell/transition_effect.h"

namespace {
void missing(const char* what) {
    engine::logLine(std::string("DataResetForwords: no ") + what + " in the word lesson");
}
}  // namespace

void GameController::DataResetForwords() {
    // 1.
    if (TransitionEffect* fx = TransitionEffect::instance.get())
        fx->PlayEffectsTransition();
    else
        missing("TransitionEffect");
    // 2.
    if (Animate* panel = Animate::instance.get())
        if (engine::AudioSource* sound = panel->finalAudioSource.get()) {
            sound->stop();
            sound->setEnabled(false);
        }
    // 3.
    startRoutine(FadeInDataForWords(1));
}

engine::Routine GameController::FadeInDataForWords(float t) {
    co_await engine::wait(t);

    GamePlayScreenScripts* screen = GamePlayScreenScripts::instance.get();
    PopingEndRandom* pop = PopingEndRandom::instance.get();
    Animate* panel = Animate::instance.get();
    IdelAnimationPlay* idle = IdelAnimationPlay::instance.get();
    engine::Object* letters = pop ? pop->allCharactorTF.get() : nullptr;

    if (screen) {
        // 1.-3.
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
    // 4. Every letter and outline goes.
    if (letters) {
        letters->setActive(true);
        int n = letters->childCount();
        for (int i = 0; i < n && letters->childCount() > 0; ++i)
            engine::Object::destroyImmediate(letters->child(0));
    } else {
        missing("letters' parent");
    }
    // 5.
    if (panel) panel->ResetVariables();
    else missing("Animate");
    // 6.
    if (letters)
        if (auto* row = letters->getComponent<engine::RowLayout>()) row->setEnabled(true);
    // 7.
    if (idle) idle->ResetValue();
    else missing("IdelAnimationPlay");
    // 8.
    if (pop) {
        pop->ValueReset();
        pop->setEnabled(true);
    } else {
        missing("PopingEndRandom");
    }
    // 9.-10.
    if (screen) {
        screen->VariableReset();
        screen->DataResetStart();
    }
    // 11.
    if (DataGetAndFeel* data = DataGetAndFeel::instance.get()) data->ResetStart();
    else missing("DataGetAndFeel");
    // 12.-13.
    if (idle) idle->ResetStrat();
    if (panel) panel->ResetStart();
    // 14.
    if (FeedbackManager* fm = FeedbackManager::instance.get()) fm->ResetVariables();
    else missing("FeedbackManager");
    // 15.
    startRoutine(PlayFadeOutAfterSometimes(0.15f));
}
