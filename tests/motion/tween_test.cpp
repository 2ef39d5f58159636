// Tweens and sequences: easings, timing of the first step and of completion, loops, kill,
// rotation modes, targets that die.
#include "engine/motion/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "motion_fixture.h"

using namespace engine;
using motiontest::MotionTest;

namespace {

// Checks easing values first, then tweens and sequences run frame by frame. A tween is made on a
// target or an owner, takes its start value at its first step, writes a value each frame and calls
// back when it completes. Sequences place tweens, pauses and callbacks on one timeline. Expected
// values are worked out from durations and the simulated 60 fps clock, mostly with linear easing
// so that progress equals elapsed time. Callbacks capture locals by reference, so a tween has to
// end, be killed or stop being stepped before those locals go.
TEST(Ease, EndsAreExactAndMiddlesMatchTheirFormulas) {
    struct Case {
        Ease ease;
        float quarter, half;
    };
    const float pi = 3.14159265358979f;
    // Examples at a quarter: InQuad gives 0.25 squared, 0.0625; InOutQuad doubles that to 0.125;
    // OutCubic gives 1 minus 0.75 cubed, which is 1 - 0.421875.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InSine, 1 - std::cos(0.25f * pi / 2), 1 - std::cos(0.5f * pi / 2)},
        {Ease::OutSine, std::sin(0.25f * pi / 2), std::sin(0.5f * pi / 2)},
        {Ease::InOutSine, -(std::cos(pi * 0.25f) - 1) / 2, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 1 - 0.421875f, 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ease::name(c.ease));
        // The ends are compared exactly, since tweens have to land on their end value without
        // rounding; the middles get a tolerance.
        EXPECT_EQ(ease::evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(ease::evaluate(c.ease, 1), 1.0f);
        EXPECT_NEAR(ease::evaluate(c.ease, 0.25f), c.quarter, 1e-6);
        EXPECT_NEAR(ease::evaluate(c.ease, 0.5f), c.half, 1e-6);
        EXPECT_EQ(ease::fromName(ease::name(c.ease)), c.ease);
    }
    // Every ease, the overshooting ones too, lands exactly on its ends and clamps outside them.
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        // The loop turns integers into eases, so it depends on the enum counting up from 0 without
        // gaps and on `OutElastic` being last. An ease added after it would not be checked.
        EXPECT_EQ(ease::evaluate(static_cast<Ease>(e), 1), 1.0f);
        EXPECT_EQ(ease::evaluate(static_cast<Ease>(e), 2), 1.0f);
        EXPECT_EQ(ease::evaluate(static_cast<Ease>(e), -1), 0.0f);
    }
    EXPECT_FALSE(ease::fromName("Wobbly").has_value());
}

// A tween of 1 s takes 60 frames: it first moves in frame 1, is unfinished after frame 59 and
// completes in frame 60.
TEST_F(MotionTest, ATweenFirstMovesNextFrameAndEndsExactlyWhenItsTimeHasPassed) {
    Object* o = Object::create("Box");
    o->setLocalPosition({0.1f, 0, 0});
    double started = now();
    int completions = 0;
    double completedAt = -1;
    tween::moveLocal(o, {0.7f, 2, 0}, 1.0f).ease(Ease::Linear).onComplete([&] {
        ++completions;
        completedAt = now();
        EXPECT_EQ(o->localPosition().x, 0.7f) << "exactly the end value when the callback runs";
    });
    frame(0);  // same frame time as the start: the start value is taken, nothing moves
    EXPECT_FLOAT_EQ(o->localPosition().x, 0.1f);
    frame();
    // One linear frame covers a sixtieth of the distance of 0.6, that is 0.01.
    EXPECT_NEAR(o->localPosition().x, 0.1f + 0.6f / 60, 1e-5);
    runUntil(started + 1 - 1.0 / 60);
    EXPECT_EQ(completions, 0);
    frame();
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(completedAt, started + 1, 1e-6);
    EXPECT_EQ(o->localPosition(), (Vec3{0.7f, 2, 0}));
    // Extra frames show that a finished tween is dropped and doesn't call back again.
    frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tween::activeCount(), 0);
}

TEST_F(MotionTest, TheStartValueIsReadAtTheFirstStepAndAfterTheDelay) {
    Object* o = Object::create("Box");
    // The tween waits until 0.5 s and then runs for 1 s. Its start must be read only then: from 2
    // to 3 the halfway value is 2.5, whereas a start read here, before the scale is set, would
    // give a different one.
    TweenHandle h = tween::scale(o, 3.0f, 1.0f).ease(Ease::Linear).setDelay(0.5f);
    o->setLocalScale({2, 2, 2});  // set after the tween was made, in the same frame
    runUntil(0.5);
    EXPECT_EQ(o->localScale().x, 2.0f);
    runUntil(1.0);
    EXPECT_NEAR(o->localScale().x, 2.5f, 1e-4);
    runUntil(1.5);
    EXPECT_EQ(o->localScale(), (Vec3{3, 3, 3}));
    EXPECT_FALSE(h.isActive());
}

// Each case runs from 0 to 10 in loops of 1 s. Restart jumps back to 0, Yoyo turns round, and
// Incremental continues from where the last loop ended. Halfway through the second loop that gives
// 5, 5 and 15. Yoyo ends at 0 after two loops and at 10 after three.
TEST_F(MotionTest, LoopsRestartYoyoAndIncrementalAndEndlessNeverComplete) {
    struct Case {
        LoopType type;
        int loops;
        float atOneAndAHalf, atEnd;
    };
    Object* owner = Object::create("Owner");
    const Case cases[] = {
        {LoopType::Restart, 2, 5, 10},
        {LoopType::Yoyo, 2, 5, 0},
        {LoopType::Yoyo, 3, 5, 10},
        {LoopType::Incremental, 2, 15, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        float v = 0;
        int done = 0;
        // The clock isn't reset between cases, so times are counted from here.
        double start = now();
        tween::value(owner, 0, 10, 1, [&](float x) { v = x; })
            .ease(Ease::Linear)
            .setLoops(c.loops, c.type)
            .onComplete([&] { ++done; });
        runUntil(start + 1.5);
        EXPECT_NEAR(v, c.atOneAndAHalf, 1e-3);
        // Runs to the tween's end, so it no longer writes to `v` and `done` when this round of the
        // loop is over.
        runUntil(start + c.loops);
        EXPECT_EQ(v, c.atEnd);
        EXPECT_EQ(done, 1);
    }
    float v = 0;
    TweenHandle endless =
        tween::value(owner, 0, 1, 0.5f, [&](float x) { v = x; }).setLoops(-1, LoopType::Yoyo);
    // Ten seconds are twenty loops of 0.5 s, and a loop count of -1 still doesn't end the tween.
    runUntil(now() + 10);
    EXPECT_TRUE(endless.isActive());
    endless.kill();
    EXPECT_FALSE(endless.isActive());
}

TEST_F(MotionTest, TheTweenStartedLastWinsAndCompletionsComeInCreationOrder) {
    Object* o = Object::create("Circle");
    std::vector<int> order;
    // Two tweens on one property both stay alive and both write in every frame. The later one
    // writes last, so its value is what remains, yet both complete.
    tween::scale(o, 5.0f, 1).onComplete([&] { order.push_back(1); });
    tween::scale(o, 0.0f, 1).onComplete([&] { order.push_back(2); });
    tween::value(o, 0, 1, 1, [](float) {}).onComplete([&] { order.push_back(3); });
    runUntil(0.5);
    // The first tween alone would have raised the scale above 1 on its way to 5.
    EXPECT_LT(o->localScale().x, 1.0f) << "the later tween (towards 0) sets the value";
    runUntil(1);
    // All three last 1 s and end in the same frame, so the order of their callbacks is purely that
    // of creation.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(o->localScale().x, 0.0f);
}

// Shortest turns by at most half a circle towards the same orientation, while Beyond360 uses the
// plain difference between the angles and can make full turns.
TEST_F(MotionTest, RotationShortestWayVersusBeyond360) {
    Object* a = Object::create("Shortest");
    Object* b = Object::create("Beyond");
    a->setLocalEuler({0, 0, 350});
    tween::rotate(a, {0, 0, 10}, 1, RotateMode::Shortest).ease(Ease::Linear);
    tween::rotate(b, {0, 0, -360}, 2, RotateMode::Beyond360).ease(Ease::Linear);
    Object* c = Object::create("NoTurn");
    tween::rotate(c, {0, 0, -360}, 2, RotateMode::Shortest).ease(Ease::Linear);
    runUntil(0.5);
    // From 350 to 10 the short way is +20 degrees, so halfway the angle reads 360; it isn't
    // wrapped to 0 while the tween runs.
    EXPECT_NEAR(a->localEuler().z, 360, 1e-3)
        << "350 -> 10 goes up through 360, not down through 180";
    runUntil(1);
    // The last step writes the angle that was asked for, 10, not the equal 370 that the motion
    // arrives at.
    EXPECT_EQ(a->localEuler().z, 10.0f);
    EXPECT_NEAR(b->localEuler().z, -180, 1e-3) << "half of one full clockwise turn";
    EXPECT_NEAR(c->localEuler().z, 0, 1e-3) << "-360 is no turn at all the short way";
    runUntil(2);
    EXPECT_EQ(b->localEuler().z, -360.0f);
    EXPECT_EQ(c->localEuler().z, -360.0f);
}

TEST_F(MotionTest, ATweenOfADestroyedTargetIsKilledSilently) {
    Object* o = Object::create("Doomed");
    Object* keep = Object::create("Keeper");
    bool called = false;
    TweenHandle h = tween::scale(o, 2.0f, 1).onComplete([&] { called = true; });
    float v = 0;
    TweenHandle linked = tween::value(o, 0, 1, 1, [&](float x) { v = x; });
    tween::moveLocal(keep, {5, 0, 0}, 1);
    frames(10);
    // Destruction takes effect at the end of the next frame, so the object's tweens may still step
    // once more in it.
    Object::destroy(o);
    frame();  // destroyed at the end of this frame
    // Read after that frame, because `v` may have changed in it.
    float before = v;
    // By now 91 frames have passed, well beyond the 60 that the tweens needed, so a surviving one
    // would have completed.
    frames(80);
    EXPECT_FALSE(called);
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(linked.isActive());
    EXPECT_EQ(v, before);
    EXPECT_EQ(keep->localPosition().x, 5.0f);
    // An image's fade dies with its component too.
    Object* g = Object::create("Pic");
    auto* img = g->addComponent<Image>();
    TweenHandle f = tween::fade(img, 0, 1);
    Object::destroyImmediate(g);
    frames(2);
    EXPECT_FALSE(f.isActive());
}

// Objects and components whose memory is handed out again in a fixed place, so that a new one
// surely takes the address of one destroyed before it.
alignas(std::max_align_t) unsigned char gObjectSlot[sizeof(Object) + 64];
// The extra 64 bytes leave room for a derived class that is larger than its base, and the
// alignment suits any ordinary type. There is a single place of each kind, so just one such object
// and one such image may exist at a time.
alignas(std::max_align_t) unsigned char gComponentSlot[sizeof(Image) + 64];

// Hands out the same static memory for each allocation. Deleting returns nothing to the heap,
// since the memory never came from there.
struct SlotObject : Object {
    using Object::Object;
    static void* operator new(std::size_t n) {
        EXPECT_LE(n, sizeof gObjectSlot);
        return gObjectSlot;
    }
    static void operator delete(void*) {}
};

// Does for an image component what `SlotObject` does for an object.
struct SlotImage : Image {
    static void* operator new(std::size_t n) {
        EXPECT_LE(n, sizeof gComponentSlot);
        return gComponentSlot;
    }
    static void operator delete(void*) {}
};

// Ownership passes through the `unique_ptr` into `adopt`, so the caller keeps a plain pointer and
// has to remove the object with `destroy` or `destroyImmediate`.
Object* makeSlotObject(const char* name) {
    return Object::adopt(std::unique_ptr<Object>(new SlotObject(name)), nullptr,
                         world().scenes().activeScene());
}

// A new target at a destroyed one's address has none of its tweens: queries and kills know
// targets by their life, not by where they sit in memory.
TEST_F(MotionTest, ANewTargetAtADestroyedOnesAddressHasNoneOfItsTweens) {
    Object* old = makeSlotObject("Old");
    TweenHandle oldMove = tween::moveLocal(old, {5, 0, 0}, 1);
    Object::destroy(old);
    frame();  // destroyed and freed at the end of this frame
    // Must come after the frame that frees the old object; otherwise two live objects would share
    // the same memory.
    Object* fresh = makeSlotObject("Fresh");
    // Checks the premise of the test: if the addresses differed, the checks below would prove
    // nothing. The old pointer is used only for its address.
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(old));
    EXPECT_FALSE(tween::isTweening(fresh));
    // `kill` returns how many tweens it ended, so 0 shows that the old move isn't counted for the
    // new object.
    EXPECT_EQ(tween::kill(fresh), 0);
    TweenHandle freshScale = tween::scale(fresh, 2.0f, 1);
    EXPECT_TRUE(tween::isTweening(fresh));
    EXPECT_EQ(tween::kill(fresh), 1) << "its own tween, and only that";
    frame();
    EXPECT_FALSE(oldMove.isActive());
    // The old move towards x 5 hasn't written to the object now at that address.
    EXPECT_EQ(fresh->localPosition().x, 0.0f);

    // The same for a component taking a destroyed component's place on a living object.
    Object* host = Object::create("Host");
    // `host` owns the component from the next line on; the plain pointer is kept for the fade and
    // for comparing addresses later.
    auto* before = new SlotImage();
    host->attachComponent(std::unique_ptr<Component>(before));
    TweenHandle oldFade = tween::fade(before, 0, 1);
    Object::destroy(before);
    frame();
    auto* after = new SlotImage();
    host->attachComponent(std::unique_ptr<Component>(after));
    ASSERT_EQ(static_cast<Component*>(after), static_cast<Component*>(before));
    EXPECT_EQ(tween::kill(after), 0);
    // Asking about an object includes its components, so this covers the image as well.
    EXPECT_FALSE(tween::isTweening(host));
    // Half of the old fade's duration, long enough for a surviving fade to lower the alpha
    // visibly.
    frames(30);
    EXPECT_EQ(after->color.a, 1.0f) << "the old fade does not touch the new image";
    // Both fixed places are vacated before the test ends.
    Object::destroyImmediate(host);
    Object::destroyImmediate(fresh);
    frame();
}

// A value tween belongs to the owner it is made with and dies with it, silently.
TEST_F(MotionTest, AValueTweenDiesWithItsOwner) {
    Object* o = Object::create("Owner");
    auto* img = o->addComponent<Image>();
    float byObject = 0, byComponent = 0;
    bool completed = false;
    TweenHandle a = tween::value(o, 0, 1, 1, [&](float v) { byObject = v; });
    // Owned by the image, not by its object, so it has to end when just the component goes.
    TweenHandle b = tween::value(img, 0, 1, 1, [&](float v) { byComponent = v; }).onComplete([&] {
        completed = true;
    });
    runUntil(0.5);
    EXPECT_GT(byComponent, 0.0f);
    // Only the component is destroyed. The object stays alive and carries its own tween to the
    // end.
    Object::destroy(img);
    frame();
    // Taken after the frame in which the image goes, since the tween can still step in it.
    float held = byComponent;
    runUntil(2);
    EXPECT_FALSE(b.isActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(byComponent, held);
    EXPECT_EQ(byObject, 1.0f) << "the object lives on, so its tween ran to the end";
    // Without an owner nothing starts: the handle is inactive from the beginning and a line is
    // logged. The cast gives the null pointer a component type.
    EXPECT_FALSE(tween::value(static_cast<Component*>(nullptr), 0, 1, 1, [](float) {}).isActive());
    EXPECT_TRUE(logged("a value tween was started without a living owner"));
}

// Killing by target reaches into its components and into sequences, but leaves tweens of other
// targets running, even those in the same sequence.
TEST_F(MotionTest, KillByTargetAndByHandle) {
    Object* a = Object::create("A");
    Object* b = Object::create("B");
    auto* img = a->addComponent<Image>();
    bool completed = false;
    tween::scale(a, 2.0f, 1);
    tween::fade(img, 0, 1);
    Sequence s = tween::sequence();
    s.append(tween::moveLocal(a, {1, 0, 0}, 1)).append(tween::moveLocal(b, {1, 0, 0}, 1));
    TweenHandle hb = tween::scale(b, 3.0f, 1).onComplete([&] { completed = true; });
    EXPECT_TRUE(tween::isTweening(a));
    EXPECT_EQ(tween::kill(a), 3) << "its scale, its image's fade and its move inside the sequence";
    EXPECT_FALSE(tween::isTweening(a));
    EXPECT_TRUE(s.isActive());
    // With true, the tween jumps to its end value before it goes. Without it, the scale would stay
    // where it was and the callback would not run.
    hb.kill(true);
    EXPECT_TRUE(completed) << "kill with complete runs the callback";
    EXPECT_EQ(b->localScale().x, 3.0f);
    // The move of `b` is the sequence's second item, from 1 to 2 s, and still plays after the
    // first item was killed.
    runUntil(2);
    EXPECT_EQ(a->localPosition().x, 0.0f);
    EXPECT_EQ(b->localPosition().x, 1.0f);
    EXPECT_EQ(img->color.a, 1.0f);
}

// Timeline: the move and the joined scale run from 0 to 1 s, the pause lasts until 1.5 s, the
// callback fires there, and the second move runs until 2.5 s. The inserted tween runs from 0.25 to
// 0.75 s, whatever was appended before it, and doesn't lengthen the whole.
TEST_F(MotionTest, ASequencePlaysItsItemsInOrderWithIntervalsJoinsAndCallbacks) {
    Object* o = Object::create("Seq");
    std::vector<std::string> log;
    Sequence s = tween::sequence();
    s.append(tween::moveLocal(o, {10, 0, 0}, 1).ease(Ease::Linear).onComplete([&] {
         log.push_back("move");
     }))
        .join(tween::scale(o, 2.0f, 1).ease(Ease::Linear))
        .appendInterval(0.5f)
        .appendCallback(
            [&] { log.push_back("callback at " + std::to_string(std::lround(now() * 10))); })
        .append(tween::moveLocal(o, {10, 5, 0}, 1).ease(Ease::Linear).onComplete([&] {
            log.push_back("up");
        }))
        .insert(0.25f, tween::value(o, 0, 1, 0.5f, [&](float) {}).onComplete([&] {
            log.push_back("inserted");
        }))
        .onComplete([&] { log.push_back("sequence"); });
    EXPECT_NEAR(s.duration(), 2.5f, 1e-6);
    runUntil(0.5);
    EXPECT_NEAR(o->localPosition().x, 5, 1e-3);
    EXPECT_NEAR(o->localScale().x, 1.5f, 1e-3);
    runUntil(1.25);
    EXPECT_EQ(o->localPosition(), (Vec3{10, 0, 0})) << "waiting in the interval";
    runUntil(2);
    EXPECT_NEAR(o->localPosition().y, 2.5f, 1e-3);
    runUntil(2.5);
    // The inserted tween finishes first although it was added last. The callback's time is logged
    // in rounded tenths of a second, so 1.5 s reads 15 and small sums of frame times don't matter.
    // The sequence's own callback comes after its last item's.
    EXPECT_EQ(log,
              (std::vector<std::string>{"inserted", "move", "callback at 15", "up", "sequence"}));
    EXPECT_FALSE(s.isActive());
}

TEST_F(MotionTest, AnEndlessYoyoSequenceOfARelativeScalePulses) {
    Object* o = Object::create("Pulse");
    o->setLocalScale({1, 1, 1});
    Sequence s = tween::sequence();
    // Relative means the value is added to the start: 1 - 0.3 gives 0.7 after 2 s. The interval of
    // 0 adds no time, so one loop stays 2 s long.
    s.append(tween::scale(o, {-0.3f, -0.3f, 0}, 2).relative().ease(Ease::Linear)).appendInterval(0);
    s.setLoops(-1, LoopType::Yoyo);
    runUntil(2);
    EXPECT_NEAR(o->localScale().x, 0.7f, 1e-4);
    runUntil(3);
    EXPECT_NEAR(o->localScale().x, 0.85f, 1e-3) << "on its way back";
    runUntil(4);
    EXPECT_NEAR(o->localScale().x, 1.0f, 1e-4);
    runUntil(5);
    // At 5 s the third loop is halfway. If the relative start were read again in each loop, the
    // scale could drift; 0.85 shows that it is kept.
    EXPECT_NEAR(o->localScale().x, 0.85f, 1e-3) << "and out again, from the same start";
    EXPECT_TRUE(s.isActive());
    tween::kill(o);
    EXPECT_TRUE(s.isActive()) << "killing the child leaves the (now empty) sequence";
    s.kill();
    EXPECT_FALSE(s.isActive());
}

TEST_F(MotionTest, AnchoredXYoyoBounceAndUnscaledTime) {
    Object* btn = Object::create("Button");
    btn->rect().anchoredPosition = {100, 40};
    // Two loops of 0.2 s take 0.4 s of scaled time, which is 0.8 real seconds at half speed. The
    // tween is therefore over after the 60 frames below.
    tween::anchorPosX(btn, 50, 0.2f).setLoops(2, LoopType::Yoyo);
    gameTime().setTimeScale(0.5);
    float real = 0, scaled = 0;
    // `setUpdate(true)` makes the tween follow unscaled time. After half a real second it is at
    // 0.5, while its twin on the scaled clock is at 0.25.
    tween::value(btn, 0, 1, 1, [&](float v) { real = v; }).ease(Ease::Linear).setUpdate(true);
    tween::value(btn, 0, 1, 1, [&](float v) { scaled = v; }).ease(Ease::Linear);
    frames(30);  // half a real second
    EXPECT_NEAR(real, 0.5f, 1e-3);
    EXPECT_NEAR(scaled, 0.25f, 1e-3);
    frames(30);
    EXPECT_EQ(btn->anchoredPosition(), (Vec2{100, 40})) << "out to 50 and back";
    gameTime().setTimeScale(1);
}

TEST_F(MotionTest, ShakeRotationReturnsToItsStartAndStaysWithinStrength) {
    Object* o = Object::create("Shaky");
    o->setLocalEuler({0, 0, 15});
    // Lasts 1.5 s, which is 90 frames, with a strength of 25 degrees.
    tween::shakeRotation(o, 1.5f, 25, 5, 90, true);
    float maxOff = 0;
    bool moved = false;
    // Watches the first 89 frames; the frame after the loop is the last, when the angle must be
    // back.
    for (int i = 0; i < 89; ++i) {
        frame();
        float off = std::fabs(o->localEuler().z - 15);
        maxOff = std::max(maxOff, off);
        // Without this, a shake that never turned the object would pass the limit check as well.
        moved = moved || off > 1;
    }
    frame();
    EXPECT_TRUE(moved);
    EXPECT_LE(maxOff, 25.0f);
    EXPECT_EQ(o->localEuler().z, 15.0f);
}

TEST_F(MotionTest, ColourAndSizeTweens) {
    Object* o = Object::create("Panel");
    o->rect().sizeDelta = {100, 100};
    auto* img = o->addComponent<Image>();
    img->color = {0.2f, 0.4f, 0.6f, 0};
    // Red, green and blue start at their end values, so only alpha changes. The exact check on red
    // shows that easing between equal values doesn't disturb them.
    tween::color(img, {0.2f, 0.4f, 0.6f, 0.58f}, 0.15f).ease(Ease::InSine);
    tween::size(o, {300, 50}, 0.5f);
    runUntil(0.5);
    EXPECT_EQ(img->color.a, 0.58f);
    EXPECT_EQ(img->color.r, 0.2f);
    EXPECT_EQ(o->sizeDelta(), (Vec2{300, 50}));
}

}  // namespace

namespace {

// The inner sequence moves x from 0 to 0.5 s and y from 0.5 to 1 s. The outer one plays it twice,
// so the clock reads 2 s at the end.
TEST_F(MotionTest, ASequenceInsideASequenceAndARestartLoopRewindsItsItems) {
    Object* o = Object::create("Nest");
    Sequence inner = tween::sequence();
    inner.append(tween::moveLocal(o, {1, 0, 0}, 0.5f).ease(Ease::Linear))
        .append(tween::moveLocal(o, {1, 1, 0}, 0.5f).ease(Ease::Linear));
    int rounds = 0;
    Sequence outer = tween::sequence();
    // The inner sequence counts as a single item of 1 s. The callback sits at the end of each loop
    // and takes no time.
    outer.append(inner).appendCallback([&] { ++rounds; }).setLoops(2, LoopType::Restart);
    runUntil(0.75);
    EXPECT_NEAR(o->localPosition().y, 0.5f, 1e-3);
    runUntil(1.25);
    // The first loop's callback came at 1 s and the second is still ahead, so rewinding doesn't
    // count it again.
    EXPECT_EQ(rounds, 1);
    EXPECT_NEAR(o->localPosition().x, 0.5f, 1e-3)
        << "the second loop starts again from the first item";
    EXPECT_EQ(o->localPosition().y, 0.0f) << "the later item was rewound to its start";
    runUntil(2);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(o->localPosition(), (Vec3{1, 1, 0}));
    EXPECT_FALSE(outer.isActive());
}

}  // namespace
