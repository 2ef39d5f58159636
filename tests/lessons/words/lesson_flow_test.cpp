// The word lesson around the spelling: the pop-in's timing, the final panel's padding, the
// buttons at the ends of the train, stepping between items, leaving, and the in-place rebuild.
#include <gtest/gtest.h>

#include "engine/motion/timeline_player.h"
#include "lessons/common/stop_all.h"
#include "lessons/words/word_fixture.h"

using namespace wordtest;
using CT = Category::CategoryType;

namespace {

struct PopInTest : WordLessonTest {
    // Times (from FeelData) at which the pop tick counter moved and at which LateCal ran.
    std::vector<double> ticks;
    double lateCal = -1;
    void watch(const std::string& item) {
        open(CT::words, item);
        while (pop().allcharController.empty() && now() < 5) frame(0.005);
        const double t0 = now() - 0.005;  // FeelData ran in the frame that just ended
        int last = 0;
        while (now() < t0 + 3) {
            frame(0.005);
            if (pop()._poping != last) {
                ticks.push_back(now() - t0);
                last = pop()._poping;
            }
            if (lateCal < 0 && pop()._isDispos) lateCal = now() - t0;
        }
    }
};

TEST_F(PopInTest, ThreeLettersTickAt001And006And011AndLateCalRunsAt111) {
    watch("cat");
    ASSERT_EQ(ticks.size(), 3u);  // 1, 2, then back to 0 on the third tick
    EXPECT_NEAR(ticks[0], 0.01, 0.006);
    EXPECT_NEAR(ticks[1], 0.06, 0.006);
    EXPECT_NEAR(ticks[2], 0.11, 0.006);
    EXPECT_NEAR(lateCal, 1.11, 0.006);
}

TEST_F(PopInTest, AOneLetterWordHasNoWaveAndIsDisposed101SecondsAfterFeelData) {
    watch("o");
    EXPECT_NEAR(lateCal, 1.01, 0.006);
    EXPECT_FALSE(pop().isWave);
}

// The scatter to the slots and its end at the first drag are tested over every kind in
// tests/lessons/common/pop_in_test.cpp.

struct PanelTest : WordLessonTest {};

TEST_F(PanelTest, AFourLetterWordGetsThePaddingForFourLetters) {
    open(CT::words, "fish");  // a real record: spellD.spell is "FISH"
    Animate& a = *Animate::instance;
    ASSERT_EQ(a._len, 4);
    int expected = static_cast<int>(a.minVal + a.maxVal - 4 * a.maxVal / a.maxIndex);
    auto* row = a.object().getComponent<engine::RowLayout>();
    EXPECT_EQ(row->padding.left, expected);
    EXPECT_EQ(row->padding.right, expected);
    frame();
    EXPECT_EQ(a.allObjList.size(), 4u);
    EXPECT_FALSE(row->enabled());  // laid out once, then the letters stay put
    EXPECT_TRUE(a.allObjList[0]->child(0)->activeSelf());  // the animated form shows
}

struct ButtonsTest : WordLessonTest {
    bool shown(engine::Ref<Object> o) const { return o->activeSelf(); }
};

// The ends are read from the open train, whatever its category (the word train's last wagon
// holds the content key YUMYUM under the label "Yum-Yum"); an item not on the train keeps both.
TEST_F(ButtonsTest, NextAndPreviousHideAtTheEndsOfTheTrain) {
    struct Case {
        CT category;
        std::vector<std::string> train;
        const char* item;
        bool next, prev;
    };
    const std::vector<std::string> words{"Apple", "Cat", "Yum-Yum"};
    const std::vector<std::string> shapes{"Circle", "Heart", "Star"};
    open(CT::shape, "heart", shapes);
    GamePlayScreenScripts& g = *GamePlayScreenScripts::instance;
    for (const Case& c :
         {Case{CT::words, words, "YUMYUM", false, true},
          Case{CT::words, words, "APPLE", true, false}, Case{CT::words, words, "CAT", true, true},
          Case{CT::words, words, "ZIGZAG", true, true},
          Case{CT::shape, shapes, "STAR", false, true},
          Case{CT::shape, shapes, "CIRCLE", true, false},
          Case{CT::shape, shapes, "HEART", true, true}}) {
        hometest::TrainSpec spec;
        spec.labels = c.train;
        spec.wagons = static_cast<int>(c.train.size());
        context->trainScroll = makeTrain(spec);
        Category::categorytype = c.category;
        LevelScreenEvent::loadObject = c.item;
        g.DataResetStart();
        EXPECT_EQ(shown(g.nextbtObj), c.next) << c.item;
        EXPECT_EQ(shown(g.prevbtObj), c.prev) << c.item;
    }
}

struct NavigationTest : WordLessonTest {
    GamePlayScreenScripts& g() const { return *GamePlayScreenScripts::instance; }
    void settle() { run(2.1); }
};

TEST_F(NavigationTest, XRaysIsSteppedFromByNextAndPreviousAndYumYumArrivesAsYUMYUM) {
    open(CT::words, "XRAY", {"Van", "Water", "X-rays", "Yum-Yum", "Zigzag"});
    settle();
    g().OnNextButtonClick();
    EXPECT_EQ(LevelScreenEvent::loadObject, "YUMYUM");
    settle();
    EXPECT_EQ(data().spell, "YUMYUM");
    g().OnPrevButtonClick();
    EXPECT_EQ(LevelScreenEvent::loadObject, "XRAY");
    settle();
    g().OnPrevButtonClick();
    EXPECT_EQ(LevelScreenEvent::loadObject, "Water");
    settle();
    EXPECT_EQ(LevelScreenEvent::loadObject, "WATER");  // the rebuild upper-cases it
}

TEST_F(NavigationTest, LabelsMatchWithoutCaseAndTheFirstMatchWins) {
    open(CT::Fruit, "PEAR", {"Apple", "pear", "Mango", "Pear", "Cherry"});
    settle();
    g().OnNextButtonClick();
    EXPECT_EQ(LevelScreenEvent::loadObject, "Mango");
    settle();
    LevelScreenEvent::loadObject = "PEAR";
    g().OnPrevButtonClick();
    EXPECT_EQ(LevelScreenEvent::loadObject, "Apple");
}

TEST_F(NavigationTest, ASecondNextWithinTwoSecondsIsIgnored) {
    open(CT::words, "CAT", {"Angry", "Apple", "Ball", "Cat", "Dog", "Egg"});
    settle();
    g().OnNextButtonClick();
    ASSERT_EQ(LevelScreenEvent::loadObject, "Dog");
    run(1.5);
    g().OnNextButtonClick();
    EXPECT_EQ(LevelScreenEvent::loadObject, "DOG");  // rebuilt, not stepped again
    run(0.6);
    g().OnNextButtonClick();
    EXPECT_EQ(LevelScreenEvent::loadObject, "Egg");
}

TEST_F(NavigationTest, NextOnTheLastItemChangesNothingButClicksAndBlocks) {
    open(CT::shape, "STAR", {"Circle", "Star"});
    settle();
    g().OnNextButtonClick();
    EXPECT_EQ(LevelScreenEvent::loadObject, "STAR");
    EXPECT_FALSE(gate->isCanInput());
    EXPECT_GE(trace.firstTime("sound NumberClick"), 0);
}

// A step freezes next, previous and restart until the next clip has ended; the way home is not
// one of them, so a child can always leave.
TEST_F(NavigationTest, StepsMakeTheAnimatedButtonsIgnoreTouchesButNotTheWayHome) {
    open(CT::words, "CAT", {"Cat", "Dog"});
    settle();
    auto figures = g()._buttonParentTF->getComponentsInChildren<engine::SkeletonGraphic>(true);
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_TRUE(figures[0]->raycastTarget);
    Object* back = engine::world().find("BackButton");
    ASSERT_NE(back, nullptr);
    auto* backFigure = back->getComponent<engine::SkeletonGraphic>();
    ASSERT_NE(backFigure, nullptr);
    g().OnReStartAnimbButtonClick();
    for (auto* f : figures) EXPECT_FALSE(f->raycastTarget);
    EXPECT_TRUE(backFigure->raycastTarget);
}

TEST_F(NavigationTest, BackDuringTheClipStopsItsTimelineAndTheFinalSoundFirst) {
    open(CT::words, "CAT", {"Cat", "Dog"});
    settle();
    Object* clip = Object::create("ClipUnderTest");
    auto* timeline = clip->addComponent<engine::TimelinePlayer>();
    clip->addComponent<StopAll>();
    StopAll::obj->timelinePlayer = timeline;
    timeline->duration = 10;
    timeline->play();
    engine::AudioSource* final = Animate::instance->finalAudioSource.get();
    final->clip = hometest::silence("voices/final");
    final->play();
    ASSERT_TRUE(timeline->isPlaying());
    g().OnBackClick();
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FALSE(final->isPlaying());
    EXPECT_GE(trace.firstTime("sound SettingButtonClick"), 0);
    run(1.1);
    EXPECT_GE(trace.firstTime("scene unload PlayScreen"), 0);
}

TEST_F(NavigationTest, EscapeLeavesTheLesson) {
    open(CT::words, "CAT", {"Cat", "Dog"});
    settle();
    engine::eventSystem().keyDown(engine::Key::Escape);
    frame();
    engine::eventSystem().keyUp(engine::Key::Escape);
    run(1.2);
    EXPECT_GE(trace.firstTime("scene unload PlayScreen"), 0);
}

struct ResetTest : WordLessonTest {};

TEST_F(ResetTest, TheRebuildRunsAtOneSecondAndTheUncoverStartsAt115) {
    open(CT::words, "CAT", {"Cat", "Dog"});
    run(4);
    Object* oldFirst = data().object().child(0);
    ASSERT_NE(oldFirst, nullptr);
    engine::Ref<Object> old(oldFirst);
    LevelScreenEvent::loadObject = "Dog";
    const double t0 = now();
    DataResetForwords(*gc);
    double rebuilt = -1, uncover = -1;
    float peak = 0;
    while (now() < t0 + 2) {
        frame(0.005);
        if (rebuilt < 0 && !old) rebuilt = now() - t0;
        float s = circles[0]->localScale().x;
        if (s > peak) peak = s;
        if (uncover < 0 && peak > 0 && s < peak) uncover = now() - t0;
    }
    EXPECT_NEAR(rebuilt, 1.0, 0.006);
    EXPECT_NEAR(uncover, 1.15, 0.011);
    EXPECT_EQ(data().spell, "DOG");
    EXPECT_EQ(data().object().childCount(), 3);  // the new letters, no outline left over
    EXPECT_EQ(progress().targets, 0);
}

// A step taken while the opening item's pop-in is still scheduled (its FeelData, its ticks or its
// car run still to come) must leave the new item a word that can be finished: every outline is
// remembered by its letter's index, and every letter snaps in when dropped in order.
TEST_F(ResetTest, AStepDuringTheOpeningPopInLeavesAWordThatCanBeFinished) {
    for (double at : {0.0, 0.3, 0.6, 0.9}) {
        SCOPED_TRACE("step " + std::to_string(at) + " s after opening");
        open(CT::words, "CAT", {"Cat", "Dog"});
        run(at);
        LevelScreenEvent::loadObject = "Dog";
        DataResetForwords(*gc);
        run(1.2);  // the rebuild is done
        EXPECT_FALSE(pop()._isDispos) << "the old item's car run reached the new letters";
        untilOutlines();
        run(1);  // the flights end
        std::vector<CharController*> ls = letters();
        ASSERT_EQ(ls.size(), 3u);
        for (size_t i = 0; i < ls.size(); ++i) {
            ASSERT_NE(outline(i), nullptr) << "outline " << i;
            drop(ls[i], outline(i));
            steps(4);
            EXPECT_TRUE(ls[i]->isCatched) << "letter " << i;
        }
        EXPECT_TRUE(progress().complete);
        EXPECT_EQ(fm->wrongCount + fm->wrongSequenceCount, 0);
        // The lesson goes, and the next round opens it afresh.
        world->scenes().unloadSceneAsync("PlayScreen");
        run(0.5);
    }
}

TEST_F(ResetTest, TheLayerHiddenForTheClipComesBackWithTheNextItem) {
    open(CT::words, "CAT", {"Cat", "Dog"});
    run(4);
    Object* above = engine::world().findWithTag("AllAbove");
    ASSERT_NE(above, nullptr);
    above->setActive(false);  // as the completed word's clip hides it
    LevelScreenEvent::loadObject = "Dog";
    DataResetForwords(*gc);
    run(4);
    EXPECT_TRUE(above->activeSelf());
    EXPECT_EQ(progress().targets, 3);  // the car ran for the new word
}

}  // namespace
