// StrokeJudge: follows a child's finger along a character's strokes, one stroke after another, and
// says how far the current stroke is written. Pure logic: it knows points, not scenes.
//
// All points are in the character's box (picture pixels, y down), the same frame as the stroke
// data. A stroke is a centre line drawn from its first point to its last; a stroke of one point is
// a dot, written by touching it. The rules:
//   - a stroke starts when the finger goes down near its start (the dot the lesson shows);
//   - the finger must then stay within `tolerance` of the centre line and move along it forwards:
//     the stroke's progress is the furthest point of the line reached in order;
//   - leaving the line, or going back along it (more than two tolerances), fades the stroke: its
//     ink and progress are gone and its dot shows again. It is not a mistake, only not there yet;
//   - lifting the finger keeps what is written; going down again where the ink ends goes on, going
//     down anywhere else starts the stroke again (near its dot) or does nothing;
//   - the stroke is done when its progress reaches its end; the rest of that touch is ignored, and
//     the next stroke waits for its own dot.
// A long jump between two finger samples (a fast hand, few frames) is judged along the straight
// line between them, so a fast stroke on the path counts and a jump across a corner does not.
// Meets: TraceLesson (which turns the finger's screen position into the box and draws the ink).
#pragma once

#include <cstddef>
#include <vector>

struct TracePoint {
    float x = 0, y = 0;
};

using TraceStroke = std::vector<TracePoint>;

class StrokeJudge {
  public:
    struct Rules {
        float tolerance = 20;   // how far from the centre line the finger may be (box units)
        float startReach = 30;  // how near the dot (or the end of the ink) a stroke may begin
    };

    enum class Verdict {
        Ignored,     // nothing changed: no stroke under way, or the character is written
        Started,     // the finger went down on the stroke's dot, or where its ink ends
        Restarted,   // it went down on the dot of a stroke begun before: that ink is gone
        Drawing,     // the stroke goes on
        Faded,       // the finger left the path or went back: the stroke's ink is gone
        StrokeDone,  // the stroke reached its end; the next one waits for its dot
        AllDone,     // that was the last stroke
    };

    StrokeJudge() = default;
    StrokeJudge(std::vector<TraceStroke> strokes, Rules rules);

    Verdict down(TracePoint p);
    Verdict move(TracePoint p);
    void up();
    // Back to the first stroke, nothing written.
    void reset();

    bool complete() const { return current_ >= strokes_.size(); }
    std::size_t strokeCount() const { return strokes_.size(); }
    // The stroke being written (== strokeCount() once complete).
    std::size_t currentStroke() const { return current_; }
    bool touching() const { return touching_; }
    // How far along the current stroke the writing has got (box units) and the stroke's length.
    float progress() const { return progress_; }
    float length() const;
    // Where the current stroke starts; where its writing goes on (its start, or the end of the
    // ink left by a lifted finger); and the way the stroke goes from there (a unit vector; a dot
    // has none).
    TracePoint dot() const;
    TracePoint resumeAt() const;
    TracePoint direction() const;
    // The ink of the current stroke: the finger's points on the path, in order.
    const std::vector<TracePoint>& ink() const { return ink_; }
    const std::vector<TraceStroke>& strokes() const { return strokes_; }

  private:
    struct Nearest {
        float distance = 0, along = 0;
    };
    // The nearest point of the current stroke to `p` among those from `from` to `to` along it.
    Nearest nearest(TracePoint p, float from, float to) const;
    TracePoint pointAt(float along) const;
    Verdict step(TracePoint p);
    Verdict fade();
    Verdict finishStroke();

    std::vector<TraceStroke> strokes_;
    std::vector<std::vector<float>> lengths_;  // per stroke: the length up to each point
    Rules rules_;
    std::size_t current_ = 0;
    float progress_ = 0;
    bool touching_ = false;
    TracePoint last_;
    std::vector<TracePoint> ink_;
};
