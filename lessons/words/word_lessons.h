// The word lessons' registration: their kind (lessons/common/lesson_kind.h) for the words,
// shapes, colours, fruits and vegetables trains. app/ calls it once at start-up.
#pragma once

void registerWordLessons();
