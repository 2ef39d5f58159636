// The explanation clip player: the slow-down, what it leaves alone, the canvases, the replay, the
// completion event and the end of the clip in the word, letter and spinner flows.
#include "lessons/common/stop_all.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/state_animator.h"
#include "engine/motion/timeline_player.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "games/controller.h"
#include "games/select_timeline.h"
#include "lessons/alphabet_numbers/letter_number_lesson.h"
#include "lessons/words/animate.h"
#include "lessons/words/word_outline.h"
#include "services/in_app_review_popup.h"
#include "shell/category.h"
#include "shell/event_log.h"
#include "shell/shell_fixture.h"

using engine::Object;

namespace {

// Tests compare these two with whole trace lines, so a change in the wording, the quotes or the
// order of the fields breaks them.
const std::string kRateScreen = "screen \"RateUS Screen\" class=\"RateUS Screen\"";
const std::string kCompleted =
    "event evnt_learning_completed type=\"user_learning\" detail=\"learning_completed/APPLE\"";

// Builds a mono clip of zero samples at 1000 samples a second, so 2.5 s becomes 2500 samples. The
// tests need only its length, which decides when the rate pop-up is due.
engine::AudioClip silence(const std::string& path, double seconds) {
    const int rate = 1000;
    return engine::AudioClip::fromSamples(path, rate, 1,
                                          std::vector<std::int16_t>(size_t(seconds * rate), 0));
}

// A state with a looping clip, so that the animator has something to play.
engine::AnimatorState loopingState(const std::string& name) {
    engine::AnimatorState s;
    s.name = name;
    s.clip.name = name;
    s.clip.duration = 1;
    s.clip.loop = true;
    return s;
}

// The animator gets no transitions here: a state changes only through play() or a reset to "Idle",
// and no transition answers a trigger set on it.
engine::StateAnimator* animatorWithStates(Object* o) {
    auto* a = o->addComponent<engine::StateAnimator>();
    a->states = {loopingState("Idle"), loopingState("Busy")};
    a->defaultState = "Idle";
    return a;
}

// Common ground for the clip tests: the constructor makes the scene around the clip, buildClip
// makes the clip, and the trace supplies the times and counts to check. The pointers are null
// until buildClip runs, apart from the camera, and belong to the scene, so they must not be used
// after root is destroyed.
struct ClipTest : ShellTest {
    TraceCapture trace;
    Object* root = nullptr;
    StopAll* player = nullptr;
    engine::TimelinePlayer* timeline = nullptr;
    engine::StateAnimator* rootAnimator = nullptr;
    engine::StateAnimator* moverAnimator = nullptr;
    engine::ParticleSystem* sparkles = nullptr;
    Object* mover = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Canvas* banvas = nullptr;
    engine::Camera* mainCamera = nullptr;

    ClipTest() {
        stage();
        // The word flow is the default. A test for another flow must change this static value
        // before its clip ends.
        Category::categorytype = Category::CategoryType::words;
        EventLog::Instance()->enableAnalytics = true;
        Object* cam = Object::create("Main Camera");
        cam->setTag("MainCamera");
        mainCamera = cam->addComponent<engine::Camera>();
        // The rate pop-up, as the home scene carries it.
        Object* rate = Object::create("RatePopUp");
        Object* panel = Object::create("popUp", rate);
        // The panel starts switched off, so the pop-up is not already open when a test waits for
        // it.
        panel->setActive(false);
        rate->addComponent<InAppReviewPopUp>()->popUp = panel;
    }

    // An explanation clip as the lessons clone it: "APPLE(Clone)" with a state animator of its
    // own, a timeline of `seconds` whose end calls StopEvent, two canvases (one named "Banvas"),
    // one canvas without a raycaster, and a moving part with an animator and particles.
    void buildClip(double seconds = 2) {
        root = Object::create("APPLE(Clone)");
        root->setActive(false);  // everything is in place before its first callbacks
        rootAnimator = animatorWithStates(root);
        timeline = root->addComponent<engine::TimelinePlayer>();
        timeline->duration = float(seconds);
        player = root->addComponent<StopAll>();
        // The listener captures this clip's own player by value. Capturing the fixture instead
        // would send an old timeline's end to whichever player was built last.
        StopAll* p = player;
        timeline->onEndListener = [p] { p->StopEvent(); };

        Object* c = Object::create("Canvas", root);
        canvas = c->addComponent<engine::Canvas>();
        c->addComponent<engine::GraphicRaycaster>();
        Object* b = Object::create("Banvas", root);
        banvas = b->addComponent<engine::Canvas>();
        b->addComponent<engine::GraphicRaycaster>();
        // This canvas has no raycaster on purpose, so the log line about a missing one can be
        // tested.
        Object::create("Bare", root)->addComponent<engine::Canvas>();

        mover = Object::create("Mover", c);
        mover->setLocalPosition({100, 50, 0});
        // The root's animator was added first and sits higher in the hierarchy, so this is the
        // second one a search from the root meets. The tests on slowing and resetting depend on
        // that order.
        moverAnimator = animatorWithStates(mover);
        sparkles = mover->addComponent<engine::ParticleSystem>();
        // The entry names the object but gives no place for it, so a replay can only restore a
        // place that the player noted when the clip started.
        player->possitions = {Possition{mover, {}}};
        root->setActive(true);
    }

    // The time of the first completion event, or -1 when there is none, which is why tests assert
    // that it is above zero before adding to it. After a replay it still gives the first ending.
    double endTime() const {
        auto lines = trace.starting("event evnt_learning_completed");
        return lines.empty() ? -1 : lines.front().time;
    }
    // Counts exact matches of the whole line, so an event with another detail, such as a leftover
    // "(Clone)", is not counted.
    int countOf(const std::string& line) const {
        int n = 0;
        for (auto& l : trace.lines) n += l.line == line;
        return n;
    }
};

// Taking 2/60 off the speed in every frame leaves about 0.103 after 67 frames and 0.0997 after 68.
// That fits the bounds checked here: above 0.1 up to frame 67, then exactly zero. The other tests
// use the same 68 frames as 68.0 / 60 seconds.
TEST_F(ClipTest, SlowDownWithSmothnessTwoAtSixtyFramesReachesZeroOnTheSixtyEighthFrame) {
    // At 100 s the timeline cannot end during the test, so the direct StopEvent call is the only
    // cause of the slow-down.
    buildClip(100);
    frames(3);
    player->StopEvent();
    for (int i = 1; i <= 67; ++i) {
        frame();
        ASSERT_GT(player->speed, 0.1f) << "frame " << i;
        ASSERT_TRUE(player->_isSlowNow);
    }
    // Checked while the speed is still above zero, to show that the animator follows the player on
    // the way down and not just at the stop.
    EXPECT_NEAR(moverAnimator->speed, player->speed, 1e-6);
    frame();
    EXPECT_EQ(player->speed, 0.0f);
    EXPECT_FALSE(player->_isSlowNow);
    EXPECT_EQ(moverAnimator->speed, 0.0f);
    EXPECT_EQ(sparkles->simulationSpeed, 0.0f);
    // The clip's first animator (its root's own) is not slowed.
    EXPECT_EQ(rootAnimator->speed, 1.0f);
}

TEST_F(ClipTest, TheFirstAnimatorFoundIsNeitherCollectedNorResetOnReplay) {
    buildClip(100);
    frame();
    ASSERT_EQ(player->animator.size(), 1u);
    EXPECT_EQ(player->animator[0].get(), moverAnimator);
    // Both animators leave their default state first. Afterwards "Idle" on the mover proves a
    // reset, and "Busy" on the root proves there was none.
    rootAnimator->play("Busy");
    moverAnimator->play("Busy");
    player->ReStartAnim();
    EXPECT_FALSE(mover->activeSelf()) << "the collected animator's object is off for a frame";
    EXPECT_TRUE(root->activeSelf());
    frames(2);
    EXPECT_TRUE(mover->activeSelf());
    EXPECT_EQ(moverAnimator->currentState(), "Idle");
    EXPECT_EQ(rootAnimator->currentState(), "Busy");
}

TEST_F(ClipTest, CanvasesGoThroughTheMainCameraExceptBanvasAndAllLoseTheirRaycasters) {
    // This canvas exists before the clip does, so a search through the whole scene instead of the
    // clip's hierarchy would find it and switch its raycaster off.
    Object* outside = Object::create("LessonCanvas");
    outside->addComponent<engine::Canvas>();
    auto* outsideRaycaster = outside->addComponent<engine::GraphicRaycaster>();
    buildClip();
    frame();
    EXPECT_EQ(canvas->renderMode, engine::Canvas::CameraSpace);
    EXPECT_EQ(canvas->worldCamera.get(), mainCamera);
    EXPECT_EQ(banvas->renderMode, engine::Canvas::Overlay);
    EXPECT_FALSE(banvas->worldCamera);
    EXPECT_FALSE(canvas->object().getComponent<engine::GraphicRaycaster>()->enabled());
    EXPECT_FALSE(banvas->object().getComponent<engine::GraphicRaycaster>()->enabled());
    EXPECT_TRUE(outsideRaycaster->enabled()) << "only the clip's own hierarchy is changed";
    bool loggedBare = false;
    for (auto& l : engine::logHistory())
        loggedBare |=
            l.find("Bare") != std::string::npos && l.find("raycaster") != std::string::npos;
    EXPECT_TRUE(loggedBare);
}

TEST_F(ClipTest, ReplayPutsPossitionsBackWhereTheyStoodWhenTheClipStarted) {
    buildClip(1);
    frame();
    frame();  // the canvas now stands in front of the main camera
    // A world position, so it has to be read after the canvas has moved in front of the camera;
    // read earlier, it would not match the place the replay restores.
    engine::Vec3 atStart = mover->position();
    mover->setLocalPosition({300, 80, 0});  // where the clip's animation took it
    // The clip ends after 1 s and would slow down until about 2.13 s. The replay comes at about
    // 2.03 s, while the speed is still falling, so the later check for speed 1 also covers an
    // interrupted slow-down.
    run(2);
    ASSERT_GT(endTime(), 0);
    mover->setLocalPosition({500, 90, 0});
    player->ReStartAnim();
    frame();
    EXPECT_NEAR(mover->position().x, atStart.x, 1e-4);
    EXPECT_NEAR(mover->position().y, atStart.y, 1e-4);
    EXPECT_EQ(player->speed, 1.0f);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_LT(timeline->time(), 0.05);
}

TEST_F(ClipTest, CompletionEventNamesTheClipWithoutItsCloneSuffix) {
    buildClip(1);
    run(1.5);
    EXPECT_EQ(countOf(kCompleted), 1);
}

TEST_F(ClipTest, StopAllObjFollowsTheLastClipAndReadsAbsentOnceItIsDestroyed) {
    buildClip();
    // The static handle must read empty after the destruction, so code that asks for the current
    // clip does not reach a dead player.
    EXPECT_EQ(StopAll::obj.get(), player);
    Object::destroyImmediate(root);
    EXPECT_FALSE(StopAll::obj);
}

// The word lesson: the final panel tagged "SpellPop" with its animator and closing sound, the
// panel builder's closing sound, and the navigation group tagged "Open".
struct WordLessonClip : ClipTest {
    // Chosen so that the two delays differ: the sound starts 68/60 + 1, about 2.13 s, after the
    // clip's end and the offer comes 2.5 s after it. An offer counted from the start of the sound
    // would come at about 4.63 s.
    static constexpr double kClosing = 2.5;
    engine::StateAnimator* panelAnimator = nullptr;
    engine::AudioSource* panelSound = nullptr;
    engine::Button* navButton = nullptr;
    engine::SkeletonGraphic* navFigure = nullptr;

    WordLessonClip() {
        Object* panel = Object::create("FinalPanel");
        panel->setActive(false);  // its animator enters its default state once it has states
        panel->setTag("SpellPop");
        panelAnimator = panel->addComponent<engine::StateAnimator>();
        panelAnimator->states = {loopingState("Closed"), loopingState("Opened")};
        engine::AnimatorTransition open;
        // "*" lets the transition start from any state. There is none for "Close", so a test sees
        // that request as a set trigger and not as a change of state.
        open.from = "*";
        open.to = "Opened";
        open.trigger = "Open";
        panelAnimator->transitions = {open};
        panelAnimator->defaultState = "Closed";
        panelSound = panel->addComponent<engine::AudioSource>();
        // Without this the sound could play when the panel is switched on, and its trace line
        // would be taken for the closing sound.
        panelSound->playOnAwake = false;
        panelSound->clip = silence("voices/words/APPLE/explain", kClosing);
        auto* animate = panel->addComponent<Animate>();
        animate->finalAudioSource = panelSound;
        // Set by hand because the static instance would otherwise not be sure to be this test's
        // panel.
        Animate::instance = animate;
        panel->setActive(true);

        Object* group = Object::create("Buttons");
        // This "Open" is the tag of the button group; the panel's "Open" above is an animator
        // trigger.
        group->setTag("Open");
        Object* next = Object::create("NextButton", group);
        navFigure = next->addComponent<engine::SkeletonGraphic>();
        navFigure->raycastTarget = false;  // the lesson took them away at the item's start
        navButton = next->addComponent<engine::Button>();
        navButton->interactable = false;
    }
};

TEST_F(WordLessonClip, ClosingSoundOneSecondAfterTheSlowDownAndTheOfferAfterItsLengthFromTheEnd) {
    buildClip(2);
    // With a 2 s clip the slow-down is over at about 3.13 s, the sound starts at about 4.13 s and
    // the offer comes at 4.5 s, so 6 s covers them all.
    run(6);
    double end = endTime();
    ASSERT_GT(end, 0);
    EXPECT_EQ(timeline->state(), engine::PlayState::Stopped);
    double slowDownEnd = end + 68.0 / 60;
    double played = trace.firstTime("play \"voices/words/APPLE/explain\"");
    EXPECT_NEAR(played, slowDownEnd + 1, 1.5 / 60);
    EXPECT_NEAR(trace.firstTime(kRateScreen), end + kClosing, 1.5 / 60);
    EXPECT_EQ(panelAnimator->currentState(), "Opened");
    EXPECT_TRUE(navFigure->raycastTarget);
    EXPECT_TRUE(navButton->interactable);
}

TEST_F(WordLessonClip, ReplayDuringTheSlowDownPlaysAtFullSpeedWithoutTheOldEnding) {
    buildClip(1);
    // Half a second is 30 of the 68 slow-down frames, which leaves 38. The 10 frames and 0.5 s
    // after the replay make 40, so an old slow-down still running would have finished before the
    // checks, while the replayed 1 s clip has not ended.
    run(1 + 0.5);  // half way through the slow-down
    ASSERT_TRUE(player->_isSlowNow);
    player->ReStartAnim();
    frames(10);
    EXPECT_EQ(player->speed, 1.0f);
    EXPECT_EQ(moverAnimator->speed, 1.0f);
    run(0.5);  // the replayed clip has not ended yet
    EXPECT_FALSE(navButton->interactable);
    EXPECT_EQ(trace.firstTime("play \"voices/words/APPLE/explain\""), -1);
    EXPECT_NE(panelAnimator->currentState(), "Opened");
}

TEST_F(WordLessonClip, ReplayStopsTheClosingSoundClosesThePanelAndLocksTheButtonsAgain) {
    buildClip(1);
    // The closing sound is due 1 s after the slow-down, so 0.5 s is left at the replay. The 1 s
    // run below passes that moment but stops well before the replayed clip's own closing sound.
    run(1 + 68.0 / 60 + 0.5);  // slowed down; the closing sound is still due
    ASSERT_TRUE(navButton->interactable);
    player->ReStartAnim();
    // Checked without a frame in between: the replay must lock the buttons within the call itself,
    // so no touch can reach them first.
    EXPECT_FALSE(navButton->interactable);
    EXPECT_TRUE(panelAnimator->isTriggerSet("Close"));
    run(1);
    EXPECT_EQ(trace.firstTime("play \"voices/words/APPLE/explain\""), -1)
        << "the replay cancelled the pending closing sound";
}

// One way a clip can end: whether the timeline then stops or runs on, and how long after the end
// the rate pop-up is offered.
struct FlowCase {
    const char* what;
    Category::CategoryType category;
    bool spinner;
    bool timelineStopped;
    double offerAfter;  // seconds from the clip's end
};

// GoogleTest finds this function by the argument's type and prints the description for a failed
// case instead of the raw bytes of the struct.
void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.what;
}

struct ClipFlows : ClipTest, ::testing::WithParamInterface<FlowCase> {};

TEST_P(ClipFlows, EndOfTheClipStopsOrKeepsTheTimelineAndOffersTheRatePopUpOnTime) {
    const FlowCase& c = GetParam();
    Category::categorytype = c.category;
    // The spinner's objects must exist before the clip ends, because their sound is what the
    // ending plays. Its 4 s length is also the offer delay in the spinner's case.
    if (c.spinner) {
        Object* spin = Object::create("Controller");
        spin->addComponent<Controller>();
        auto* select = spin->addComponent<SelectTimeline>();
        auto* explain = spin->addComponent<engine::AudioSource>();
        explain->playOnAwake = false;
        explain->clip = silence("voices/fruit/APPLE/explain", 4);
        select->timelineParent = spin;  // its start takes the sound source on the clip parent
    }
    buildClip(1);
    // The clip's 1 s, the wait for the offer and 1 s to spare, in which a second offer would show
    // up in the count.
    run(1 + c.offerAfter + 1);
    double end = endTime();
    ASSERT_GT(end, 0);
    EXPECT_EQ(timeline->state() == engine::PlayState::Stopped, c.timelineStopped);
    EXPECT_NEAR(trace.firstTime(kRateScreen), end + c.offerAfter, 1.5 / 60);
    EXPECT_EQ(countOf(kRateScreen), 1);
    if (c.spinner) {
        // The tolerance is far below a frame, so the explanation must start in the same frame as
        // the completion event, with no wait for the slow-down.
        EXPECT_NEAR(trace.firstTime("play \"voices/fruit/APPLE/explain\""), end, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flows, ClipFlows,
    ::testing::Values(FlowCase{"capital letters: timeline runs on, offer after 3 s",
                               Category::CategoryType::CapitalABCD, false, false, 3},
                      FlowCase{"small letters: the same", Category::CategoryType::smallabcd, false,
                               false, 3},
                      FlowCase{"spinner: explanation plays at the end, offer after its length",
                               Category::CategoryType::none, true, true, 4}));

// A lesson whose clip reference is broken still completes, and the log says which reference it
// was: through the word lesson's and the letter lesson's way to their clip.
TEST_F(ClipTest, ABrokenClipReferenceCompletesTheLessonAndNamesTheReference) {
    struct Case {
        const char* lesson;
        std::function<void(const std::string&)> reachClip;
    };
    const Case cases[] = {
        {"word lesson",
         [](const std::string& ref) {
             Object* o = Object::create("Checker");
             o->setActive(false);  // its own start is not what is tested
             auto* checker = o->addComponent<WordOutline>();
             // Only the name is filled in and no template is loaded, which is how a reference that
             // cannot be resolved looks to the lesson.
             checker->spellCmltPrefab.name = ref;
             checker->AfterTwoMin();
         }},
        {"letter lesson",
         [](const std::string& ref) {
             Object* o = Object::create("Loader");
             o->setActive(false);
             auto* loader = o->addComponent<LetterNumberLesson>();
             loader->spellCompletePrefab.name = ref;
             loader->SetTimeLine();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        // Both cases run in one test and each expects exactly one completion and one offer, so the
        // trace and the stored setting are cleared before each.
        trace.lines.clear();
        engine::platform().settings().deleteKey("LastCallDate");
        Object* panel = Object::create("FinalPanel");
        panel->setTag("SpellPop");
        auto* panelAnimator = animatorWithStates(panel);
        frame();
        // No frame runs between this call and the checks, so the event, the offer and the panel's
        // trigger must all come at once. The event's detail, APPLE, is the last part of this path.
        c.reachClip("Clips/Words/APPLE");
        EXPECT_EQ(countOf(kCompleted), 1);
        EXPECT_EQ(countOf(kRateScreen), 1);
        bool named = false;
        for (auto& l : engine::logHistory())
            named |= l.find("\"Clips/Words/APPLE\" is missing or broken") != std::string::npos;
        EXPECT_TRUE(named);
        EXPECT_TRUE(panelAnimator->isTriggerSet("Open"));
        Object::destroy(panel);
    }
}

}  // namespace

// The clip's card is drawn the reference's full height: on every screen shape it stays whole
// from top to bottom, and the screens it already fitted keep the authored match.
TEST_F(ClipTest, TheClipCanvasKeepsTheReferenceHeightOnEveryScreenShape) {
    // With a match of 0.5 the scale is the geometric mean of the width and height ratios.
    // 2400x1080 gives sqrt(1.25 * 1), about 1.118, so a card 1080 high would need about 1207
    // pixels and the match has to change. 2732x2048 gives about 1.64, and 1774 pixels fit into
    // 2048. Screens wider than 16:9 are the ones with keepsMatch false.
    struct Case {
        int w, h;
        bool keepsMatch;
    };
    const Case cases[] = {
        {1920, 1080, true},  {2732, 2048, true},  {1080, 2400, true},
        {2400, 1080, false}, {2560, 1080, false}, {3200, 1440, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::set(c.w, c.h, 160);
        // The previous clip goes at once, so a single clip and player exist for each screen size;
        // buildClip then replaces the fixture's pointers.
        if (root) Object::destroyImmediate(root);
        buildClip();
        // The scaler is added and set before the first frame, so the clip meets the authored match
        // of 0.5 when it first adapts to the screen.
        auto* scaler = canvas->object().addComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleWithScreenSize;
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = 0.5f;
        frame();
        engine::Rect area = engine::ui::canvasArea();
        // Compares the reference height after scaling with the canvas area, allowing half a pixel
        // for rounding. For the wide screens this is the only demand; no particular match value is
        // expected.
        EXPECT_LE(scaler->referenceResolution.y * scaler->scaleFactor(), area.h + 0.5f);
        if (c.keepsMatch) EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
    }
    // The screen size is global, so it is put back for the tests that run later in the same
    // process.
    engine::Screen::set(1920, 1080, 160);
}
