// Running a parsed automation script against a host, and finding objects by selector (the
// behaviour is described in script.h).
// Meets: the host (app_host.h) that it steps, the trace (trace.h), the UI event system, the
// screenshot writer, the notification sink.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/script_parser.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace app {

class AppHost;
class Trace;

// Every active object the selector matches, ignoring its @ part, in hierarchy order.
std::vector<engine::Object*> matchAll(const Selector& sel, const engine::World& world);
// The object the selector picks (its @ part applied; the first match without one), or null.
engine::Object* matchOne(const Selector& sel, const engine::World& world);

// The text element of an object (see above), or null.
const std::string* textElementOf(const engine::Object& object);

struct RunOutcome {
    int exitCode = 0;  // 0 ran to the end, 1 a command failed
    int line = 0;      // the failing command's line
    std::string reason;
};

// Runs a parsed script against a started host; the trace must be listening.
class ScriptRunner {
  public:
    ScriptRunner(AppHost& host, Trace& trace);
    RunOutcome run(const Script& script);

    // Called after every frame the script runs (a window shows it); false stops the run there
    // ("the window was closed").
    void showFramesWith(std::function<bool()> shown) { shown_ = std::move(shown); }

    // Whether a condition holds now, and (when it does not) why, for the failure message.
    bool holds(const Condition& condition, std::string* whyNot = nullptr) const;

  private:
    struct Failure {
        std::string reason;
    };
    void execute(const Command& c);
    void frame();
    engine::Object& pick(const Selector& sel, const char* forWhat) const;
    engine::Vec2 touchPoint(const Selector& sel, const char* forWhat) const;
    void requireFingerUp(const char* what) const;
    void printTree(const Command& c);

    AppHost& host_;
    Trace& trace_;
    std::function<bool()> shown_;
    bool fingerDown_ = false;
    engine::Vec2 finger_;
};

}  // namespace app
