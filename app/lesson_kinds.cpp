/*
 * Start-up registration: calls the word, letter and number, spinner and trace registrars once
 * each, in that order.
 */
#include "app/lesson_kinds.h"

#include "games/spinner_games.h"
#include "lessons/alphabet_numbers/letter_number_lessons.h"
#include "lessons/trace/trace_lessons.h"
#include "lessons/words/word_lessons.h"

void registerLessonKinds() {
    registerWordLessons();
    registerLetterAndNumberLessons();
    registerSpinnerGame();
    registerTraceLessons();
}
