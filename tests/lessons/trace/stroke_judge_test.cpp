// The stroke judge against finger paths a child's hand makes: what it counts as written, what
// fades, and what it ignores.
#include "lessons/trace/stroke_judge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Touch = std::vector<TracePoint>;  // down at the first point, moves through the rest, up

// A small character: an L (down the stem, then right along the foot), a bar across, a dot.
std::vector<TraceStroke> character() {
    return {
        {{100, 0}, {100, 100}, {100, 200}, {200, 200}},
        {{0, 100}, {200, 100}},
        {{300, 50}},
    };
}

constexpr StrokeJudge::Rules kRules{20, 30};

// Points every `step` units along a polyline, each pushed `wobble` units sideways, left and right
// in turn (a child's unsteady hand).
Touch along(std::vector<TracePoint> line, float step = 10, float wobble = 0) {
    Touch out{line.front()};
    int n = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const TracePoint a = line[i - 1], b = line[i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        const float nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
        for (float d = step; d <= len + 0.01f; d += step) {
            const float t = d / len;
            const float w = (++n % 2 ? wobble : -wobble);
            out.push_back({a.x + t * (b.x - a.x) + w * nx, a.y + t * (b.y - a.y) + w * ny});
        }
    }
    return out;
}

struct Outcome {
    size_t strokesDone = 0;
    bool faded = false;
    bool complete = false;
};

Outcome run(StrokeJudge& judge, const std::vector<Touch>& touches) {
    Outcome o;
    for (const Touch& t : touches) {
        const StrokeJudge::Verdict v = judge.down(t.front());
        if (v == StrokeJudge::Verdict::Faded || v == StrokeJudge::Verdict::Restarted)
            o.faded = true;
        for (size_t i = 1; i < t.size(); ++i)
            if (judge.move(t[i]) == StrokeJudge::Verdict::Faded) o.faded = true;
        judge.up();
    }
    o.strokesDone = judge.currentStroke();
    o.complete = judge.complete();
    return o;
}

const Touch kL = along({{100, 0}, {100, 200}, {200, 200}});
const Touch kBar = along({{0, 100}, {200, 100}});
const Touch kDot = {{302, 48}};

struct Case {
    std::string name;
    std::vector<Touch> touches;
    Outcome expected;
};

}  // namespace

TEST(StrokeJudgeTest, FingerPathsAgainstTheirVerdicts) {
    const std::vector<Case> cases = {
        {"the right path, stroke by stroke", {kL, kBar, kDot}, {3, false, true}},
        {"wobbling within the tolerance",
         {along({{100, 0}, {100, 200}, {200, 200}}, 10, 14), along({{0, 100}, {200, 100}}, 10, 14),
          kDot},
         {3, false, true}},
        {"wobbling beyond it",
         {along({{100, 0}, {100, 200}, {200, 200}}, 10, 28)},
         {0, true, false}},
        {"reversed: from the end of the stroke to its start",
         {along({{200, 200}, {100, 200}, {100, 0}})},
         {0, false, false}},
        {"starting far from the dot",
         {along({{100, 90}, {100, 200}, {200, 200}})},
         {0, false, false}},
        {"cutting the corner", {along({{100, 0}, {100, 140}, {200, 200}})}, {0, true, false}},
        {"going back along the stroke",
         {along({{100, 0}, {100, 150}, {100, 80}, {100, 200}, {200, 200}})},
         {0, true, false}},
        {"skipping a stroke: the dot before the bar", {kL, kDot}, {1, false, false}},
        {"skipping a stroke, then writing it", {kL, kDot, kBar, kDot}, {3, false, true}},
        {"lifting halfway and going on",
         {along({{100, 0}, {100, 120}}), along({{100, 122}, {100, 200}, {200, 200}})},
         {1, false, false}},
        {"lifting halfway and going down elsewhere",
         {along({{100, 0}, {100, 120}}), along({{150, 200}, {200, 200}})},
         {0, true, false}},
        {"lifting halfway and starting again at the dot",
         {along({{100, 0}, {100, 120}}), kL},
         {1, true, false}},
        {"a very fast stroke: three samples",
         {{{100, 0}, {100, 200}, {200, 200}}},
         {1, false, false}},
        {"a very fast jump across the corner", {{{100, 0}, {200, 200}}}, {0, true, false}},
        {"stopping short of the end",
         {along({{100, 0}, {100, 200}, {170, 200}})},
         {0, false, false}},
    };
    for (const Case& c : cases) {
        StrokeJudge judge(character(), kRules);
        const Outcome got = run(judge, c.touches);
        EXPECT_EQ(got.strokesDone, c.expected.strokesDone) << c.name;
        EXPECT_EQ(got.faded, c.expected.faded) << c.name;
        EXPECT_EQ(got.complete, c.expected.complete) << c.name;
    }
}

TEST(StrokeJudgeTest, InkFollowsTheFingerAndGoesWhenTheStrokeFades) {
    StrokeJudge judge(character(), kRules);
    EXPECT_EQ(judge.down({103, 2}), StrokeJudge::Verdict::Started);
    for (float y = 10; y <= 100; y += 10)
        EXPECT_EQ(judge.move({104, y}), StrokeJudge::Verdict::Drawing);
    EXPECT_GE(judge.ink().size(), 10u);
    EXPECT_NEAR(judge.progress(), 100, 1);
    // Off the path to the side: the ink goes and the dot is where the stroke starts again.
    EXPECT_EQ(judge.move({150, 110}), StrokeJudge::Verdict::Faded);
    EXPECT_TRUE(judge.ink().empty());
    EXPECT_EQ(judge.progress(), 0);
    EXPECT_EQ(judge.dot().x, 100);
    EXPECT_EQ(judge.dot().y, 0);
    // The rest of that touch writes nothing.
    EXPECT_EQ(judge.move({100, 120}), StrokeJudge::Verdict::Ignored);
}

TEST(StrokeJudgeTest, TheDotAndArrowMoveOnWithEachStroke) {
    StrokeJudge judge(character(), kRules);
    EXPECT_EQ(judge.direction().y, 1);  // down the stem
    run(judge, {kL});
    EXPECT_EQ(judge.dot().x, 0);
    EXPECT_EQ(judge.dot().y, 100);
    EXPECT_EQ(judge.direction().x, 1);  // across, to the right
    // Lifted halfway along the bar: writing goes on from the end of the ink, the same way.
    EXPECT_EQ(judge.down({1, 101}), StrokeJudge::Verdict::Started);
    for (float x = 10; x <= 100; x += 10) judge.move({x, 100});
    judge.up();
    EXPECT_NEAR(judge.resumeAt().x, 100, 1);
    EXPECT_EQ(judge.resumeAt().y, 100);
    EXPECT_EQ(judge.direction().x, 1);
    EXPECT_EQ(judge.dot().x, 0);
    judge.reset();
    run(judge, {kL});
    run(judge, {kBar});
    EXPECT_EQ(judge.down(kDot.front()), StrokeJudge::Verdict::AllDone);
    EXPECT_EQ(judge.down({100, 0}), StrokeJudge::Verdict::Ignored);
    judge.reset();
    EXPECT_EQ(judge.currentStroke(), 0u);
    EXPECT_FALSE(judge.complete());
}

TEST(StrokeJudgeTest, AWobbleRoundASharpCornerOrATurnBackIsNoStepBack) {
    // A narrow V and a stroke that turns straight back on itself (the middle of a 3).
    const std::vector<TraceStroke> shapes = {
        {{0, 0}, {40, 200}, {80, 0}},
        {{0, 0}, {150, 0}, {0, 30}},
    };
    for (const TraceStroke& shape : shapes) {
        StrokeJudge judge({shape}, kRules);
        const Outcome got = run(judge, {along(shape, 6, 12)});
        EXPECT_TRUE(got.complete) << shape[1].x;
        EXPECT_FALSE(got.faded) << shape[1].x;
    }
}
