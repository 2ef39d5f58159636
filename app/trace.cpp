/*
 * Listens to the engine's trace by taking over its sink, and puts the old sink back when it stops.
 * A received line first updates the events and the gate, then goes to the output with its time.
 * The script's conditions read that state later.
 */
#include "app/trace.h"

#include <cstdio>

#include "engine/core/world.h"

namespace app {

Trace::Trace(Output out) : out_(std::move(out)) {
    previous_ = engine::setTraceSink([this](std::string_view line) { receive(line); });
    listening_ = true;
}

Trace::~Trace() {
    stop();
}

void Trace::stop() {
    if (!listening_) return;
    // Cleared first, so a second call, such as the destructor's, does not install the moved-from
    // sink.
    listening_ = false;
    engine::setTraceSink(std::move(previous_));
}

std::string Trace::stamp() {
    double t = engine::World::exists() ? engine::gameTime().unscaledTime() : 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}

void Trace::receive(std::string_view line) {
    if (!listening_) return;
    ++lines_;
    constexpr std::string_view kEvent = "event ";
    if (line.substr(0, kEvent.size()) == kEvent) {
        std::string_view rest = line.substr(kEvent.size());
        // Without a space find gives npos and the whole rest is the name.
        events_.emplace(rest.substr(0, rest.find(' ')));
    } else if (line == "gate open") {
        gateOpen_ = true;
    } else if (line == "gate closed") {
        gateOpen_ = false;
    }
    if (out_) {
        std::string stamped = stamp();
        stamped += ' ';
        stamped += line;
        out_(stamped);
    }
}

Trace::Output writeLinesTo(std::FILE* file) {
    return [file](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
    };
}

}  // namespace app
