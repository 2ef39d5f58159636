// Every category train's lesson has a kind the shared lesson components and home can ask, and the
// kind says how its wagon opens.
#include "lessons/common/lesson_kind.h"

#include <gtest/gtest.h>

#include <set>

#include "app/lesson_kinds.h"

namespace {
using T = Category::CategoryType;

struct Case {
    T type;
    const char* scene;
    const char* screenView;
    bool game;
};

const Case kCases[] = {
    {T::numbers, "PlayScreenNumbers", "Dragging Screen", false},
    {T::CapitalABCD, "PlayScreenAlphabet", "Dragging Screen", false},
    {T::smallabcd, "PlayScreenAlphabet", "Dragging Screen", false},
    {T::words, "PlayScreen", "", false},
    {T::shape, "PlayScreen", "Dragging Screen", false},
    {T::Color, "PlayScreen", "Dragging Screen", false},
    {T::Fruit, "PlayScreen", "Dragging Screen", false},
    {T::Vegetable, "PlayScreen", "Dragging Screen", false},
    {T::none, "SpinnerScene", "", true},
};
}  // namespace

TEST(LessonKindTest, EveryTrainOpensItsKindsScene) {
    registerLessonKinds();
    for (const Case& c : kCases) {
        LessonKind* kind = LessonKind::For(c.type);
        ASSERT_NE(kind, nullptr) << Category::Name(c.type);
        LessonKind::Opening o = kind->OpeningFor(c.type);
        EXPECT_EQ(o.scene, c.scene) << Category::Name(c.type);
        EXPECT_EQ(o.screenView, c.screenView) << Category::Name(c.type);
        EXPECT_EQ(o.game, c.game) << Category::Name(c.type);
    }
    EXPECT_EQ(LessonKind::For(static_cast<T>(42)), nullptr);
    EXPECT_EQ(LessonKind::For(static_cast<T>(-1)), nullptr);
}

TEST(LessonKindTest, NumbersLettersWordsAndTheGameAreFourKinds) {
    registerLessonKinds();
    registerLessonKinds();  // a second registration changes nothing
    std::set<LessonKind*> kinds;
    for (const Case& c : kCases) kinds.insert(LessonKind::For(c.type));
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_NE(LessonKind::For(T::numbers), LessonKind::For(T::CapitalABCD));
    EXPECT_EQ(LessonKind::For(T::CapitalABCD), LessonKind::For(T::smallabcd));
    // Only the letter lessons cheer with a fixed answer, only the word lessons end on a panel.
    EXPECT_TRUE(LessonKind::For(T::CapitalABCD)->CheersWithFirstAnswer());
    EXPECT_FALSE(LessonKind::For(T::numbers)->CheersWithFirstAnswer());
    EXPECT_EQ(LessonKind::For(T::words)->ClipEnding(), LessonKind::ClipEnd::FinalPanel);
    EXPECT_EQ(LessonKind::For(T::CapitalABCD)->ClipEnding(), LessonKind::ClipEnd::RunsOn);
    EXPECT_EQ(LessonKind::For(T::numbers)->ClipEnding(), LessonKind::ClipEnd::ClosingSound);
}
