// Every character of the checked-in stroke data can be written as the lesson judges it: along its
// own centre lines, and with a hand that wobbles a little; and a stroke written backwards never
// counts. The tolerances are the ones the lesson scene authors.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lessons/trace/stroke_judge.h"
#include "support/real_content.h"

namespace {

nlohmann::json readJson(const std::string& rel) {
    std::ifstream in(realContent() + "/" + rel);
    EXPECT_TRUE(in) << rel;
    return nlohmann::json::parse(in, nullptr, false);
}

// The TraceLesson fields of the lesson scene.
nlohmann::json lessonFields() {
    const nlohmann::json scene = readJson("scenes/PlayScreenTrace.json");
    for (const auto& root : scene["objects"])
        if (root.value("name", "") == "CanvasUi")
            for (const auto& child : root["children"])
                if (child.value("name", "") == "Board")
                    for (const auto& c : child["components"])
                        if (c.value("type", "") == "TraceLesson") return c;
    ADD_FAILURE() << "no TraceLesson on CanvasUi/Board";
    return {};
}

// The stroke's points, each pushed `wobble` sideways, left and right in turn.
std::vector<TracePoint> wobbled(const TraceStroke& s, float wobble) {
    std::vector<TracePoint> out;
    for (size_t i = 0; i < s.size(); ++i) {
        const TracePoint a = s[i > 0 ? i - 1 : 0], b = s[i + 1 < s.size() ? i + 1 : i];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        const float side = (i % 2 ? wobble : -wobble);
        if (len <= 0) {
            out.push_back(s[i]);
            continue;
        }
        out.push_back({s[i].x - (b.y - a.y) / len * side, s[i].y + (b.x - a.x) / len * side});
    }
    out.front() = s.front();
    return out;
}

}  // namespace

TEST(StrokeContentTest, EveryCharacterCanBeWrittenAlongItsStrokesAndNotBackwards) {
    const nlohmann::json fields = lessonFields();
    const float toleranceFactor = fields.value("toleranceFactor", 0.f);
    const float startReachFactor = fields.value("startReachFactor", 0.f);
    ASSERT_GT(toleranceFactor, 0);
    ASSERT_GT(startReachFactor, 0);

    const nlohmann::json record = readJson("resources/Trace/Strokes.json");
    ASSERT_EQ(record["characters"].size(), 62u);
    for (const auto& c : record["characters"]) {
        const std::string ch = c["ch"];
        const float stem = c["strokeWidth"];
        std::vector<TraceStroke> strokes;
        for (const auto& s : c["strokes"]) {
            TraceStroke line;
            for (const auto& p : s) line.push_back({p[0], p[1]});
            strokes.push_back(line);
        }
        const StrokeJudge::Rules rules{toleranceFactor * stem, startReachFactor * stem};
        for (float wobble : {0.f, 0.5f * toleranceFactor * stem}) {
            StrokeJudge judge(strokes, rules);
            for (const TraceStroke& s : strokes) {
                const std::vector<TracePoint> hand = wobbled(s, wobble);
                judge.down(hand.front());
                for (size_t i = 1; i < hand.size(); ++i) judge.move(hand[i]);
                judge.up();
            }
            EXPECT_TRUE(judge.complete()) << ch << " with a wobble of " << wobble << ": stuck at "
                                          << "stroke " << judge.currentStroke() + 1;
        }
        // Each stroke of more than a dot, from its end back to its start, writes nothing.
        for (size_t k = 0; k < strokes.size(); ++k) {
            if (strokes[k].size() < 2) continue;
            StrokeJudge judge(strokes, rules);
            for (size_t before = 0; before < k; ++before) {
                judge.down(strokes[before].front());
                for (const TracePoint& p : strokes[before]) judge.move(p);
                judge.up();
            }
            ASSERT_EQ(judge.currentStroke(), k) << ch;
            TraceStroke back(strokes[k].rbegin(), strokes[k].rend());
            judge.down(back.front());
            for (const TracePoint& p : back) judge.move(p);
            judge.up();
            EXPECT_EQ(judge.currentStroke(), k) << ch << " stroke " << k + 1 << " backwards";
        }
    }
}
