// The engine log and the trace.
//
// The log is the developer log: one line a message, no levels. The trace is the list of things the
// app does that a person or a service would notice (a sound, an opened address, a stored setting);
// the headless runner prints it. Both go through sinks that the host installs, so the engine never
// decides where its output ends up. A log line is also a trace line (`log "TEXT"`).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Receives one trace line without its time prefix, e.g. `pref BgVolume 1`.
using TraceSink = std::function<void(std::string_view line)>;

// Installs the sink (an empty function turns the trace off). Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);

// Sends one line to the trace sink, if any.
void trace(std::string_view line);

// Writes one line to the engine log: stderr (unless quiet) and the trace line `log "TEXT"`.
void logLine(std::string_view text);

// When quiet, the log goes only to the trace (the headless runner's stdout stays the trace alone).
void setLogQuiet(bool quiet);

// Lines logged since start, newest last (tests read it).
const std::vector<std::string>& logHistory();
void clearLogHistory();

// `text` as a JSON string literal, quotes included: the trace writes every text this way.
std::string jsonQuote(std::string_view text);

}  // namespace engine
