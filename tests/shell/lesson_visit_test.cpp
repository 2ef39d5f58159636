// A lesson's visit of an item: which progress events its course sends, and with what time.
#include "shell/lesson_visit.h"

#include <gtest/gtest.h>

#include "shell/event_log.h"
#include "shell_fixture.h"

namespace {

// Plays scripted lesson visits on a LessonVisit and compares the details of the traced analytics
// events, in order, with an expected list. A case is a row of steps: the test body turns a step
// into a call on the visit, or into run() for waiting, and then cuts the details out of the trace
// lines. The fixture stages the shell and switches analytics on before the body runs. Every case
// here ends with an End step, so the visit must be closed when the steps are done.
struct Step {
    enum Kind { Begin, Wait, Wrong, Finish, End } kind;
    std::string item;  // Begin: "CAT/ITEM"
    double seconds = 0;
};

struct VisitCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> details;  // the traced events' details, in order
};

void PrintTo(const VisitCase& c, std::ostream* os) {
    *os << c.name;
}

// Finishing does not stop the clock: in the first case 12 s before it and 3 s after it give 15.0,
// sent when the visit ends. Beginning again closes the open visit first, with a restart for the
// same item and an early leave for another, unless it was already finished. A second finish in a
// row sends nothing.
std::vector<VisitCase> cases() {
    using S = Step;
    return {
        {"FinishedThenLeft",
         {{S::Begin, "words/APPLE"},
          {S::Wait, "", 12},
          {S::Wrong},
          {S::Finish},
          {S::Wait, "", 3},
          {S::End}},
         {"wrong_drop/words/APPLE", "lesson_finished/words/APPLE", "lesson_time/words/APPLE/15.0"}},
        {"LeftBeforeTheEnd",
         {{S::Begin, "CapitalABCD/B"}, {S::Wait, "", 4}, {S::End}},
         {"lesson_time/CapitalABCD/B/4.0", "lesson_left_early/CapitalABCD/B"}},
        {"RestartedThenFinished",
         {{S::Begin, "numbers/7"},
          {S::Wait, "", 2},
          {S::Begin, "numbers/7"},
          {S::Wait, "", 5},
          {S::Finish},
          {S::End}},
         {"lesson_time/numbers/7/2.0", "lesson_restarted/numbers/7", "lesson_finished/numbers/7",
          "lesson_time/numbers/7/5.0"}},
        {"StepToAnotherItemBeforeTheEnd",
         {{S::Begin, "numbers/7"},
          {S::Wait, "", 1},
          {S::Begin, "numbers/8"},
          {S::Finish},
          {S::End}},
         {"lesson_time/numbers/7/1.0", "lesson_left_early/numbers/7", "lesson_finished/numbers/8",
          "lesson_time/numbers/8/0.0"}},
        {"AFinishedItemPlayedAgainNeedsNoHelp",
         {{S::Begin, "Fruit/Pear"}, {S::Finish}, {S::Finish}, {S::Begin, "Fruit/Pear"}, {S::End}},
         {"lesson_finished/Fruit/Pear", "lesson_time/Fruit/Pear/0.0", "lesson_time/Fruit/Pear/0.0",
          "lesson_left_early/Fruit/Pear"}},
        {"NothingOpenSendsNothing", {{S::Wrong}, {S::Finish}, {S::End}}, {}},
    };
}

struct LessonVisitTest : ShellTest, ::testing::WithParamInterface<VisitCase> {
    TraceCapture trace;
    LessonVisitTest() {
        stage();
        EventLog::Instance()->enableAnalytics = true;
    }
};

TEST_P(LessonVisitTest, SendsTheEventsOfItsCourse) {
    LessonVisit visit;
    for (const Step& s : GetParam().steps) {
        switch (s.kind) {
            case Step::Begin: {
                // Splits at the first slash, so words/APPLE becomes words and APPLE.
                const size_t slash = s.item.find('/');
                visit.Begin(s.item.substr(0, slash), s.item.substr(slash + 1));
                break;
            }
            case Step::Wait:
                run(s.seconds);
                break;
            case Step::Wrong:
                visit.WrongDrop();
                break;
            case Step::Finish:
                visit.Finished();
                break;
            case Step::End:
                visit.End();
                break;
        }
    }
    std::vector<std::string> details;
    for (const auto& l : trace.starting("event evnt_")) {
        const size_t at = l.line.find("detail=\"");
        ASSERT_NE(at, std::string::npos) << l.line;
        EXPECT_NE(l.line.find("type=\"user_learning\""), std::string::npos) << l.line;
        // Skips the 8 characters up to and including the opening quote and drops the closing one,
        // hence 9. This needs detail to be the last field of the line.
        details.push_back(l.line.substr(at + 8, l.line.size() - at - 9));
    }
    EXPECT_EQ(details, GetParam().details);
    EXPECT_FALSE(visit.open());
}

INSTANTIATE_TEST_SUITE_P(Courses, LessonVisitTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
