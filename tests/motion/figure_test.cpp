// Skeletal figures: rigs, tracks with queued animations, completion, poses, slots, re-initialising.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/scene_loader.h"
#include "engine/core/object.h"
#include "engine/core/paths.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/state_animator.h"
#include "engine/motion/tween.h"
#include "motion_fixture.h"

using namespace engine;
using motiontest::MotionTest;

namespace {

// Steps skeletal figures on a simulated 60 fps clock and checks the animation they play, where
// their parts sit, and their attachments and colours. The fixture parses this JSON into one rig
// before each test, and `figure` puts a component on it. A test then sets or queues animations,
// runs frames and reads the resulting pose from `parts`, `attachment` or `slotColor`. Poses and
// colours reach `parts` only when the figure advances, so changes made between frames are followed
// by a frame or by `advance(0)`. The loader tests give `makeRig` broken JSON instead and search
// the log, which has to be emptied between cases so that an old line can't satisfy a new check.
const char* kHopper = R"({
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "position": [0, 10]},
            {"name": "arm", "parent": "body", "position": [20, 0]}],
  "slots": [{"name": "body", "bone": "body", "color": "#ffffff",
             "attachments": {"body": {"shape": "rect", "size": [40, 60]},
                             "squashed": {"shape": "ellipse", "size": [50, 40]}}},
            {"name": "arm", "bone": "arm", "attachment": "hand",
             "attachments": {"hand": {"shape": "ellipse", "size": [10, 10], "offset": [5, 0]}}},
            {"name": "hat", "bone": "body", "attachment": null,
             "attachments": {"hat": {"shape": "rect", "size": [30, 10]}}}],
  "animations": {
    "Jump": {"duration": 1, "bones": {"body": {"translate": [[0, 0, 0], [0.5, 0, 50], [1, 0, 0]]}}},
    "Wave": {"duration": 0.25, "bones": {"arm": {"rotate": [[0, 0], [0.25, 90]]}}},
    "Idle": {"duration": 0.5, "bones": {"body": {"scale": [[0, 1, 1], [0.25, 1.2, 0.8], [0.5, 1, 1]]}},
             "slots": {"body": {"attachment": [[0, "body"], [0.25, "squashed"]],
                                "color": [[0, "#ffffffff"], [0.5, "#ff000080"]]}}}
  }})";

// The base class builds its world and live scene before this constructor body runs, so the rig is
// made inside a running world. Googletest creates a new fixture for each test, so no test sees
// another's changes to `rig`.
struct FigureTest : MotionTest {
    Rig rig;
    FigureTest() { rig = makeRig(Json::parse(kHopper), "hopper"); }
    // The new object is active, so adding the component wakes it at once, before the fields below
    // are set. `initialize` therefore has to come last: it takes the rig and plays the starting
    // animation from the values set just before it.
    SkeletonAnimation* figure(const char* starting = "", bool loop = true) {
        Object* o = Object::create("Hopper");
        auto* f = o->addComponent<SkeletonAnimation>();  // awake ran: no rig yet
        f->startingAnimation = starting;
        f->startingLoop = loop;
        f->initialize(rig);
        return f;
    }
};

TEST_F(FigureTest, TheRigLoadsBonesSlotsAndAnimationDurations) {
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig.data()->bones.size(), 3u);
    EXPECT_EQ(rig.data()->slots.size(), 3u);
    EXPECT_FLOAT_EQ(rig.duration("Jump"), 1);
    EXPECT_FLOAT_EQ(rig.duration("Wave"), 0.25f);
    // An unknown name gives a duration of 0, so a caller can't tell it from an animation without
    // length; `hasAnimation` tells the two apart.
    EXPECT_EQ(rig.duration("Nope"), 0);
    EXPECT_EQ(loadRig("hopper"), rig) << "made rigs are found by name";
    SkeletonAnimation* f = figure();
    EXPECT_FLOAT_EQ(f->animationDuration("Idle"), 0.5f);
    EXPECT_TRUE(f->hasAnimation("Wave"));
    EXPECT_FALSE(f->hasAnimation("Fly"));
}

// Expected timeline: Jump runs from 0 to 1 s, Wave from 1 to 1.25 s, and Idle loops from there.
// Each change has to fall on the exact end of the animation before it, without losing a frame.
TEST_F(FigureTest, QueuedAnimationsFollowEachOtherOnExactTime) {
    SkeletonAnimation* f = figure();
    std::vector<std::pair<std::string, double>> done;
    // The callback stores the frame's time with the name, which lets the end of the test check
    // when each completion came as well as the order. It captures locals by reference, so it may
    // only fire while this body runs.
    f->completion = [&](const std::string& name) { done.push_back({name, now()}); };
    f->setAnimation(0, "Jump", false);
    f->addAnimation(0, "Wave", false, 0);
    f->addAnimation(0, "Idle", true, 0);
    // The entry that is playing doesn't count as queued: three were given, one plays, two wait.
    EXPECT_EQ(f->queued(), 2);
    runUntil(0.5);
    EXPECT_EQ(f->currentAnimation(), "Jump");
    // The body bone sits at y 10 in the setup pose and the key at 0.5 s adds 50, which gives 60.
    // Translate keys are thus offsets from the setup position, not replacements for it.
    EXPECT_NEAR(f->parts()[0].transform.ty, 60, 1e-3)
        << "body bone raised by 50 at the top of the jump";
    runUntil(1.0);
    EXPECT_EQ(f->currentAnimation(), "Wave");
    runUntil(1.25);
    EXPECT_EQ(f->currentAnimation(), "Idle");
    EXPECT_EQ(f->queued(), 0);
    runUntil(3);
    EXPECT_EQ(f->currentAnimation(), "Idle") << "the looping one stays";
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(done.size(), 2u) << "a looping animation never completes";
    EXPECT_EQ(done[0].first, "Jump");
    EXPECT_NEAR(done[0].second, 1.0, 1e-6);
    EXPECT_EQ(done[1].first, "Wave");
    EXPECT_NEAR(done[1].second, 1.25, 1e-6);
}

// A delay of 0 means "when the current one ends", and for a looping entry that is the end of the
// loop it is in. Idle lasts 0.5 s, so a request at 0.6 s is served at 1.0 s.
TEST_F(FigureTest, AQueuedAnimationAfterALoopWaitsForTheLoopToEnd) {
    SkeletonAnimation* f = figure("Idle", true);
    EXPECT_EQ(f->currentAnimation(), "Idle") << "the starting animation plays at initialise";
    runUntil(0.6);  // in its second loop
    f->addAnimation(0, "Wave", false, 0);
    // `runUntil` stops on the first frame at or past its argument. Frames fall on multiples of
    // 1/60, so 0.98 stops at 59/60, about 0.983, still inside the second loop.
    runUntil(0.98);  // the frame before 1.0
    EXPECT_EQ(f->currentAnimation(), "Idle");
    runUntil(1.0);
    EXPECT_EQ(f->currentAnimation(), "Wave");
    // With a positive delay the next one starts that long after the current one started.
    f->setAnimation(0, "Jump", false);
    // Taken in the same frame as `setAnimation`, so it is the start of Jump. Jump lasts 1 s, so a
    // change at 0.3 s shows that a positive delay cuts the current animation short instead of
    // waiting for its end.
    double t = now();
    f->addAnimation(0, "Wave", false, 0.3f);
    runUntil(t + 0.3);
    EXPECT_EQ(f->currentAnimation(), "Wave");
}

// Three scales multiply into the track's time: the entry's own, the figure's and the game clock's.
// Each is brought in separately, so a failure points to one of them.
TEST_F(FigureTest, TimeScalesSlowAndFreezeTheFigure) {
    SkeletonAnimation* f = figure();
    TrackEntry* e = f->setAnimation(0, "Jump", false);
    ASSERT_NE(e, nullptr);
    e->timeScale = 0;
    runUntil(0.5);
    EXPECT_EQ(f->currentTime(), 0) << "an entry at time scale 0 holds its first pose";
    // Setting the animation again gives a new entry with its own time scale, so the 0 set on the
    // old one no longer holds the figure. The old pointer `e` isn't used after this.
    f->setAnimation(0, "Jump", false);
    f->timeScale = 0.5f;
    runUntil(1.0);
    // From 0.5 to 1.0 s the clock moves half a second, and the figure's scale of 0.5 makes that
    // 0.25 s of track time.
    EXPECT_NEAR(f->currentTime(), 0.25, 1e-4);
    gameTime().setTimeScale(2);
    frames(15);  // a quarter of a real second at twice the speed: half a scaled second
    // 15 frames are 0.25 s, doubled by the clock to 0.5 s and halved by the figure to 0.25 s.
    // Added to the 0.25 s already played, that is 0.5 s.
    EXPECT_NEAR(f->currentTime(), 0.5, 1e-3);
    gameTime().setTimeScale(1);
}

TEST_F(FigureTest, AnimationsMoveBonesAndSwapAttachmentsAndColours) {
    SkeletonAnimation* f = figure();
    // A slot that shows nothing yields no part, so part indices can differ from slot indices. Here
    // the empty hat is the last slot, so parts 0 and 1 still match the body and arm slots.
    ASSERT_EQ(f->parts().size(), 2u) << "the hat slot starts empty";
    EXPECT_EQ(f->attachment(0), "body") << "a slot without a setup attachment takes its first";
    f->setAnimation(0, "Wave", false);
    runUntil(0.25);
    // The arm bone turned 90 degrees: the hand (offset 5 along the arm) now sits above the arm's
    // root.
    const PosedPart& hand = f->parts()[1];
    // The arm bone sits at (20, 0) on the body, which is at y 10, so its root is at (20, 10). A
    // quarter turn carries the offset (5, 0) to (0, 5), and the hand ends at (20, 15). An offset
    // that ignored the bone's rotation would give (25, 10).
    EXPECT_NEAR(hand.transform.tx, 20, 1e-3);
    EXPECT_NEAR(hand.transform.ty, 15, 1e-3);
    f->setAnimation(0, "Idle", true);
    // 0.3 s into Idle, past the attachment key at 0.25 s and partway through the colour keys,
    // where green is falling from full to none.
    runUntil(0.25 + 0.3);
    EXPECT_EQ(f->attachment(0), "squashed");
    EXPECT_LT(f->slotColor(0).g, 1.0f);
    // Both calls are needed. `setupPose` restores attachments and colours, while `clearTracks`
    // removes Idle, which would otherwise pose the slots again in the next frame.
    f->setupPose();
    f->clearTracks();
    frame();
    EXPECT_EQ(f->attachment(0), "body");
    EXPECT_EQ(f->slotColor(0), Color::white());
}

// Both figures use the same rig, so a change written into the rig instead of the figure would show
// up on `b`.
TEST_F(FigureTest, SlotsCanBeHiddenAndSetupAttachmentsChangedPerFigure) {
    SkeletonAnimation* a = figure();
    SkeletonAnimation* b = figure();
    // The condition leaves out index 1, the arm. Body and hat become transparent, but the hat has
    // no part, so the two parts checked below are the hidden body and the visible arm.
    for (int i = 0; i < a->slotCount(); ++i)
        if (i + 1 != 2) a->setSlotColor(i, {1, 1, 1, 0});
    // Poses the figure again without moving time, which brings the new slot colours into `parts`.
    a->advance(0);
    EXPECT_EQ(a->parts()[0].color.a, 0.0f);
    EXPECT_EQ(a->parts()[1].color.a, 1.0f) << "only the second slot stays visible";
    EXPECT_TRUE(a->setSetupAttachment("hat", "hat"));
    EXPECT_TRUE(a->setSetupAttachment("arm", ""));
    // A name the slot doesn't have is refused with false, and the earlier choice for the arm stays
    // in force, as the check after `setupPose` shows.
    EXPECT_FALSE(a->setSetupAttachment("arm", "claw"));
    // A setup attachment is what `setupPose` returns to, so the new choices are applied by calling
    // it.
    a->setupPose();
    a->advance(0);
    EXPECT_EQ(a->attachment(a->findSlot("hat")), "hat");
    EXPECT_EQ(a->attachment(a->findSlot("arm")), "");
    EXPECT_EQ(b->attachment(b->findSlot("hat")), "") << "the shared rig is untouched";
}

TEST_F(FigureTest, ReinitialisingWithOtherRigDataAndFadingTheFigure) {
    SkeletonAnimation* f = figure("Idle");
    Rig other = makeRig(
        Json::parse(R"({"slots": [{"name": "dot", "attachments": {"dot": {"shape": "ellipse",
        "size": [4, 4]}}}], "animations": {"Blink": {"duration": 0.2}}})"),
        "dot");
    // The starting fields are read during `initialize`, so they must name an animation of the new
    // rig before the call.
    f->startingAnimation = "Blink";
    f->startingLoop = false;
    f->initialize(other);
    EXPECT_EQ(f->currentAnimation(), "Blink");
    // The new rig's slots replace the old three; nothing of the first rig remains on the figure.
    EXPECT_EQ(f->slotCount(), 1);
    EXPECT_FALSE(f->hasAnimation("Jump"));
    // An unknown animation gives a null entry and a log line. Callers that change the returned
    // entry have to check it first.
    EXPECT_EQ(f->setAnimation(0, "Jump", true), nullptr);
    EXPECT_TRUE(logged("no animation 'Jump'"));
    tween::fade(static_cast<SkeletonFigure*>(f), 0, 0.5f);
    runUntil(0.5);
    // The fade starts at time 0 and lasts 0.5 s, so this is its last step, and it lands on exactly
    // 0. The exact comparison depends on tweens writing their end value without rounding.
    EXPECT_EQ(f->color.a, 0.0f);
    EXPECT_EQ(f->parts()[0].color.a, 0.0f) << "the figure's alpha reaches every part";
}

// One rig with four separate mistakes: a missing parent, an unknown shape, a track for a missing
// bone and a key for a missing attachment. All four have to be reported from a single load, so the
// loader can't stop at the first.
TEST_F(FigureTest, BadRigContentIsReportedWithItsFieldAndTheRestLoads) {
    Rig bad = makeRig(Json::parse(R"({"bones": [{"name": "a", "parent": "ghost"}],
        "slots": [{"name": "s", "bone": "a", "attachments": {"x": {"shape": "star"}}}],
        "animations": {"Go": {"bones": {"nobody": {"rotate": [[0, 1]]}}, "slots": {"s": {"attachment": [[0, "y"]]}}}}})"),
                      "bad", "rigs/bad.json");
    EXPECT_TRUE(logged("rigs/bad.json: field 'bones[0]': parent 'ghost'"));
    EXPECT_TRUE(logged("shape is \"rect\" or \"ellipse\""));
    EXPECT_TRUE(logged("no bone 'nobody'"));
    EXPECT_TRUE(logged("slot has no attachment 'y'"));
    ASSERT_TRUE(bad);
    // The animation is kept even though both of its tracks name things that don't exist.
    EXPECT_NE(bad.animation("Go"), nullptr);
}

// A misspelt or mistyped field anywhere in a rig is an error naming the file and the field; the
// rest of the rig still loads.
TEST_F(FigureTest, AMisspeltRigFieldIsAnErrorNamingFileAndField) {
    // Pairs a small rig that has one mistake with a piece of text that the log must then contain.
    struct Case {
        const char* rig;
        const char* message;
    };
    // The messages show how a field's path is built: list items by index, as in `bones[0]`, and
    // named entries by their key, as in `animations.Go`. Nested parts are joined with dots, down
    // to a single key such as `rotate[0]`.
    const Case cases[] = {
        {R"({"bone": []})", "rigs/typo.json: unknown field 'bone'"},
        {R"({"bones": [{"name": "a", "postion": [0, 1]}]})",
         "rigs/typo.json: field 'bones[0]': unknown field 'postion'"},
        {R"({"bones": [{"name": "a", "rotation": "up"}]})",
         "rigs/typo.json: field 'bones[0].rotation': expected a number"},
        {R"({"slots": [{"name": "s", "colour": "#ffffff"}]})",
         "rigs/typo.json: field 'slots[0]': unknown field 'colour'"},
        {R"({"slots": [{"name": "s", "attachments": {"x": {"shape": "rect", "sise": [1, 1]}}}]})",
         "rigs/typo.json: field 'slots[0].attachments.x': unknown field 'sise'"},
        {R"({"animations": {"Go": {"duraton": 1}}})",
         "rigs/typo.json: field 'animations.Go': unknown field 'duraton'"},
        {R"({"bones": [{"name": "a"}], "animations": {"Go": {"bones": {"a": {"rotation": [[0, 1]]}}}}})",
         "rigs/typo.json: field 'animations.Go.bones.a': unknown field 'rotation'"},
        {R"({"bones": [{"name": "a"}], "animations": {"Go": {"bones": {"a": {"rotate": [[0, 1, "Bouncy"]]}}}}})",
         "rigs/typo.json: field 'animations.Go.bones.a.rotate[0]': unknown ease 'Bouncy'"},
        {R"({"slots": [{"name": "s"}], "animations": {"Go": {"slots": {"s": {"color": 5}}}}})",
         "rigs/typo.json: field 'animations.Go.slots.s.color': expected a list of keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rig);
        // `logged` searches the whole history, so without this a message from an earlier case
        // could pass for this one.
        clearLogHistory();
        Rig r = makeRig(Json::parse(c.rig), "typo", "rigs/typo.json");
        EXPECT_TRUE(logged(c.message));
        EXPECT_TRUE(r) << "the rest still loads";
    }
    // What a good field gives survives a misspelt neighbour.
    Rig r = makeRig(Json::parse(R"({"bones": [{"name": "a", "position": [3, 4], "scal": 2},
        {"name": "b", "parent": "a", "scale": 2}]})"),
                    "typo", "rigs/typo.json");
    ASSERT_EQ(r.data()->bones.size(), 2u);
    EXPECT_EQ(r.data()->bones[0].position, (Vec2{3, 4}));
    // Parents are stored as indices into the bone list, so 0 stands for bone "a".
    EXPECT_EQ(r.data()->bones[1].parent, 0);
    EXPECT_EQ(r.data()->bones[1].scale, (Vec2{2, 2})) << "one number scales both ways";
}

// The app's content: WAGON_CONTENT when set (CTest sets it), else the source tree's.
std::string appContent() {
    // `getenv` returns null for an unset variable, and the second test below treats a set but
    // empty one the same way.
    const char* env = std::getenv("WAGON_CONTENT");
    if (env && *env) return env;
    // Three steps up from this source file pass `motion`, then `tests`, and reach the root that
    // holds `content`. `__FILE__` can be a relative path, depending on how the compiler was
    // called; it is then resolved against the working directory.
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")
        .string();
}

// Every rig of the app's content loads without a content error.
TEST_F(FigureTest, EveryContentRigLoadsCleanly) {
    // The content root is shared by whatever loads content, so the old value is kept and put back
    // at the end.
    const std::string saved = contentRoot();
    setContentRoot(appContent());
    const std::string rigs = appContent() + "/rigs/";
    int count = 0;
    for (auto& f : std::filesystem::recursive_directory_iterator(rigs)) {
        if (f.path().extension() != ".json") continue;
        // Rig names are paths below `rigs` without the extension: `rigs/a/b.json` is loaded as
        // `a/b`.
        std::string name = std::filesystem::relative(f.path(), rigs).replace_extension().string();
        SCOPED_TRACE(name);
        clearLogHistory();
        // The error count keeps running across loads, so the value from before this load is the
        // one to compare with.
        int errors = assets::contentErrorCount();
        Rig r = loadRig(name);
        EXPECT_EQ(assets::contentErrorCount(), errors);
        // Anything logged while loading fails the test, even a line that isn't counted as a
        // content error, and the line itself is shown.
        for (auto& line : logHistory()) ADD_FAILURE() << line;
        ASSERT_TRUE(r);
        EXPECT_FALSE(r.data()->slots.empty());
        EXPECT_FALSE(r.data()->animations.empty());
        ++count;
    }
    // Without this, an empty folder or a wrong root with no rigs in it would let the test pass
    // without checking anything.
    EXPECT_GT(count, 0);
    setContentRoot(saved);
}

}  // namespace

namespace {

TEST_F(FigureTest, AStateAnimatorChoosesTheAnimationsOfAStateDrivenFigure) {
    Object* o = Object::create("Puppet");
    // Kept inactive until both components are configured, so that they wake with their rig, states
    // and transitions in place.
    o->setActive(false);
    auto* anim = o->addComponent<StateAnimator>();  // before the figure, as content may list them
    auto* fig = o->addComponent<SkeletonStateFigure>();
    fig->rig = rig;
    fig->startingAnimation = "Idle";
    AnimatorState idle;
    idle.name = "Rest";
    idle.figureAnimation = "Wave";
    idle.figureLoop = true;
    AnimatorState jump;
    jump.name = "Hop";
    jump.figureAnimation = "Jump";
    jump.figureLoop = false;
    anim->states = {idle, jump};
    // One transition, from Rest to Hop on the trigger Go.
    anim->transitions = {{"Rest", "Hop", "Go", "", true, false}};
    o->setActive(true);
    // Checked straight after activation with no frame in between, so the animator has to set its
    // first state's animation while waking. The result must not depend on which of the two
    // components wakes first.
    EXPECT_EQ(fig->currentAnimation(), "Wave")
        << "the animator's state wins over the starting animation";
    anim->setTrigger("Go");
    // Setting the trigger only records it; the state changes when the animator runs in the next
    // frame.
    frame();
    EXPECT_EQ(anim->currentState(), "Hop");
    EXPECT_EQ(fig->currentAnimation(), "Jump");
    // A search by base class finds the derived figure, so code that needs a figure doesn't have to
    // know which kind the object carries.
    SkeletonFigure* any = o->getComponent<SkeletonFigure>();
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->kind(), FigureKind::StateMachine);
}

}  // namespace

namespace {

TEST_F(FigureTest, ASkeletonGraphicIsAUiGraphicWhoseColourIsTheFigures) {
    Object* o = Object::create("Button figure");
    o->rect().sizeDelta = {80, 80};
    auto* g = o->addComponent<SkeletonGraphic>();
    g->startingAnimation = "Idle";
    g->initialize(rig);
    EXPECT_EQ(g->kind(), FigureKind::UI);
    EXPECT_TRUE(g->raycastTarget);
    // The component is found as a `Graphic` too. Both sides are compared as `Graphic` pointers,
    // because a base part may lie at a different address from the whole object.
    EXPECT_EQ(o->getComponent<Graphic>(), static_cast<Graphic*>(g));
    tween::fade(g, 0.25f, 0.5f).ease(Ease::Linear);
    runUntil(0.5);
    EXPECT_EQ(g->color.a, 0.25f);
    // A part's alpha is the figure's times the slot's. Idle is animating the slot's alpha at this
    // moment, so the expected value is read from the slot instead of being written as a fixed
    // number.
    EXPECT_FLOAT_EQ(g->parts()[0].color.a, 0.25f * g->slotColor(0).a);
    Vec2 s = g->preferredSize();
    EXPECT_GT(s.x, 0);
}

}  // namespace
