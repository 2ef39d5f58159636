// The word lesson's spelling task: letters leave their outlines, are judged only once let go,
// snap into the due outline, are pushed away and counted otherwise, and complete the word.
#include <gtest/gtest.h>

#include "lessons/words/word_fixture.h"

using namespace wordtest;
using CT = Category::CategoryType;

namespace {

struct SpellingTest : WordLessonTest {
    std::vector<CharController*> ls;
    void ready(const std::string& item) {
        open(CT::words, item);
        untilOutlines();
        ls = letters();
    }
    bool placed(CharController* c) const { return c->isCatched; }
    MyDrage* drag(CharController* c) const { return c->object().getComponent<MyDrage>(); }
};

TEST_F(SpellingTest, AnnaIsSpelledInOrderAndAnEarlyNIsAWrongSequenceMove) {
    ready("anna");
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_EQ(LevelScreenEvent::loadObject, "ANNA");  // upper-cased back into the selection
    EXPECT_TRUE(outline(0)->isCanPut);
    EXPECT_FALSE(outline(1)->isCanPut);

    drop(ls[0], outline(0));
    steps(4);
    ASSERT_TRUE(placed(ls[0]));
    EXPECT_TRUE(outline(1)->isCanPut);

    // The first N on the third outline while the second is empty: right letter, not due.
    drop(ls[1], outline(2));
    steps(4);
    EXPECT_FALSE(placed(ls[1]));
    EXPECT_EQ(fm->wrongSequenceCount, 1);
    EXPECT_EQ(fm->wrongCount, 0);

    drop(ls[1], outline(1));
    steps(4);
    ASSERT_TRUE(placed(ls[1]));
    EXPECT_EQ(fm->wrongSequenceCount, 0);  // a right move clears both counters
    drop(ls[2], outline(2));
    steps(4);
    ASSERT_TRUE(placed(ls[2]));
    EXPECT_FALSE(SpellChacker::alldone);
    drop(ls[3], outline(3));
    steps(4);
    EXPECT_TRUE(placed(ls[3]));
    EXPECT_TRUE(SpellChacker::alldone);
    EXPECT_EQ(SpellChacker::n_currect, 4);
    EXPECT_TRUE(GamePlayScreenScripts::instance->winPaticlesPrefab->activeSelf());
    EXPECT_EQ(fm->spellChacker.get(), outline(3));
}

TEST_F(SpellingTest, ALetterOnAFilledOutlineIsCountedWrongEvenWhenItIsTheSameLetter) {
    ready("anna");
    drop(ls[0], outline(0));
    steps(4);
    ASSERT_TRUE(placed(ls[0]));
    drop(ls[3], outline(0));  // the other A
    steps(3);
    EXPECT_FALSE(placed(ls[3]));
    EXPECT_EQ(fm->wrongCount, 1);
    EXPECT_EQ(fm->wrongSequenceCount, 0);
}

// A placed letter glides on into its own outline after the finger has let go; passing over a
// filled neighbour on the way is not a drop there: it is neither pushed off its place nor counted.
TEST_F(SpellingTest, APlacedLetterPassingAFilledNeighbourIsLeftAlone) {
    ready("cat");
    drop(ls[0], outline(0));
    steps(4);
    drop(ls[1], outline(1));
    steps(4);
    ASSERT_TRUE(placed(ls[0]));
    ASSERT_TRUE(placed(ls[1]));
    Vec3 home = drag(ls[1])->newPos;
    ls[1]->object().setPosition(outline(0)->object().position());  // on its way, over C's place
    drag(ls[1])->newPos = home;  // still pulled home
    steps(3);
    EXPECT_EQ(fm->wrongCount, 0);
    EXPECT_FLOAT_EQ(drag(ls[1])->newPos.x, home.x);
    EXPECT_FLOAT_EQ(drag(ls[1])->newPos.y, home.y);
}

TEST_F(SpellingTest, AWrongLetterIsCountedOncePerDragThoughPushedEveryStep) {
    ready("cat");
    float y0 = outline(0)->object().position().y;
    drop(ls[1], outline(0), 2);  // A on C's outline, a little above its centre
    steps(6);
    EXPECT_EQ(fm->wrongCount, 1);
    EXPECT_GT(drag(ls[1])->newPos.y, y0 + 2 + 2 * 10);  // pushed in more than one step
    drop(ls[1], outline(0), 2);  // a new drag may count again
    steps(2);
    EXPECT_EQ(fm->wrongCount, 2);
}

TEST_F(SpellingTest, NothingIsJudgedWhileTheFingerHoldsTheLetter) {
    ready("cat");
    dragTo(ls[0], outline(0)->object().position(), /*release=*/false);
    steps(10);
    EXPECT_FALSE(placed(ls[0]));
    dragTo(ls[1], outline(0)->object().position(), /*release=*/false);
    steps(10);
    EXPECT_EQ(fm->wrongCount, 0);
    // Let go: now it counts.
    engine::PointerEvent e;
    drag(ls[1])->onEndDrag(e);
    steps(2);
    EXPECT_EQ(fm->wrongCount, 1);
}

TEST_F(SpellingTest, AReleasedLetterIsPushedUpFromAboveTheCentreAndDownOtherwise) {
    struct Case {
        float dy;
        int sign;
    };
    ready("cat");
    dragTo(ls[2], {960, 900, 0});  // the first drag ends the flights
    steps(3);
    for (Case c : {Case{6, +1}, Case{-6, -1}, Case{0, -1}}) {
        drop(ls[2], outline(0), c.dy);
        float before = drag(ls[2])->newPos.y;
        steps(1);
        steps(1);
        float moved = drag(ls[2])->newPos.y - before;
        EXPECT_EQ(moved > 0 ? 1 : -1, c.sign) << "released " << c.dy << " from the centre";
        EXPECT_NE(moved, 0) << "released " << c.dy << " from the centre";
    }
}

TEST_F(SpellingTest, AOneLetterWordHasOneLetterOneOutlineAndCompletesWhenPlaced) {
    ready("o");
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(pop().blanksArr.size(), 1u);
    EXPECT_EQ(engine::world().findAllWithTag("Blank").size(), 1u);
    drop(ls[0], outline(0));
    steps(4);
    EXPECT_TRUE(SpellChacker::alldone);
}

TEST_F(SpellingTest, LettersPlacedBeforeEveryOutlineExistsDoNotCompleteTheWord) {
    open(CT::words, "cat");
    // Hold the car as soon as the first outline has started.
    while (SpellChacker::n_charactor < 1 && now() < 10) frame();
    ASSERT_EQ(SpellChacker::n_charactor, 1);
    engine::StateAnimator* car = pop().carRunAnimator.get();
    car->speed = 0;
    ls = letters();
    drop(ls[0], outline(0));
    steps(6);
    ASSERT_TRUE(placed(ls[0]));
    EXPECT_EQ(SpellChacker::n_currect, SpellChacker::n_charactor);
    EXPECT_FALSE(SpellChacker::alldone) << "two outlines have not appeared yet";
    car->speed = 1;
    untilOutlines();
    EXPECT_TRUE(outline(1)->isCanPut) << "its letter is the next one, though it came late";
    EXPECT_FALSE(outline(2)->isCanPut);
    drop(ls[1], outline(1));
    steps(4);
    drop(ls[2], outline(2));
    steps(4);
    EXPECT_TRUE(SpellChacker::alldone);
}

TEST_F(SpellingTest, TheFirstDragStopsEveryFlight) {
    open(CT::words, "cat");
    untilOutlines();
    frames(3, 0.02);  // the letters are flying to their slots
    ls = letters();
    Vec3 b = ls[1]->object().position(), c = ls[2]->object().position();
    dragTo(ls[0], {960, 900, 0}, false);
    frame(0.02);  // this frame's flight still runs
    b = ls[1]->object().position();
    c = ls[2]->object().position();
    frames(20, 0.02);
    EXPECT_FALSE(pop().enabled());
    EXPECT_EQ(ls[1]->object().position().x, b.x);
    EXPECT_EQ(ls[2]->object().position().y, c.y);
}

}  // namespace
