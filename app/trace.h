// The trace of a run: every line the engine and the app send to the trace (engine/core/log.h),
// stamped with the simulated time and written out, one line each:
//
//   T LINE        T = engine::gameTime().unscaledTime() in seconds with three decimals, e.g.
//                 "2.017 scene load Train_English additive"
//
// The time is the frame clock, never the wall clock, so a run with the same script, seed and
// options prints the same trace on any machine. Before any World exists the time reads 0.000.
//
// While it listens, the trace also keeps what the script's conditions ask about the past:
//   - `event NAME`: the analytics events sent in this run (lines "event NAME ...", NAME with its
//     prefix, up to the first space);
//   - `input-open`: the input gate, open at the start of a run and then as the last "gate open" /
//     "gate closed" line left it.
// Meets: engine/core/log.h (the sink), the runner and the script (which write and read it).
#pragma once

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace app {

class Trace {
  public:
    // Receives each stamped line, without a newline.
    using Output = std::function<void(const std::string& line)>;

    // Installs the engine's trace sink at once; the destructor (or stop()) puts the previous
    // sink back.
    explicit Trace(Output out);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Stops listening now (the end of a script: what the teardown does is not part of the run).
    void stop();
    bool listening() const { return listening_; }

    // The time stamp a line sent now gets, e.g. "12.350".
    static std::string stamp();

    bool eventSent(std::string_view name) const { return events_.count(std::string(name)) > 0; }
    bool gateOpen() const { return gateOpen_; }
    long long lineCount() const { return lines_; }

  private:
    void receive(std::string_view line);

    Output out_;
    engine::TraceSink previous_;
    bool listening_ = false;
    std::set<std::string, std::less<>> events_;
    bool gateOpen_ = true;
    long long lines_ = 0;
};

// An output that writes each line and a newline to `file` (stdout in a headless run).
Trace::Output writeLinesTo(std::FILE* file);

}  // namespace app
