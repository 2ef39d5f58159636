// Every category train's lesson has a kind the shared lesson components can ask.
#include "lessons/common/lesson_kind.h"

#include <gtest/gtest.h>

// Lessons share kind objects, so the pointers themselves are compared: numbers and small letters
// must return the same object as capitals, and the picture categories the same one as words.
TEST(LessonKindTest, EveryLessonCategoryHasItsKindAndNoneHasNone) {
    using T = Category::CategoryType;
    LessonKind* letters = LessonKind::For(T::CapitalABCD);
    LessonKind* words = LessonKind::For(T::words);
    ASSERT_NE(letters, nullptr);
    ASSERT_NE(words, nullptr);
    EXPECT_NE(letters, words);
    EXPECT_EQ(LessonKind::For(T::numbers), letters);
    EXPECT_EQ(LessonKind::For(T::smallabcd), letters);
    for (T t : {T::shape, T::Color, T::Fruit, T::Vegetable})
        EXPECT_EQ(LessonKind::For(t), words) << Category::Name(t);
    EXPECT_EQ(LessonKind::For(T::none), nullptr);
    // Values outside the enumeration, above and below, must give null like none does.
    EXPECT_EQ(LessonKind::For(static_cast<T>(42)), nullptr);
    EXPECT_EQ(LessonKind::For(static_cast<T>(-1)), nullptr);
}
