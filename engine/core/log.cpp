/*
 * Sends each log line to a stored history, to stderr and to the trace sink, while trace() reaches
 * the sink alone. The state sits in function-local statics, built on first use, so logging also
 * works from the static initialisers of other files.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
TraceSink& sink() {
    static TraceSink s;
    return s;
}
bool& quiet() {
    static bool q = false;
    return q;
}
std::vector<std::string>& history() {
    static std::vector<std::string> h;
    return h;
}
}  // namespace

TraceSink setTraceSink(TraceSink s) {
    TraceSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void trace(std::string_view line) {
    // An empty std::function throws when called, hence the test.
    if (sink()) sink()(line);
}

void logLine(std::string_view text) {
    history().emplace_back(text);
    if (!quiet()) {
        // A string_view need not end in a null byte, so the length is passed explicitly.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    trace("log " + jsonQuote(text));
}

void setLogQuiet(bool q) {
    quiet() = q;
}

const std::vector<std::string>& logHistory() {
    return history();
}
void clearLogHistory() {
    history().clear();
}

std::string jsonQuote(std::string_view text) {
    std::string out = "\"";
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, pass through unchanged. As
    // negative chars they would fall under the 0x20 test.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace engine
