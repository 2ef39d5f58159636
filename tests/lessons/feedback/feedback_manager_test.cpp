// The answer feedback: counting moves, bringing characters, their phases, switching to cheering in
// place, the task's end, positions and resets, all on the simulated clock.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/motion/tween.h"
#include "feedback_fixture.h"
#include "lessons/common/lesson_progress.h"

using namespace feedbacktest;
using engine::Object;
using engine::Vec2;

namespace {

// One simulated frame, added as slack: a phase that ends between two frames is seen to change at
// the next one.
constexpr double kFrame = 1.0 / 60;

// rfind with position 0 can match at the very start alone, which makes it a starts-with test.
int countPrefix(const std::vector<std::string>& v, const std::string& prefix) {
    int n = 0;
    for (auto& x : v)
        if (x.rfind(prefix, 0) == 0) ++n;
    return n;
}

// ---- Counting --------------------------------------------------------------------------------

struct CountCase {
    // Becomes part of the generated test name, so it must be unique in its suite and hold letters
    // and digits only.
    const char* name;
    std::vector<std::string>
        drags;      // one string per drag: its moves (w wrong, s sequence, r right)
    int character;  // -1 none, else the kind brought (whichAnimPlay)
    // The counters expected after all the drags; bringing a character sets the one that reached
    // the limit back to 0.
    int wrongCount, sequenceCount;
};

class FeedbackCounting : public FeedbackTest, public ::testing::WithParamInterface<CountCase> {};

// Plays the drags of one case in order. drag() arms both counters at the start of each string, so
// a repeated move inside one string is not counted again.
TEST_P(FeedbackCounting, MovesBringTheRightCharacter) {
    const CountCase& c = GetParam();
    buildOne();
    for (auto& d : c.drags) drag(d);
    if (c.character < 0) {
        EXPECT_FALSE(fm->isInScreen);
        EXPECT_EQ(figures(), 0);
    } else {
        EXPECT_TRUE(fm->isInScreen);
        EXPECT_FALSE(fm->isplayRight);
        EXPECT_EQ(fm->whichAnimPlay, c.character);
        EXPECT_EQ(figures(), 1);
    }
    EXPECT_EQ(fm->wrongCount, c.wrongCount);
    EXPECT_EQ(fm->wrongSequenceCount, c.sequenceCount);
}

// Three counted moves of one kind bring a character, and each kind clears the other's counter. In
// "ws" the w makes the counts 1 and 0, then the s makes them 0 and 1; the next drag starts over
// the same way, so neither gets to 3. In {"www", "ww"} each drag counts once, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Drags, FeedbackCounting,
    ::testing::Values(CountCase{"ThreeWrongDrags", {"w", "w", "w"}, 1, 0, 0},
                      CountCase{"RightDropRestartsTheCount", {"w", "w", "r", "w", "w"}, -1, 2, 0},
                      CountCase{"OneDragOverManyOutlinesCountsOnce", {"www", "ww"}, -1, 2, 0},
                      CountCase{"ThreeDragsOverManyOutlines", {"www", "www", "www"}, 1, 0, 0},
                      CountCase{"ThreeWrongSequenceDrags", {"s", "s", "s"}, 2, 0, 0},
                      CountCase{"SequenceClearsWrong", {"w", "w", "s"}, -1, 0, 1},
                      CountCase{"WrongClearsSequence", {"s", "s", "w"}, -1, 1, 0},
                      CountCase{"AlternatingNeverReachesEither", {"ws", "ws", "ws"}, -1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedbackTest, CountingGoesOnWhileACharacterIsOnScreen) {
    buildOne();
    drag("w"), drag("w"), drag("w");
    ASSERT_TRUE(fm->isInScreen);
    Object* first = cartoon();
    drag("w"), drag("w"), drag("w");  // counted, but nobody new comes while one is on screen
    // The limit is reached again, but with a character on screen the counter is neither acted on
    // nor cleared.
    EXPECT_EQ(fm->wrongCount, 3);
    EXPECT_EQ(cartoon(), first);
    run(kTotal + 0.1);
    ASSERT_FALSE(fm->isInScreen);
    // This raises the count from 3 to 4, so the limit has to work as "at least three"; a test for
    // exactly three would miss it.
    drag("w");  // the first counted wrong move after it left brings the next one
    EXPECT_TRUE(fm->isInScreen);
    EXPECT_NE(cartoon(), nullptr);
    EXPECT_EQ(fm->wrongCount, 0);
}

// No manager is built here, so the static counting functions meet an empty instance and must
// simply return.
TEST_F(FeedbackTest, CountingWithoutAManagerDoesNothing) {
    stage();
    FeedbackManager::CountWrongMove();
    FeedbackManager::CountSequenceMove();
    FeedbackManager::CountRightMove();
    EXPECT_FALSE(FeedbackManager::instance);
}

// ---- Phases of one answer ----------------------------------------------------------------------

TEST_F(FeedbackTest, AWrongAnswerEntersSpeaksShakesAndLeaves) {
    buildOne(3, 2, 2);
    double t0 = now();
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    ASSERT_NE(cartoon(), nullptr);
    int chosen = fm->chooseAnimation;
    // The fixture gives odd answers the bottom place and even ones a side, so the drawn index
    // tells which entry animation to expect.
    bool bottom = chosen % 2 == 1;
    // Compares two truths: sideChar is 2 exactly when the drawn answer comes from the bottom.
    EXPECT_EQ(fm->sideChar == 2, bottom);
    EXPECT_EQ(animation(), bottom ? "InBottom" : "In");
    EXPECT_TRUE(fm->inAnimationplay);
    EXPECT_FLOAT_EQ(fm->totalTime, kTotal);
    EXPECT_TRUE(voices().empty());

    // The voice waits for the entry's end: nothing has been spoken at 0 s, and one line has been
    // at about 0.52 s.
    run(kIn + kFrame);
    EXPECT_FALSE(fm->inAnimationplay);
    EXPECT_FALSE(fm->outAnimationPlay);
    EXPECT_EQ(voices(), std::vector<std::string>{voicePath('W', chosen)});
    EXPECT_EQ(animation(), mainName('W', chosen));

    // Runs to a moment counted from t0, here 2.0 s plus a frame, so that the rounding of earlier
    // runs to whole frames does not add up.
    run(t0 + kIn + kMain + kFrame - now());
    EXPECT_TRUE(fm->outAnimationPlay);
    EXPECT_TRUE(fm->isPlayWrongOut);
    EXPECT_EQ(animation(), "Out");
    EXPECT_TRUE(fm->isInScreen);

    // The answer lasts 2.5 s; three frames of slack cover the removal and the flags cleared with
    // it.
    run(t0 + kTotal + 3 * kFrame - now());
    EXPECT_EQ(cartoon(), nullptr);
    EXPECT_EQ(figures(), 0);
    EXPECT_FALSE(fm->isInScreen);
    EXPECT_FALSE(fm->outAnimationPlay);
}

TEST_F(FeedbackTest, ACheeringAnswerSpeaksAfterItsEntry) {
    buildOne(3, 2, 2);
    fm->SetGenerateCharacterAccordingCategory(true, 0);
    EXPECT_TRUE(fm->isplayRight);
    EXPECT_EQ(fm->playAnim, fm->chooseAnimation);
    int chosen = fm->chooseAnimation;
    run(kIn + kFrame);
    EXPECT_EQ(voices(), std::vector<std::string>{voicePath('R', chosen)});
    EXPECT_EQ(animation(), mainName('R', chosen));
    // The clock goes from about 0.52 s to 2.02 s, just past the start of the exit.
    run(kMain);
    EXPECT_TRUE(fm->isRightOutPlay);
    EXPECT_EQ(animation(), "Out");
    run(kOut + 2 * kFrame);
    EXPECT_FALSE(fm->isRightOutPlay);
    EXPECT_FALSE(fm->isInScreen);
    EXPECT_EQ(figures(), 0);
}

// A right move while a wrong-answering character is on screen, by the phase it comes in.
struct RightMoveCase {
    const char* name;
    double at;          // seconds after the character was brought
    // At most one of the two flags is true in a case; both false means the move comes too late to
    // change anything.
    bool cheersAtOnce;  // the figure switches right away
    bool cheersAfterEntry;
};

class FeedbackRightMove : public FeedbackTest,
                          public ::testing::WithParamInterface<RightMoveCase> {};

// A right move in the entry is remembered until the entry ends, one in the main animation switches
// the figure at once, and one in the exit is ignored. In all three the same figure is kept.
TEST_P(FeedbackRightMove, SwitchesToCheeringOnlyBeforeTheExit) {
    const RightMoveCase& c = GetParam();
    buildOne(3, 2, 2);
    double t0 = now();
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    int chosen = fm->chooseAnimation;
    // Later this pointer is compared as an address and never followed, since the figure may be
    // gone by then.
    Object* figure = cartoon();
    run(c.at);
    FeedbackManager::CountRightMove();
    if (c.cheersAtOnce) {
        EXPECT_TRUE(fm->isplayRight);
        EXPECT_TRUE(fm->isAnimChange);
        // The cheer takes the same index as the wrong answer it replaces; that is valid here
        // because the index is 0 or 1 and there are three cheering answers.
        EXPECT_EQ(animation(), mainName('R', chosen));
        EXPECT_EQ(voices().back(), voicePath('R', chosen));
        double switched = now();
        // The switch comes at 1.0 s, so this reaches 2.9 s. The first removal time was 2.5 s, so a
        // figure still standing shows that its removal was put off to about 3.0 s.
        run(kMain + kOut - 0.1);
        EXPECT_EQ(cartoon(), figure) << "the switched character stays for its main and exit";
        run(switched + kMain + kOut + 2 * kFrame - now());
        EXPECT_EQ(cartoon(), nullptr);
    } else if (c.cheersAfterEntry) {
        // During the entry the move leaves only a request; the wrong answer's voice and main
        // animation are then skipped altogether.
        EXPECT_TRUE(fm->canPlayRight);
        EXPECT_FALSE(fm->isplayRight);
        run(t0 + kIn + kFrame - now());
        EXPECT_TRUE(fm->isplayRight);
        EXPECT_EQ(animation(), mainName('R', chosen));
        EXPECT_EQ(voices(), std::vector<std::string>{voicePath('R', chosen)}) << "no wrong voice";
    } else {
        EXPECT_FALSE(fm->isplayRight);
        EXPECT_EQ(animation(), "Out");
        run(t0 + kTotal + 3 * kFrame - now());
        EXPECT_EQ(cartoon(), nullptr);
        EXPECT_EQ(countPrefix(voices(), "voices/test/R"), 0);
    }
    EXPECT_EQ(cartoon() == nullptr || cartoon() == figure, true) << "never a second character";
}

// With entry until 0.5 s, main until 2.0 s and exit until 2.5 s, the three times fall in the
// middle of their phases.
INSTANTIATE_TEST_SUITE_P(Phases, FeedbackRightMove,
                         ::testing::Values(RightMoveCase{"DuringEntry", 0.25, false, true},
                                           RightMoveCase{"DuringMain", 1.0, true, false},
                                           RightMoveCase{"DuringExit", 2.25, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedbackTest, AfterAWrongSequenceAnswerTheInPlaceCheeringUsesItsSecondAnswer) {
    buildOne(3, 2, 2);
    fm->SetGenerateCharacterAccordingCategory(false, 2);
    // For a wrong sequence this index names the cheering answer to switch to, not the one playing:
    // the character speaks S0 now and cheers with R1 later.
    EXPECT_EQ(fm->chooseAnimation, 1);
    run(kIn + kFrame);
    EXPECT_EQ(voices(), std::vector<std::string>{voicePath('S', 0)}) << "the first sequence voice";
    FeedbackManager::CountRightMove();
    EXPECT_EQ(animation(), mainName('R', 1));
    EXPECT_EQ(voices().back(), voicePath('R', 1));
}

TEST_F(FeedbackTest, ACheeringIndexBeyondTheCheeringListCheersWithTheFirstAndLogsOnce) {
    // Two cheering answers have the indexes 0 and 1 while three wrong ones go up to 2, so index 2
    // has no cheering partner.
    buildOne(2, 3, 1);
    // The second round repeats the same fault, to show that it is logged once and not at every
    // switch.
    for (int round = 0; round < 2; ++round) {
        fm->SetGenerateCharacterAccordingCategory(false, 1);
        run(kIn + 0.2);
        fm->chooseAnimation = 2;  // as drawn from the longer wrong list
        FeedbackManager::CountRightMove();
        EXPECT_EQ(animation(), mainName('R', 0));
        EXPECT_EQ(voices().back(), voicePath('R', 0));
        run(kMain + kOut + 0.1);
        ASSERT_FALSE(fm->isInScreen);
    }
    int lines = 0;
    for (auto& l : engine::logHistory())
        if (l.find("has no cheering answer 2") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

// ---- The task's end ----------------------------------------------------------------------------

TEST_F(FeedbackTest, TheLastLetterDuringAWrongExitSlidesItOutThenACheeringOneComes) {
    // The full timeline, counted from the exit's end: the wrong figure slides off for 1 s, the
    // screen stays empty for 1 s, then the cheering figure arrives.
    buildOne(3, 2, 2);
    auto* outline = Object::create("Outline")->addComponent<WordOutline>();
    double t0 = now();
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    Object* wrong = cartoon();
    // 2.2 s after its arrival the figure is in its exit, which lasts from 2.0 to 2.5 s.
    run(kIn + kMain + 0.2);
    ASSERT_TRUE(fm->outAnimationPlay);
    // The last letter: a right move and the task complete.
    OpenLesson::Of(fm->object()).complete = true;
    fm->spellChacker = outline;
    FeedbackManager::CountRightMove();
    fm->characterManager();
    EXPECT_FALSE(fm->isplayRight);
    EXPECT_EQ(cartoon(), wrong);

    Vec2 start = wrong->anchoredPosition();
    int edge = fm->sideChar;
    // Positions are measured from the edge the figure is pinned to: the right edge for 0, the left
    // for 1 and the bottom for 2. Each target lies 225 units outside that edge.
    Vec2 target = edge == 0   ? Vec2{225, start.y}
                  : edge == 1 ? Vec2{-225, start.y}
                              : Vec2{start.x, -225};
    run(t0 + kTotal + kFrame - now());
    double exitEnd = now();
    ASSERT_EQ(cartoon(), wrong) << "the slide, not the removal timer, takes it away";
    Vec2 last = start;
    // Stays at -1 if the figure never leaves; the loop's time limit then lets the check below fail
    // instead of running forever.
    double gone = -1;
    while (now() < exitEnd + 1.5) {
        frame();
        if (!cartoon()) {
            gone = now();
            break;
        }
        last = cartoon()->anchoredPosition();
    }
    EXPECT_NEAR(gone - exitEnd, 1.0, 2 * kFrame);
    // The last position was read a frame or so before the removal, a little short of the target,
    // hence the tolerance.
    EXPECT_NEAR(last.x, target.x, 12);
    EXPECT_NEAR(last.y, target.y, 12);
    EXPECT_EQ(figures(), 0);

    run(0.9);
    EXPECT_EQ(figures(), 0);
    double arrived = -1;
    while (now() < exitEnd + 3) {
        frame();
        if (cartoon()) {
            arrived = now();
            break;
        }
    }
    // Measured from the removal and not from the exit's end, so the pause is checked apart from
    // the slide.
    EXPECT_NEAR(arrived - gone, 1.0, 2 * kFrame);
    EXPECT_TRUE(fm->isplayRight);
    EXPECT_EQ(fm->whichAnimPlay, 0);
    OpenLesson::Of(fm->object()).complete = false;
}

// characterManager is not called here: the end of the exit itself finds the task complete and
// brings the cheering character, even without a figure to slide out.
TEST_F(FeedbackTest, WhenTheWrongCharacterIsGoneAtItsExitTheCheeringOneStillComes) {
    buildOne(3, 2, 2);
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    run(kIn + kMain + 0.2);
    OpenLesson::Of(fm->object()).complete = true;
    Object::destroyImmediate(cartoon());
    double cut = now();
    // The cut is at 2.2 s and the exit ends 0.3 s later, at 2.5 s. The new character is due at 3.5
    // s, so at 3.4 s there must be none.
    run(0.3 + 0.9);
    EXPECT_EQ(figures(), 0);
    run(0.1 + 4 * kFrame);
    EXPECT_EQ(figures(), 1) << "one second after the exit's end";
    EXPECT_TRUE(fm->isplayRight);
    // About 1.37 s have passed. Waiting for a slide as well would take 2.3 s, so the limit proves
    // that no slide time is spent on a missing figure.
    EXPECT_LT(now() - cut, 1.5);
    OpenLesson::Of(fm->object()).complete = false;
}

struct CompletionCase {
    const char* name;
    Category::CategoryType lesson;
};

class FeedbackCompletion : public FeedbackTest,
                           public ::testing::WithParamInterface<CompletionCase> {};

// A numbers lesson reports its end through isNumberDrag, the letter lessons through the open
// lesson's complete flag. With nobody on screen characterManager brings the cheering character at
// once.
TEST_P(FeedbackCompletion, ACompletedTaskBringsACheeringCharacterThenItsEvents) {
    buildOne(3, 2, 2, GetParam().lesson);
    if (GetParam().lesson == Category::CategoryType::numbers)
        fm->isNumberDrag = true;
    else
        OpenLesson::Of(fm->object()).complete = true;
    fm->characterManager();
    ASSERT_TRUE(fm->isInScreen);
    EXPECT_TRUE(fm->isplayRight);
    // At 1.9 s the cheer still plays; the events come when the main animation ends at 2.0 s,
    // without waiting for the exit.
    run(kIn + kMain - 0.1);
    EXPECT_FALSE(fm->iscompleteevent) << "the events wait for the cheer";
    run(0.1 + 2 * kFrame);
    EXPECT_TRUE(fm->iscompleteevent);
    OpenLesson::Of(fm->object()).complete = false;
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, FeedbackCompletion,
    ::testing::Values(CompletionCase{"Alphabet", Category::CategoryType::CapitalABCD},
                      CompletionCase{"SmallLetters", Category::CategoryType::smallabcd},
                      CompletionCase{"Number", Category::CategoryType::numbers}),
    [](const auto& info) { return std::string(info.param.name); });

// The lesson is never marked complete, so a cheer played to its end is not enough to raise the
// events.
TEST_F(FeedbackTest, AnIncompleteTaskRunsNoEvents) {
    buildOne(3, 2, 2, Category::CategoryType::CapitalABCD);
    fm->SetGenerateCharacterAccordingCategory(true, 0);
    run(kTotal + 0.1);
    EXPECT_FALSE(fm->iscompleteevent);
}

TEST_F(FeedbackTest, CharacterManagerByWhatIsOnScreen) {
    buildOne(3, 2, 2, Category::CategoryType::CapitalABCD);
    OpenLesson::Of(fm->object()).complete = true;

    // A cheering character in its main animation: nothing more.
    fm->SetGenerateCharacterAccordingCategory(true, 0);
    // A Ref reads as empty once its object is destroyed, which the check on the old figure below
    // depends on; a raw pointer could not tell.
    engine::Ref<Object> first = cartoon();
    run(kIn + 0.5);
    fm->characterManager();
    EXPECT_FALSE(fm->resetRightAnim);
    EXPECT_EQ(cartoon(), first.get());

    // In its exit: a new cheering character when the exit ends.
    run(kMain - 0.5 + 0.2);
    ASSERT_TRUE(fm->isRightOutPlay);
    fm->characterManager();
    // The request is kept in this flag until the exit ends and is cleared when the new character
    // is brought.
    EXPECT_TRUE(fm->resetRightAnim);
    run(kOut);
    EXPECT_FALSE(fm->resetRightAnim);
    EXPECT_NE(cartoon(), nullptr);
    EXPECT_FALSE(first) << "the old one has been removed by its timer";
    EXPECT_TRUE(fm->isplayRight);
    EXPECT_EQ(figures(), 1);
    OpenLesson::Of(fm->object()).complete = false;
}

// Here the switch to cheering is barred, so characterManager cuts the main animation short and
// lets the exit, the slide and the new character follow.
TEST_F(FeedbackTest, CharacterManagerHurriesAWrongCharacterThatCannotSwitchAnyMore) {
    buildOne(3, 2, 2, Category::CategoryType::CapitalABCD);
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    Object* wrong = cartoon();
    // At 0.8 s the figure is in its main animation, whose regular end would be at 2.0 s.
    run(kIn + 0.3);
    OpenLesson::Of(fm->object()).complete = true;
    fm->oneTimePlayAnother = false;  // e.g. the alphabet checker answered the move its own way
    fm->characterManager();
    frame();
    EXPECT_TRUE(fm->isPlayWrongOut) << "its exit begins now";
    double exitStart = now();
    // The removal at the exit's end is replaced by the 1 s slide, so the figure is still there
    // just after 0.5 s.
    run(kOut + 2 * kFrame);
    EXPECT_EQ(cartoon(), wrong) << "sliding out";
    run(1.0);
    EXPECT_EQ(cartoon(), nullptr);
    run(1.0 + 2 * kFrame);
    EXPECT_TRUE(fm->isplayRight);
    EXPECT_NE(cartoon(), nullptr);
    // Exit 0.5 s, slide 1 s and pause 1 s make 2.5 s; the limit is 2.7 s.
    EXPECT_LT(now() - exitStart, kOut + 2.2);
    OpenLesson::Of(fm->object()).complete = false;
}

TEST_F(FeedbackTest, StopCoroutineRemovesOnlyACheeringCharacter) {
    buildOne(3, 2, 2);
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    fm->MethodForStopCoroutine();
    EXPECT_NE(cartoon(), nullptr);
    // Lets the wrong character leave by itself, so that the cheering one starts alone.
    run(kTotal + 0.1);

    fm->SetGenerateCharacterAccordingCategory(true, 0);
    // Still inside the entry, before the voice due at 0.5 s: a phase left running would speak
    // during the long run below and change the count.
    run(0.2);
    size_t spoken = voices().size();
    fm->MethodForStopCoroutine();
    EXPECT_EQ(cartoon(), nullptr);
    EXPECT_EQ(figures(), 0);
    run(kTotal);
    EXPECT_EQ(voices().size(), spoken) << "its phases were stopped";
}

// ---- Alphabet lessons and positions ----------------------------------------------------------

TEST_F(FeedbackTest, AlphabetLessonsAlwaysUseTheFirstAnswer) {
    // Three answers of each kind offer a choice, so getting the first every time comes from the
    // lesson type and not from short lists.
    buildOne(3, 3, 3, Category::CategoryType::smallabcd);
    for (int round = 0; round < 4; ++round) {
        for (int kind : {0, 1, 2}) {
            fm->SetGenerateCharacterAccordingCategory(kind == 0, kind);
            // The wrong-sequence kind plays its first answer too; the 1 is the index kept for a
            // later switch to cheering.
            EXPECT_EQ(fm->chooseAnimation, kind == 2 ? 1 : 0);
            EXPECT_EQ(animation(), "In") << "the first answer comes in from a side";
            EXPECT_NE(fm->sideChar, 2);
            run(kIn + kFrame);
            EXPECT_EQ(animation(), mainName(kind == 0 ? 'R' : kind == 1 ? 'W' : 'S', 0));
            run(kMain + kOut + 0.1);
            ASSERT_FALSE(fm->isInScreen);
        }
    }
}

TEST_F(FeedbackTest, SidePositionsMirrorOnTheLeftAndStayInTheirBand) {
    buildOne(1, 1, 1);
    // The upper end of the height band. Heights count from the middle of the canvas edge, so the
    // lower end, -540, is the bottom of a 1080-unit canvas.
    fm->maxRandom = -120;
    fm->origionalScale = {0.5f, 0.7f};
    fm->SetGenerateCharacterAccordingCategory(true, 0);
    Object* o = cartoon();
    std::set<int> sides;
    // Each call draws a new side and height; 200 draws make it practically certain that both sides
    // turn up.
    for (int i = 0; i < 200; ++i) {
        fm->SetSidePositions();
        sides.insert(fm->sideChar);
        const auto& r = *o->rectData();
        // Anchors and pivot share one point on the left or right edge, so x = 0 puts the figure
        // flush with that edge.
        Vec2 pin = fm->sideChar == 1 ? Vec2{0, 0.5f} : Vec2{1, 0.5f};
        ASSERT_TRUE(fm->sideChar == 0 || fm->sideChar == 1);
        EXPECT_EQ(r.anchorMin, pin);
        EXPECT_EQ(r.anchorMax, pin);
        EXPECT_EQ(r.pivot, pin);
        EXPECT_EQ(o->anchoredPosition().x, 0);
        EXPECT_GE(o->anchoredPosition().y, -540);
        EXPECT_LE(o->anchoredPosition().y, -120);
        // On the left the figure is mirrored by a negative x scale, while its height stays as set.
        EXPECT_FLOAT_EQ(o->localScale().x, fm->sideChar == 1 ? -0.5f : 0.5f);
        EXPECT_FLOAT_EQ(o->localScale().y, 0.7f);
    }
    EXPECT_EQ(sides, (std::set<int>{0, 1}));
}

TEST_F(FeedbackTest, BottomPositionsKeepTheScreenGap) {
    buildOne(1, 1, 1);
    // Half of the 1920-unit canvas is 960, so a gap of 300 leaves x between -660 and 660.
    fm->screenGap = 300;
    fm->SetGenerateCharacterAccordingCategory(true, 0);
    Object* o = cartoon();
    // Started beyond any real position, so that the first draw replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 200; ++i) {
        fm->SetBottomPositions();
        EXPECT_EQ(fm->sideChar, 2);
        EXPECT_EQ(o->rectData()->pivot, (Vec2{0.5f, 0}));
        EXPECT_EQ(o->rectData()->anchorMin, (Vec2{0.5f, 0}));
        EXPECT_EQ(o->anchoredPosition().y, 0);
        EXPECT_FLOAT_EQ(o->localScale().x, 0.6f);
        lo = std::min(lo, o->anchoredPosition().x);
        hi = std::max(hi, o->anchoredPosition().x);
    }
    EXPECT_GE(lo, 300 - 960);
    EXPECT_LE(hi, 960 - 300);
    EXPECT_LT(lo, -400) << "the whole band is used";
    EXPECT_GT(hi, 400);
}

// The fixture leaves the manager's scaler unset, so the one found here was taken from the canvas
// above it.
TEST_F(FeedbackTest, WithoutAnAuthoredScalerTheCanvasScalerAboveIsUsed) {
    buildOne();
    EXPECT_EQ(fm->canvasScaler.get(), canvasObj->getComponent<engine::CanvasScaler>());
}

// ---- Resets, timers and faults ---------------------------------------------------------------

TEST_F(FeedbackTest, ResetVariablesLeavesTheSequenceCountAndTheCharacter) {
    buildOne();
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    // Held apart from the manager, because the reset empties currentCartoon while the figure
    // itself lives on.
    engine::Ref<Object> figure = cartoon();
    fm->wrongCount = 2;
    fm->wrongSequenceCount = 2;
    fm->canCountWrong = true;
    fm->canCountSequnceWrong = true;
    fm->iscompleteevent = true;
    fm->isNumberDrag = true;
    fm->ResetVariables();
    EXPECT_EQ(fm->wrongCount, 0);
    // Only the wrong-move counter and its arming are reset; the sequence pair must come through
    // unchanged.
    EXPECT_EQ(fm->wrongSequenceCount, 2);
    EXPECT_TRUE(fm->canCountSequnceWrong);
    EXPECT_FALSE(fm->canCountWrong);
    EXPECT_FALSE(fm->isInScreen);
    EXPECT_FALSE(fm->iscompleteevent);
    EXPECT_FALSE(fm->isNumberDrag);
    EXPECT_FALSE(fm->oneTimePlayAnother);
    EXPECT_EQ(fm->chooseAnimation, 0);
    EXPECT_EQ(fm->currentCartoon, nullptr);
    EXPECT_EQ(figures(), 1) << "the character on screen stays";
    run(kTotal + 0.1);
    EXPECT_FALSE(figure) << "and its timer still removes it";
}

TEST_F(FeedbackTest, ARemovalTimerThatOutlivesItsCharacterChangesNothing) {
    buildOne();
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    run(1.0);
    Object::destroyImmediate(cartoon());
    // Destroying the figure does not clear this flag, so the test does it by hand before bringing
    // the next one.
    fm->isInScreen = false;
    fm->SetGenerateCharacterAccordingCategory(true, 0);
    Object* second = cartoon();
    double broughtAt = now();
    // Reaches 2.7 s, past the first timer at 2.5 s. The second character came at 1.0 s and is due
    // to leave at 3.5 s, so the old timer must neither remove it nor clear isInScreen.
    run(kTotal - 1.0 + 0.2);  // past the first character's timer
    EXPECT_EQ(cartoon(), second);
    EXPECT_TRUE(fm->isInScreen);
    run(broughtAt + kTotal + 2 * kFrame - now());
    EXPECT_EQ(cartoon(), nullptr);
}

// The state is set by hand, without a character, to show that disabling alone clears it.
TEST_F(FeedbackTest, DisablingTheManagerResetsIt) {
    buildOne();
    fm->wrongCount = 2;
    fm->isInScreen = true;
    fm->setEnabled(false);
    EXPECT_EQ(fm->wrongCount, 0);
    EXPECT_FALSE(fm->isInScreen);
}

TEST_F(FeedbackTest, NoCharactersListedIsLoggedAndNothingComes) {
    build({});
    drag("w"), drag("w"), drag("w");
    EXPECT_FALSE(fm->isInScreen);
    EXPECT_EQ(figures(), 0);
    // The same empty list reached by the other route, the task's end instead of counted moves.
    fm->characterManager();
    EXPECT_TRUE(logged("no feedback characters listed"));
    // Time goes on to show that nothing left pending fails later.
    run(1);
}

TEST_F(FeedbackTest, ACharacterWithoutAnswersOfAKindLeavesNothingBehind) {
    buildOne(2, 0, 0);
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    // A flag left set here would block the characters that counted moves bring, since none comes
    // while one is on screen.
    EXPECT_FALSE(fm->isInScreen);
    EXPECT_EQ(figures(), 0);
    EXPECT_TRUE(logged("has no wrong answers"));
    fm->SetGenerateCharacterAccordingCategory(false, 2);
    EXPECT_TRUE(logged("has no wrong-sequence answers"));
    fm->SetGenerateCharacterAccordingCategory(true, 0);
    EXPECT_TRUE(fm->isInScreen) << "the cheering answers still work";
}

// With the figure destroyed in its main animation, the switch still changes the state and speaks
// the cheering voice; only the work on the figure is left out.
TEST_F(FeedbackTest, SwitchingAGoneCharacterDoesNotTouchIt) {
    buildOne();
    fm->SetGenerateCharacterAccordingCategory(false, 1);
    run(1.0);
    Object::destroyImmediate(cartoon());
    FeedbackManager::CountRightMove();  // still counted as on screen: the switch runs without a
                                        // figure
    EXPECT_TRUE(fm->isplayRight);
    EXPECT_EQ(voices().back().rfind("voices/test/R", 0), 0u);
    run(kTotal);
    // Both calls, made after all the timers have run out, must also cope with having no figure.
    fm->characterManager();
    fm->MethodForStopCoroutine();
    EXPECT_EQ(figures(), 0);
}

}  // namespace
