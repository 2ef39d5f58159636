// The tracing lessons come in with their one registration: the shared lesson components then find
// a kind for the tracing train that is not another train's.
#include <gtest/gtest.h>

#include "lessons/common/lesson_kind.h"
#include "lessons/trace/trace_lessons.h"

TEST(TraceKindTest, OneRegistrationGivesTheTracingTrainItsOwnKind) {
    using T = Category::CategoryType;
    registerTraceLessons();
    LessonKind* trace = LessonKind::For(T::Trace);
    ASSERT_NE(trace, nullptr);
    EXPECT_NE(trace, LessonKind::For(T::CapitalABCD));
    EXPECT_NE(trace, LessonKind::For(T::words));
    registerTraceLessons();  // again: the same kind, nothing else changes
    EXPECT_EQ(LessonKind::For(T::Trace), trace);
    EXPECT_EQ(Category::Name(T::Trace), "Trace");
    EXPECT_EQ(Category::FromName("Trace"), T::Trace);
}
