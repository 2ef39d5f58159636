/*
 * Replaces the item on show in a letter or number lesson with a freshly set-up one, in two stages.
 * AllDateReset ends what the old item still has running and passes FadeInDataForAlphabet to
 * GameController::RebuildLesson as the callback. That callback removes the old pieces, resets the
 * shared lesson components and finishes with AssignValueStart. The stages share no local state:
 * each reads the category and the singletons for itself.
 */
#include "lessons/alphabet_numbers/item_rebuild.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/number_sentence_voice.h"
#include "lessons/alphabet_numbers/piece_idle_prompt.h"
#include "lessons/alphabet_numbers/piece_pop_in.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_step.h"
#include "shell/category.h"
#include "shell/game_controller.h"

namespace {
void missing(const char* what) {
    engine::logLine(std::string("AllDateReset: no ") + what + " in the lesson");
}

bool letterCategory() {
    using CT = Category::CategoryType;
    return Category::categorytype == CT::CapitalABCD || Category::categorytype == CT::smallabcd;
}

// The lesson's top layer (tag "AllAbove"), found among inactive objects too: the explanation clip
// hides it.
engine::Object* topLayer(LetterNumberLesson& lesson) {
    // The lesson's own reference wins; otherwise the first tagged object met is kept, as the walk
    // runs on to the end. Null when neither exists.
    if (engine::Object* above = lesson.allAboveObj.get()) return above;
    engine::Object* found = nullptr;
    engine::world().forEachObject(
        [&found](engine::Object& o, int) {
            if (!found && o.compareTag("AllAbove")) found = &o;
        },
        /*activeOnly=*/false);
    return found;
}

// The explanation clip hid the lesson's top layer; the next item's sweep and slots live in it.
void showTopLayer(LetterNumberLesson& lesson) {
    // With a reference, the layer's scale is put back to 1 as well; the tag search below only
    // switches on every inactive match and leaves scales alone.
    if (engine::Object* above = lesson.allAboveObj.get()) {
        above->setActive(true);
        above->setLocalScale({1, 1, 1});
        return;
    }
    engine::world().forEachObject(
        [](engine::Object& o, int) {
            if (o.compareTag("AllAbove") && !o.activeSelf()) o.setActive(true);
        },
        /*activeOnly=*/false);
}

void resetCanvas(LetterNumberLesson& lesson) {
    if (engine::Canvas* canvas = lesson.playScreenCanvas.get())
        canvas->renderMode = engine::Canvas::Overlay;
}

void resetFeedback() {
    // A missing manager is logged and the rebuild carries on without it.
    if (FeedbackManager* fm = FeedbackManager::instance.get())
        fm->ResetVariables();
    else
        missing("FeedbackManager");
}
}  // namespace

void AllDateReset(GameController& gc) {
    const bool letters = letterCategory();
    const bool numbers = Category::categorytype == Category::CategoryType::numbers;
    if (!letters && !numbers) {
        // Nothing to rebuild here; the cover still comes and goes as for any step.
        gc.RebuildLesson(1, [] {});
        return;
    }
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    if (!lesson) {
        // The rebuild is requested even without a lesson; the callback looks the lesson up again
        // and stops there if it is still missing.
        gc.RebuildLesson(1, FadeInDataForAlphabet);
        return missing("OnLoad");
    }
    // Nothing the old item scheduled may land in the new one.
    LessonItemParts parts;
    parts.owners = {lesson, NumberSentenceVoice::instance.get()};
    parts.layer = topLayer(*lesson);
    parts.clips = {lesson->spellCompleteObjPrefab.get(), lesson->timelineNumberObj.get()};
    parts.sounds = {lesson->finalSoundAudioSource.get(), lesson->completeAudioSource.get()};
    EndLessonItem(parts);
    gc.RebuildLesson(1, FadeInDataForAlphabet);
}

void FadeInDataForAlphabet() {
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    PiecePopIn* pop = PiecePopIn::instance.get();
    if (!lesson) return missing("OnLoad");
    // Not fatal: row stays null, so the steps on the row and on pop are skipped while the rest of
    // the reset runs.
    if (!pop) missing("PopingEndRandom_new");
    engine::Object* row = pop ? pop->allCharactorTF.get() : nullptr;

    if (letterCategory()) {
        // Letters lose the whole row object, while numbers below keep the row and empty it.
        // Immediate destruction means the old row is gone before AssignValueStart runs in this
        // same call.
        if (row) engine::Object::destroyImmediate(row);
        resetCanvas(*lesson);
        showTopLayer(*lesson);
        resetFeedback();
        if (pop) pop->ValueReset();
        lesson->DataResetForNextPrevious();
        lesson->AssignValueStart();
        if (engine::Object* win = lesson->winPaticlesPrefab.get()) win->setActive(false);
        return;
    }

    // Numbers.
    if (engine::Object* clip = lesson->spellCompleteObjPrefab.get())
        engine::Object::destroyImmediate(clip);
    resetCanvas(*lesson);
    showTopLayer(*lesson);
    if (row) {
        // Each removal shifts the remaining children down, so index 0 is always the next one: with
        // 3 children, three rounds take child 0. The count is read again in case one removal takes
        // several, and n bounds the loop.
        int n = row->childCount();
        for (int i = 0; i < n && row->childCount() > 0; ++i)
            engine::Object::destroyImmediate(row->child(0));
    }
    resetFeedback();
    if (PieceIdlePrompt* idle = PieceIdlePrompt::instance.get()) idle->ResetValue();
    if (row)
        if (auto* layout = row->getComponent<engine::RowLayout>()) layout->setEnabled(true);
    if (pop) pop->ValueReset();
    lesson->ResetEditorObjects();
    lesson->DataResetForNextPrevious();
    LessonIdlePrompt::ForgetEveryPiece(lesson->object());
    if (row) row->setActive(true);
    lesson->AssignValueStart();
}
