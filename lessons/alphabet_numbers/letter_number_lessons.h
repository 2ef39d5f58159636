// The letter and number lessons' registration: the letter kind for the capital and small letters
// trains and the number kind for the numbers train (lessons/common/lesson_kind.h). app/ calls it
// once at start-up.
#pragma once

void registerLetterAndNumberLessons();
