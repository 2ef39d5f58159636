// Authored motion from content files: curves, clip animations, state animators, timeline players
// with their end signals, rigs by name.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/motion/clip_animation.h"
#include "engine/motion/curve.h"
#include "engine/motion/keyframes.h"
#include "engine/motion/rig.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/motion/state_animator.h"
#include "engine/motion/timeline_player.h"
#include "engine/ui/graphic.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Outlives the recorders and their worlds, so the ContentTest constructor empties it; otherwise
// calls from an earlier test would still be in the list.
std::vector<std::string> gMarks;

// Records what content calls on it, with the time.
class Recorder : public Component {
    // Scene files name this component by its type, and their timeline signals and clip events
    // reach its methods by the names given in describe, so renaming one means changing the JSON
    // strings in the tests too.
    ENGINE_COMPONENT(Recorder)
  public:
    // The three fields are filled from JSON: the curve from an object with keys and wrap modes,
    // the ease from its name, the animation reference from a "rig:animation" string such as
    // "cat:Jump".
    AnimationCurve curve;
    Ease ease = Ease::Linear;
    AnimationRef jump;
    void Mark(std::string what) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", gameTime().time());
        gMarks.push_back(what + "@" + buf);
    }
    // Takes no argument because the clip event that calls it gives only a time and a method name.
    void Pop() { Mark("pop"); }
    static void describe(Schema<Recorder>& s) {
        s.field("curve", &Recorder::curve)
            .field("ease", &Recorder::ease)
            .field("jump", &Recorder::jump)
            .method("Mark", &Recorder::Mark)
            .method("Pop", &Recorder::Pop);
    }
};
ENGINE_REGISTER_COMPONENT(Recorder);

// Keys are written as time, value, incoming tangent, outgoing tangent. A segment uses the outgoing
// tangent of its first key and the incoming tangent of its second.
TEST(Curve, HermiteSegmentsWithTangentsStepsAndWraps) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
    AnimationCurve line = AnimationCurve::linear(0, 0, 2, 4);
    // At 0.25 the flat curve gives 3t² - 2t³ = 0.15625. The two tangents of 3 add 3 * (0.140625 -
    // 0.046875) = 0.28125, which makes the expected 0.4375, above the straight line's 0.25.
    AnimationCurve steep({{0, 0, 0, 3}, {1, 1, 3, 0}});
    // An infinite outgoing tangent marks a step: the value stays 2 right up to the next key and
    // becomes 5 exactly on it.
    AnimationCurve step({{0, 2, 0, inf}, {1, 5, 0, 0}});
    // Tangents of 1 make this the line value = time, so a result shows directly which time the
    // wrap mode chose. After the keys 1.25 loops to 0.25; before them -0.25 is mirrored to 0.25,
    // where a loop would have given 0.75.
    AnimationCurve looped({{0, 0, 1, 1}, {1, 1, 1, 1}});
    looped.postWrap = WrapMode::Loop;
    looped.preWrap = WrapMode::PingPong;
    struct Case {
        const char* what;
        const AnimationCurve* curve;
        float t, expected;
    };
    const Case cases[] = {
        {"flat tangents: smoothstep at the middle", &flat, 0.5f, 0.5f},
        {"flat tangents: slow start", &flat, 0.25f, 0.15625f},
        {"straight line", &line, 0.5f, 1.0f},
        {"clamped after the last key", &line, 9, 4},
        {"clamped before the first key", &line, -3, 0},
        {"steep tangents overshoot the straight line early", &steep, 0.25f, 0.4375f},
        {"a step holds until the next key", &step, 0.99f, 2},
        {"and lands on it", &step, 1, 5},
        {"loop after the keys", &looped, 1.25f, 0.25f},
        {"ping-pong before them", &looped, -0.25f, 0.25f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->evaluate(c.t), c.expected, 1e-5) << c.what;
    // The degenerate curves: without keys the value is 0, and a single key gives its value even
    // for a time before it.
    EXPECT_EQ(AnimationCurve().evaluate(3), 0);
    EXPECT_EQ(AnimationCurve({{1, 7, 0, 0}}).evaluate(-5), 7);
}

// Gives a test its own content folder, world and empty logs. A test writes its JSON files first,
// then calls load, then moves the clock with runUntil and looks at the objects.
struct ContentTest : ::testing::Test {
    fs::path dir;
    World world;
    ContentTest() {
        // mkdtemp writes the unique folder name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/wagon-motion-XXXXXX";
        dir = mkdtemp(tmpl);
        setContentRoot(dir.string());
        assets::useContentScenes(world);
        clearLogHistory();
        gMarks.clear();
        // The rig most scenes here refer to as "cat". Its durations matter to the tests: Jump is
        // expected to report 0.75 s.
        write(
            "rigs/cat.json",
            R"({"slots": [{"name": "body", "attachments": {"body": {"shape": "rect", "size": [10, 10]}}}],
            "animations": {"Jump": {"duration": 0.75}, "Sit": {"duration": 2}}})");
    }
    ~ContentTest() override { fs::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    // The scene is requested asynchronously, so a step is needed before its objects can be found.
    // For the first load in a test that step is time 0, which is why later times can be read as
    // seconds since the scene started.
    void load(const std::string& scene) {
        world.scenes().loadSceneAsync(scene, LoadMode::Single);
        world.step(1.0 / 60);  // the first frame of the world: time 0
    }
    // Steps to the first frame at or after t on the world's absolute clock, not for a span of t
    // seconds. The small slack keeps a sum of sixtieths that lands just below t, such as 24 frames
    // for 0.4, from costing one frame more.
    void runUntil(double t) {
        while (gameTime().time() < t - 1e-9) world.step(1.0 / 60);
    }
    // Matches part of a message anywhere in the history, which the constructor cleared, so a hit
    // comes from the current test.
    static bool logged(const std::string& part) {
        for (auto& l : logHistory())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Clip tracks and rig timelines sample their keys the one same way: held before the first key and
// after the last, eased between two keys by the earlier key's ease, held by a step key.
TEST(Keyframes, ClipTracksAndRigTimelinesSampleAlike) {
    using motion::Keyframe;
    // Fields are time, values, ease and the step flag. The ease belongs to the segment that starts
    // at the key: at 2.5 the InQuad of the key at 2 turns half way into 0.25, so 10 to 20 gives
    // 12.5.
    const std::vector<Keyframe> keys = {
        {1, {0, 10}, Ease::Linear, false},
        {2, {10, 20}, Ease::InQuad, false},
        {3, {20, 30}, Ease::Linear, true},
        {4, {40, 50}, Ease::Linear, false},
    };
    struct Case {
        float time, first, second;
    };
    const Case cases[] = {
        {0, 0, 10},            // before the first key
        {1, 0, 10},            // on it
        {1.5f, 5, 15},         // linear half way
        {2.5f, 12.5f, 22.5f},  // InQuad a quarter of the way
        {3.5f, 20, 30},        // a step key holds
        {4, 40, 50},           // the last key
        {9, 40, 50},           // after it
    };
    ClipTrack track;
    // The property decides how many values a clip track samples, since its sample call takes no
    // count; the rig timeline is told 2 explicitly.
    track.property = ClipProperty::AnchoredPosition;  // two values
    track.keys = keys;
    RigTimeline timeline;
    for (const Keyframe& k : keys) {
        RigKey r;
        // Copies just the shared keyframe part into the rig key; whatever RigKey adds keeps its
        // default.
        static_cast<Keyframe&>(r) = k;
        timeline.keys.push_back(r);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Starts at -1, a value no case expects, so an output that was not written fails the
        // checks.
        float v[2] = {-1, -1};
        motion::sampleKeyframes(keys, c.time, v, 2);
        EXPECT_NEAR(v[0], c.first, 1e-4);
        EXPECT_NEAR(v[1], c.second, 1e-4);
        float fromClip[4] = {}, fromRig[4] = {};
        track.sample(c.time, fromClip);
        timeline.sample(c.time, fromRig, 2);
        // Compared exactly, without a tolerance: both callers must give the very numbers of
        // sampleKeyframes, not merely close ones.
        EXPECT_EQ(fromClip[0], v[0]);
        EXPECT_EQ(fromClip[1], v[1]);
        EXPECT_EQ(fromRig[0], v[0]);
        EXPECT_EQ(fromRig[1], v[1]);
    }
    // With no keys the output is left as it was, so a caller has to set its own starting value.
    float untouched[2] = {7, 7};
    motion::sampleKeyframes(std::vector<Keyframe>{}, 1, untouched, 2);
    EXPECT_EQ(untouched[0], 7) << "no keys, no value";
}

// A rig or clip file that is missing or not JSON is reported with its file and the parser's
// reason; nothing is made from it.
TEST_F(ContentTest, MissingAndBrokenRigAndClipFilesAreReported) {
    // Both files stop in the middle of the text, so they exist and can be read but fail in the
    // parser; the absent names below take the other path, where there is no file.
    write("rigs/broken.json", "{ \"bones\": [");
    write("clips/broken.json", "{ \"tracks\": ");
    EXPECT_FALSE(loadRig("broken"));
    EXPECT_EQ(loadAnimationClip("broken"), nullptr);
    EXPECT_FALSE(loadRig("absent"));
    EXPECT_EQ(loadAnimationClip("absent"), nullptr);
    for (const char* file : {"rigs/broken.json: not valid JSON: ", "clips/broken.json"}) {
        bool withReason = false;
        for (auto& l : logHistory()) {
            auto at = l.find("not valid JSON: ");
            // The message must name the file and go on after "not valid JSON: "; the length check
            // rejects one that ends there without the parser's reason.
            if (l.find(file) != std::string::npos && at != std::string::npos &&
                l.size() > at + std::string("not valid JSON: ").size())
                withReason = true;
        }
        EXPECT_TRUE(withReason) << file;
    }
    EXPECT_TRUE(logged("rig absent: "));
    EXPECT_TRUE(logged("clip absent: "));
}

TEST_F(ContentTest, CurvesEasesAndAnimationReferencesComeFromContent) {
    write("scenes/S.json", R"({"objects": [{"name": "R", "components": [{"type": "Recorder",
        "curve": {"keys": [[0, 0], [1, 10]], "postWrap": "loop"}, "ease": "InOutSine", "jump": "cat:Jump"}]}]})");
    load("S");
    auto* r = world.find("R")->getComponent<Recorder>();
    // Half way from 0 to 10 is 5. At 1.5 the loop wraps back to 0.5 and gives 5 again, where a
    // clamped curve would stay at 10.
    EXPECT_NEAR(r->curve.evaluate(0.5f), 5, 1e-4)
        << "two keys without tangents make a straight line";
    EXPECT_NEAR(r->curve.evaluate(1.5f), 5, 1e-4);
    EXPECT_EQ(r->ease, Ease::InOutSine);
    EXPECT_EQ(r->jump.name, "Jump");
    EXPECT_FLOAT_EQ(r->jump.duration(), 0.75f);

    // Three bad fields in one component: keys out of time order, an unknown ease and an animation
    // the rig lacks. All three messages are expected, so one bad field must not stop the reading
    // of the others.
    write("scenes/Bad.json", R"({"objects": [{"name": "R", "components": [{"type": "Recorder",
        "curve": {"keys": [[1, 0], [0, 1]]}, "ease": "Wobbly", "jump": "cat:Fly"}]}]})");
    load("Bad");
    EXPECT_TRUE(logged("field 'curve': curve keys must be in time order"));
    EXPECT_TRUE(logged("field 'ease': unknown ease 'Wobbly'"));
    EXPECT_TRUE(logged("rig 'cat' has no animation 'Fly'"));
}

TEST_F(ContentTest, ATimelinePlaysItsTracksAndItsEndSignalCallsTheBoundMethod) {
    // Car is active from 0.25 to 0.5 while a clip moves it 100 units in 0.5 s, Cat changes from
    // Sit to Jump at 0.5, the sound is due at 0.75, the marker at 0.4 and the end signal at 1.
    write("scenes/T.json", R"({"objects": [
      {"name": "Clip", "components": [
         {"type": "Recorder"},
         {"type": "TimelinePlayer", "duration": 1,
          "tracks": [{"kind": "activation", "target": "Clip/Car", "start": 0.25, "end": 0.5},
                     {"kind": "clip", "target": "Clip/Car", "start": 0.25,
                      "clip": {"tracks": [{"path": "", "property": "position", "keys": [[0, 0, 0], [0.5, 100, 0]]}]}},
                     {"kind": "figure", "target": "Clip/Cat", "start": 0.5, "animation": "Jump", "loop": false},
                     {"kind": "sound", "start": 0.75, "sound": "voices/meow"}],
          "markers": [{"time": 0.4, "signal": [{"target": "Clip", "method": "Mark", "arg": "marker"}]}],
          "onEnd": [{"target": "Clip", "method": "Mark", "arg": "end"}]}],
       "children": [{"name": "Car", "active": false},
                    {"name": "Cat", "components": [{"type": "SkeletonAnimation", "rig": "cat", "startingAnimation": "Sit"}]}]}]})");
    // The cue player is shared by all timelines and refers to this local list, so it is taken off
    // again at the end of the test, before the list goes away.
    std::vector<std::string> cues;
    TimelinePlayer::setSoundCuePlayer(
        [&](Object&, const std::string& clip, float) { cues.push_back(clip); });
    load("T");
    Object* clip = world.find("Clip");
    Object* car = clip->find("Car");
    auto* tl = clip->getComponent<TimelinePlayer>();
    auto* cat = clip->find("Cat")->getComponent<SkeletonAnimation>();
    ASSERT_TRUE(tl && cat);
    EXPECT_TRUE(tl->isPlaying()) << "played when it became active";
    EXPECT_FALSE(car->activeSelf());
    runUntil(0.3);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_EQ(cat->currentAnimation(), "Sit");
    runUntil(0.5);
    // The end of an activation span is exclusive: at exactly 0.5 the car is already off.
    EXPECT_FALSE(car->activeSelf());
    // The clip track counts from its own start: 0.5 - 0.25 = 0.25 s into a 0.5 s move is x = 50.
    // One frame is worth about 3.3 units, so the tolerance of 0.5 also catches a start that is a
    // frame late.
    EXPECT_NEAR(car->localPosition().x, 50, 0.5);
    EXPECT_EQ(cat->currentAnimation(), "Jump");
    runUntil(1.0);
    EXPECT_EQ(gMarks, (std::vector<std::string>{"marker@0.400", "end@1.000"}));
    EXPECT_EQ(cues, (std::vector<std::string>{"voices/meow"}));
    EXPECT_TRUE(tl->isPlaying()) << "a held timeline stays at its end";
    EXPECT_DOUBLE_EQ(tl->time(), 1.0);
    runUntil(2.0);
    EXPECT_EQ(gMarks.size(), 2u) << "the end signal runs once per play";
    // Stopping and playing again at 2.0 starts from the beginning and arms the end signal anew, so
    // it is due one duration later, at 3.0.
    tl->stop();
    EXPECT_EQ(tl->state(), PlayState::Stopped);
    tl->play();
    runUntil(3.0);
    EXPECT_EQ(gMarks.back(), "end@3.000");
    TimelinePlayer::setSoundCuePlayer(nullptr);
}

TEST_F(ContentTest, StateAnimatorStatesTriggersBoolsAndExitTimes) {
    // The event sits on the last instant of the clip, just where the state goes on to its next; it
    // must still be called, and once.
    write("clips/grow.json", R"({"name": "grow", "duration": 0.5,
        "tracks": [{"path": "Box", "property": "scale", "keys": [[0, 1], [0.5, 2, "OutQuad"]]}],
        "events": [{"time": 0.5, "method": "Pop"}]})");
    // Track paths are relative to the animated object, so "Box" is the panel's child. The "*"
    // transition can leave from whatever state is current, and "gone" starts false to keep it from
    // being taken at once.
    write("scenes/A.json", R"({"objects": [{"name": "Panel", "components": [{"type": "Recorder"},
        {"type": "StateAnimator", "defaultState": "closed",
         "states": [{"name": "closed", "clip": {"tracks": [{"path": "Box", "property": "scale", "keys": [[0, 1]]}]}},
                    {"name": "open", "clip": "grow", "next": "idle"},
                    {"name": "idle", "clip": {"loop": true, "duration": 1, "tracks": [{"path": "Box", "property": "rotation",
                      "keys": [[0, 0], [1, 360]]}]}},
                    {"name": "shut", "clip": {"tracks": [{"path": "Box", "property": "active", "keys": [[0, false]]}]}}],
         "transitions": [{"from": "closed", "to": "open", "trigger": "Open"},
                         {"from": "*", "to": "shut", "bool": "gone", "value": true}],
         "parameters": [{"name": "gone", "value": false}]}],
        "children": [{"name": "Box", "components": [{"type": "Image"}]}]}]})");
    load("A");
    Object* panel = world.find("Panel");
    Object* box = panel->find("Box");
    auto* anim = panel->getComponent<StateAnimator>();
    EXPECT_EQ(anim->currentState(), "closed");
    runUntil(0.5);
    EXPECT_EQ(anim->currentState(), "closed") << "no trigger, no change";
    anim->setTrigger("Open");
    // A quarter of a second into the 0.5 s clip, so the state is still open and the box has begun
    // to grow.
    runUntil(0.75);
    EXPECT_EQ(anim->currentState(), "open");
    EXPECT_GT(box->localScale().x, 1.0f);
    // The trigger was set at 0.5 and the clip lasts 0.5 s, so by 1.1 the open state has ended and
    // idle has taken over.
    runUntil(1.1);
    EXPECT_EQ(anim->currentState(), "idle") << "a finished state goes on to its next";
    EXPECT_EQ(gMarks.size(), 1u) << "the clip's event called Pop once";
    EXPECT_FALSE(anim->isTriggerSet("Open")) << "the transition used the trigger up";
    // A trigger that no transition uses is reported in the log, which makes a misspelt name
    // visible.
    anim->setTrigger("Nothing");
    EXPECT_TRUE(logged("no transition takes the trigger 'Nothing'"));
    anim->setBool("gone", true);
    runUntil(1.2);
    EXPECT_EQ(anim->currentState(), "shut");
    EXPECT_FALSE(box->activeSelf());
    // Reactivating the object resets the animator to its default state.
    anim->setBool("gone", false);
    // The bool had to go back to false first; left true, it would still satisfy the transition
    // from any state to shut.
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(anim->currentState(), "closed");
    // play enters a state directly, with no transition needed, and returns false for a name the
    // animator does not have.
    anim->play("idle");
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_FALSE(anim->play("missing"));
}

TEST_F(ContentTest, ClipAnimationPlaysStopsAndLoops) {
    write(
        "scenes/C.json",
        R"({"objects": [{"name": "Piece", "children": [{"name": "Glyph", "components": [{"type": "Image"}]}],
        "components": [{"type": "ClipAnimation", "playAutomatically": false,
           "clips": [{"name": "pulse", "loop": true, "duration": 1,
                      "tracks": [{"path": "Glyph", "property": "alpha", "keys": [[0, 1], [0.5, 0], [1, 1]]}]},
                     {"name": "drop", "tracks": [{"path": "Glyph", "property": "anchoredPosition",
                      "keys": [[0, 0, 100], [0.5, 0, 0, "step"], [1, 0, -50]]}]}]}]}]})");
    load("C");
    auto* ca = world.find("Piece")->getComponent<ClipAnimation>();
    auto* img = world.find("Piece/Glyph")->getComponent<Image>();
    EXPECT_FALSE(ca->isPlaying());
    // Nothing ran before this call because playAutomatically is false, so the clip starts at time
    // 0 and the clock and the clip agree.
    EXPECT_TRUE(ca->play("pulse"));
    runUntil(0.25);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-3);
    runUntil(1.5);
    EXPECT_NEAR(img->color.a, 0.0f, 1e-3) << "looping: the middle of its second loop";
    ca->stop();
    // Had the loop gone on, it would be at 0.75 of its second round with alpha 0.5, so the
    // unchanged 0 shows that stop froze the pose.
    runUntil(1.75);
    EXPECT_NEAR(img->color.a, 0.0f, 1e-3) << "stopped where it was";
    // Starts with the clock at 1.75, hence the sums below. The clip gives no duration and ends at
    // its last key, 1 s in.
    ca->play("drop");
    Object* glyph = world.find("Piece/Glyph");
    EXPECT_EQ(glyph->anchoredPosition().y, 100) << "play shows the first pose at once";
    // Between the keys at 0.5 and 1 the step key holds y at 0; a linear segment would already be
    // at -25.
    runUntil(1.75 + 0.75);
    EXPECT_EQ(glyph->anchoredPosition().y, 0) << "a step key holds";
    // Past the last key a clip that does not loop keeps its final pose and no longer counts as
    // playing.
    runUntil(1.75 + 1.5);
    EXPECT_EQ(glyph->anchoredPosition().y, -50);
    EXPECT_FALSE(ca->isPlaying());
    EXPECT_FALSE(ca->play("none"));
}

}  // namespace
