// The word lesson's spelling task: letters leave their outlines, are judged only once let go,
// snap into the due outline, are pushed away and counted otherwise, and complete the word.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "lessons/words/char_animation.h"
#include "lessons/words/word_fixture.h"
#include "lessons/words/word_idle_prompt.h"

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
    WordLetterDrag* drag(CharController* c) const {
        return c->object().getComponent<WordLetterDrag>();
    }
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
    EXPECT_FALSE(progress().complete);
    drop(ls[3], outline(3));
    steps(4);
    EXPECT_TRUE(placed(ls[3]));
    EXPECT_TRUE(progress().complete);
    EXPECT_EQ(progress().placed, 4);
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
    drag(ls[1])->newPos = home;                                    // still pulled home
    steps(3);
    EXPECT_EQ(fm->wrongCount, 0);
    EXPECT_FLOAT_EQ(drag(ls[1])->newPos.x, home.x);
    EXPECT_FLOAT_EQ(drag(ls[1])->newPos.y, home.y);
}

// A quick drag lets go before the letter has caught up with the finger; the letter then glides on
// to where it was let go. What it glides over is not where it was dropped: a right letter let go
// over its due outline snaps in at once, however far behind the finger it was, and a wrong one
// let go there is answered at once; outlines on the way judge nothing. A letter let go where it
// touches two outlines lies over the nearer one.
TEST_F(SpellingTest, ALetterIsJudgedWhereItWasLetGoNotWhereItGlides) {
    struct Case {
        const char* what;
        size_t letter, over;  // the letter, the outline it lags over when the finger lets go
        float toward;         // let go this share of the way from outline 0 to outline 1
        float above;          // and this far above
        bool placed;
        int wrong;
    };
    for (Case c : {Case{"right letter, due outline", 0, 2, 0, 0, true, 0},
                   Case{"wrong letter, due outline", 1, 2, 0, 0, false, 1},
                   Case{"right letter touching the next outline too", 0, 2, 0.45f, 0, true, 0},
                   Case{"let go above the outlines", 0, 1, 0, 300, false, 0}}) {
        SCOPED_TRACE(c.what);
        ready("cat");
        dragTo(ls[2], {960, 900, 0});  // the first drag ends the flights
        steps(3);
        engine::AudioSource* error = outline(0)->errorSoundAudioSource.get();
        ASSERT_NE(error, nullptr);
        Vec3 o0 = outline(0)->object().position(), o1 = outline(1)->object().position();
        Vec3 at = o0 + (o1 - o0) * c.toward + Vec3{0, c.above, 0};
        CharController* l = ls[c.letter];
        if (c.toward > 0) {  // the case is only one if the letter there touches both
            l->object().setPosition(at);
            auto* own = l->object().getComponent<engine::BoxCollider2D>();
            auto touching = engine::physics::overlapCollider(*own);
            auto touches = [&](size_t i) {
                return std::count(touching.begin(), touching.end(),
                                  outline(i)->object().getComponent<engine::BoxCollider2D>());
            };
            ASSERT_TRUE(touches(0) && touches(1));
        }
        // The letter lies over outline `over` while the finger is already at `at`.
        l->object().setPosition(outline(c.over)->object().position());
        steps(1);
        WordLetterDrag* d = drag(l);
        engine::PointerEvent e;
        e.position = e.pressPosition = l->object().position().xy();
        d->onPointerDown(e);
        d->onBeginDrag(e);
        e.position = at.xy();
        d->onDrag(e);
        d->onEndDrag(e);
        EXPECT_EQ(placed(l), c.placed) << "judged at the release";
        EXPECT_EQ(fm->wrongCount, c.wrong) << "judged at the release";
        EXPECT_EQ(error->isPlaying(), c.wrong > 0);
        steps(30);  // the glide
        EXPECT_EQ(placed(l), c.placed);
        EXPECT_EQ(fm->wrongCount, c.wrong);
        EXPECT_EQ(fm->wrongSequenceCount, 0);
        if (c.placed) {
            EXPECT_NEAR(l->object().position().x, o0.x, 2);
            EXPECT_FALSE(outline(2)->isCharChecked);
        }
        world->scenes().unloadSceneAsync("PlayScreen");
        run(0.5);
    }
}

// A quick finger is far from where it took the letter by the time the drag begins (the first
// movement is already long); the letter still ends where the finger ends, and snaps in.
TEST_F(SpellingTest, AQuickDragKeepsTheLetterWhereTheFingerTookIt) {
    ready("cat");
    dragTo(ls[2], {960, 900, 0});  // the first drag ends the flights
    steps(3);
    CharController* c = ls[0];
    Vec3 from = c->object().position(), to = outline(0)->object().position();
    WordLetterDrag* d = drag(c);
    engine::PointerEvent e;
    e.position = e.pressPosition = from.xy();
    d->onPointerDown(e);
    e.position = (from + (to - from) * 0.3f).xy();  // the drag begins on the first, long move
    d->onBeginDrag(e);
    d->onDrag(e);
    e.position = to.xy();
    d->onDrag(e);
    d->onEndDrag(e);
    EXPECT_NEAR(d->newPos.x, to.x, 0.5f);
    EXPECT_NEAR(d->newPos.y, to.y, 0.5f);
    EXPECT_TRUE(placed(c));
    EXPECT_EQ(fm->wrongCount, 0);
}

TEST_F(SpellingTest, AWrongLetterIsCountedOncePerDragThoughPushedEveryStep) {
    ready("cat");
    float y0 = outline(0)->object().position().y;
    drop(ls[1], outline(0), 2);  // A on C's outline, a little above its centre
    steps(6);
    EXPECT_EQ(fm->wrongCount, 1);
    EXPECT_GT(drag(ls[1])->newPos.y, y0 + 2 + 2 * 10);  // pushed in more than one step
    drop(ls[1], outline(0), 2);                         // a new drag may count again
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
    EXPECT_TRUE(progress().complete);
}

TEST_F(SpellingTest, LettersPlacedBeforeEveryOutlineExistsDoNotCompleteTheWord) {
    open(CT::words, "cat");
    // Hold the car as soon as the first outline has started.
    while (progress().targets < 1 && now() < 10) frame();
    ASSERT_EQ(progress().targets, 1);
    engine::StateAnimator* car = pop().carRunAnimator.get();
    car->speed = 0;
    ls = letters();
    drop(ls[0], outline(0));
    steps(6);
    ASSERT_TRUE(placed(ls[0]));
    EXPECT_EQ(progress().placed, progress().targets);
    EXPECT_FALSE(progress().complete) << "two outlines have not appeared yet";
    car->speed = 1;
    untilOutlines();
    EXPECT_TRUE(outline(1)->isCanPut) << "its letter is the next one, though it came late";
    EXPECT_FALSE(outline(2)->isCanPut);
    drop(ls[1], outline(1));
    steps(4);
    drop(ls[2], outline(2));
    steps(4);
    EXPECT_TRUE(progress().complete);
}

// Letters placed before the idle timer has started (it starts a few seconds into the lesson) are
// not among those it may bring alive: only the unplaced one comes alive by itself.
TEST_F(SpellingTest, ALetterPlacedBeforeTheIdleTimerStartsNeverComesAliveByItself) {
    ready("cat");
    ASSERT_FALSE(WordIdlePrompt::instance->isStartChecking) << "placed too late for the case";
    drop(ls[0], outline(0));
    steps(4);
    drop(ls[1], outline(1));
    steps(4);
    ASSERT_TRUE(placed(ls[0]) && placed(ls[1]));
    ASSERT_FALSE(WordIdlePrompt::instance->isStartChecking);
    auto* c = ls[0]->object().getComponent<CharAnimation>();
    auto* a = ls[1]->object().getComponent<CharAnimation>();
    auto* t = ls[2]->object().getComponent<CharAnimation>();
    int tAlive = 0;
    bool wasT = false;
    for (double end = now() + 60; now() < end;) {
        frame();
        EXPECT_FALSE(c->_isPlaying) << "C came alive at " << now();
        EXPECT_FALSE(a->_isPlaying) << "A came alive at " << now();
        if (t->_isPlaying && !wasT) ++tAlive;
        wasT = t->_isPlaying;
        if (c->_isPlaying || a->_isPlaying) break;
    }
    EXPECT_GE(tAlive, 3) << "the idle timer brings the unplaced letter alive";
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
