#include "lessons/trace/stroke_judge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

float dist(TracePoint a, TracePoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

StrokeJudge::StrokeJudge(std::vector<TraceStroke> strokes, Rules rules)
    : strokes_(std::move(strokes)), rules_(rules) {
    // An empty stroke has nothing to write; the content check refuses them, and here they go.
    std::erase_if(strokes_, [](const TraceStroke& s) { return s.empty(); });
    for (const TraceStroke& s : strokes_) {
        std::vector<float> at{0};
        for (std::size_t i = 1; i < s.size(); ++i) at.push_back(at.back() + dist(s[i - 1], s[i]));
        lengths_.push_back(std::move(at));
    }
}

void StrokeJudge::reset() {
    current_ = 0;
    progress_ = 0;
    touching_ = false;
    ink_.clear();
}

float StrokeJudge::length() const {
    return complete() ? 0 : lengths_[current_].back();
}

TracePoint StrokeJudge::dot() const {
    return complete() ? TracePoint{} : strokes_[current_].front();
}

TracePoint StrokeJudge::resumeAt() const {
    return complete() ? TracePoint{} : pointAt(progress_);
}

TracePoint StrokeJudge::direction() const {
    if (complete()) return {};
    // The way the stroke heads over the next stretch (a tolerance's length), not its next tiny
    // step, so the arrow shows where the hand goes.
    const TracePoint from = pointAt(progress_);
    const TracePoint to = pointAt(std::min(length(), progress_ + rules_.tolerance));
    const float d = dist(from, to);
    if (d <= 0) return {};
    return {(to.x - from.x) / d, (to.y - from.y) / d};
}

TracePoint StrokeJudge::pointAt(float along) const {
    const TraceStroke& s = strokes_[current_];
    const std::vector<float>& at = lengths_[current_];
    if (s.size() == 1 || along <= 0) return s.front();
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (at[i] >= along) {
            const float seg = at[i] - at[i - 1];
            const float t = seg > 0 ? (along - at[i - 1]) / seg : 0;
            return {s[i - 1].x + t * (s[i].x - s[i - 1].x), s[i - 1].y + t * (s[i].y - s[i - 1].y)};
        }
    }
    return s.back();
}

StrokeJudge::Nearest StrokeJudge::nearest(TracePoint p, float from, float to) const {
    const TraceStroke& s = strokes_[current_];
    const std::vector<float>& at = lengths_[current_];
    Nearest best{std::numeric_limits<float>::infinity(), 0};
    if (s.size() == 1) return {dist(p, s.front()), 0};
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (at[i] < from || at[i - 1] > to) continue;
        const TracePoint a = s[i - 1], b = s[i];
        const float seg = at[i] - at[i - 1];
        float t = 0;
        if (seg > 0) t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (seg * seg);
        // Only the part of the segment inside the window counts.
        const float lo = seg > 0 ? (from - at[i - 1]) / seg : 0;
        const float hi = seg > 0 ? (to - at[i - 1]) / seg : 1;
        t = std::clamp(t, std::max(0.f, lo), std::min(1.f, hi));
        const TracePoint q{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        const float d = dist(p, q);
        if (d < best.distance) best = {d, at[i - 1] + t * seg};
    }
    return best;
}

StrokeJudge::Verdict StrokeJudge::down(TracePoint p) {
    if (complete()) return Verdict::Ignored;
    touching_ = false;
    const bool hadInk = progress_ > 0;
    const bool nearInk = hadInk && dist(p, pointAt(progress_)) <= rules_.startReach;
    if (hadInk && !nearInk) fade();
    if (!nearInk && dist(p, dot()) > rules_.startReach)
        return hadInk ? Verdict::Faded : Verdict::Ignored;
    touching_ = true;
    last_ = p;
    if (strokes_[current_].size() == 1) return finishStroke();
    ink_.push_back(p);
    return hadInk && !nearInk ? Verdict::Restarted : Verdict::Started;
}

StrokeJudge::Verdict StrokeJudge::move(TracePoint p) {
    if (!touching_ || complete()) return Verdict::Ignored;
    // Judge the way from the last sample to this one in short steps, so a quick hand that skips
    // frames is still judged along the whole of its way.
    const float gap = dist(last_, p);
    const float stepLength = std::max(rules_.tolerance * 0.5f, 0.01f);
    const int steps = std::max(1, static_cast<int>(std::ceil(gap / stepLength)));
    const TracePoint from = last_;
    Verdict v = Verdict::Drawing;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        v = step({from.x + t * (p.x - from.x), from.y + t * (p.y - from.y)});
        if (v != Verdict::Drawing) return v;
    }
    ink_.push_back(p);
    return v;
}

StrokeJudge::Verdict StrokeJudge::step(TracePoint p) {
    last_ = p;
    // The finger is judged against the part of the line from a tolerance behind where the writing
    // has got (a wobble) to two tolerances ahead of it. Further ahead is another part of the
    // character (the far side of an O, a corner cut short); further behind is where the finger
    // has been, and near a sharp corner (V, Z, the middle of a 3) the way back lies close to the
    // way on: a finger on the way on must not be taken for one going back. So a finger that goes
    // back more than the tolerance finds no part of the line near enough, and the stroke fades.
    const float tol = rules_.tolerance;
    const Nearest n = nearest(p, progress_ - tol, progress_ + 2 * tol);
    if (n.distance > tol) return fade();
    progress_ = std::max(progress_, n.along);
    if (progress_ >= length() - tol * 0.5f) return finishStroke();
    return Verdict::Drawing;
}

StrokeJudge::Verdict StrokeJudge::fade() {
    progress_ = 0;
    touching_ = false;
    ink_.clear();
    return Verdict::Faded;
}

StrokeJudge::Verdict StrokeJudge::finishStroke() {
    ++current_;
    progress_ = 0;
    touching_ = false;
    ink_.clear();
    return complete() ? Verdict::AllDone : Verdict::StrokeDone;
}

void StrokeJudge::up() {
    // What is written stays: a child may lift the finger and go on where the ink ends.
    touching_ = false;
}
