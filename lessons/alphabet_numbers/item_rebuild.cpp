#include "lessons/alphabet_numbers/item_rebuild.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/alphabet_numbers/piece_lesson_kind.h"
#include "lessons/alphabet_numbers/piece_pop_in.h"
#include "lessons/common/feedback_manager.h"
#include "lessons/common/lesson_step.h"
#include "shell/game_controller.h"

namespace {
void missing(const char* what) {
    engine::logLine(std::string("AllDateReset: no ") + what + " in the lesson");
}

// The lesson's top layer (tag "AllAbove"), found among inactive objects too: the explanation clip
// hides it.
engine::Object* topLayer(LetterNumberLesson& lesson) {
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
    if (FeedbackManager* fm = FeedbackManager::instance.get())
        fm->ResetVariables();
    else
        missing("FeedbackManager");
}
}  // namespace

void AllDateReset(GameController& gc) {
    PieceLessonKind* kind = PieceLessonKind::Open();
    if (!kind) {
        // Nothing to rebuild here; the cover still comes and goes as for any step.
        gc.RebuildLesson(1, [] {});
        return;
    }
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    if (!lesson) {
        gc.RebuildLesson(1, FadeInDataForAlphabet);
        return missing("OnLoad");
    }
    // Nothing the old item scheduled may land in the new one.
    LessonItemParts parts;
    parts.owners = {lesson};
    parts.layer = topLayer(*lesson);
    parts.clips = {lesson->spellCompleteObjPrefab.get()};
    parts.sounds = {lesson->finalSoundAudioSource.get(), lesson->completeAudioSource.get()};
    kind->EndItem(*lesson, parts);
    EndLessonItem(parts);
    gc.RebuildLesson(1, FadeInDataForAlphabet);
}

void FadeInDataForAlphabet() {
    LetterNumberLesson* lesson = LetterNumberLesson::instance.get();
    PiecePopIn* pop = PiecePopIn::instance.get();
    if (!lesson) return missing("OnLoad");
    if (!pop) missing("PopingEndRandom_new");
    PieceLessonKind* kind = PieceLessonKind::Open();
    if (!kind) return missing("letter or number lesson kind");
    kind->ClearItem(*lesson, pop ? pop->allCharactorTF.get() : nullptr);
    resetCanvas(*lesson);
    showTopLayer(*lesson);
    resetFeedback();
    if (pop) pop->ValueReset();
    lesson->DataResetForNextPrevious();
    lesson->AssignValueStart();
}
