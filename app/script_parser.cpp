/*
 * Turns the text of an automation script into a list of commands, or into one error with its line
 * number. parseScript cuts the text at newlines, splitWords cuts a line into words, and LineParser
 * matches those words to a command, passing targets on to parseSelector. Words keep their quotes
 * and escapes until the last step, because a quoted @, : or / must not be taken for selector
 * syntax; unquote then yields the plain text. Words and their pieces are views into the caller's
 * text, which must stay alive during the call. The first bad line ends the parse, and the commands
 * read before it are dropped.
 */
#include "app/script_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/launch_options.h"
#include "engine/core/log.h"

namespace app {
namespace {

// ---- Words and quotes --------------------------------------------------------------------------

struct Word {
    // Still has its quotes and escapes, so a keyword written in quotes does not compare equal to
    // the bare keyword.
    std::string_view raw;
    // `end` is one past the last character. The offsets let several words be cut from the line as
    // one piece, with the blanks between them as typed.
    size_t begin = 0, end = 0;  // in the line
};

// '\r' counts as blank because parseScript splits at '\n' alone: without it, the last word of a
// line in a CRLF file would end in '\r'.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words, dropping a comment (a "#" that starts a word outside quotes).
bool splitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && isBlank(line[i])) ++i;
        // Tested only where a word would begin, so `a#b` stays one word and an address keeps its
        // fragment.
        if (i >= n || line[i] == '#') break;
        size_t begin = i;
        bool quoted = false;
        while (i < n) {
            char c = line[i];
            if (quoted) {
                // Steps over the escaped character too, so \" does not close the quote. A
                // backslash that ends the line has nothing to escape and is passed as an ordinary
                // character; the quote is then still open and the line is refused below.
                if (c == '\\' && i + 1 < n) {
                    i += 2;
                    continue;
                }
                if (c == '"') quoted = false;
                ++i;
            } else {
                // Blanks end a word only outside quotes, and a quote may begin in mid-word: `tap
                // Menu/"Play Now"` gives two words, `tap` and `Menu/"Play Now"`.
                if (isBlank(c)) break;
                if (c == '"') quoted = true;
                ++i;
            }
        }
        // A quote cannot run on into the next line, since the caller passes one line at a time.
        if (quoted) {
            error = "a quote is not closed";
            return false;
        }
        words.push_back({line.substr(begin, i - begin), begin, i});
    }
    return true;
}

// Writes a code point as one to four UTF-8 bytes: the first byte carries the length and the top
// bits, the others six bits apiece. U+20AC takes the three-byte branch and becomes E2 82 AC. The
// largest value unquote can pass is 0x10FFFF, from the highest surrogate pair, which fits the
// four-byte form.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads exactly four digits from `at`, in either case; "00e9" gives 0xE9. False when the text is
// too short or a character is no hex digit (marked by 16), and `out` may then hold a partial
// value.
bool readHex4(std::string_view s, size_t at, unsigned& out) {
    if (at + 4 > s.size()) return false;
    out = 0;
    for (size_t k = at; k < at + 4; ++k) {
        char c = s[k];
        unsigned d = (c >= '0' && c <= '9')   ? unsigned(c - '0')
                     : (c >= 'a' && c <= 'f') ? unsigned(c - 'a' + 10)
                     : (c >= 'A' && c <= 'F') ? unsigned(c - 'A' + 10)
                                              : 16u;
        if (d == 16) return false;
        out = out * 16 + d;
    }
    return true;
}

// The text of a word: quotes removed, escapes inside them read as in JSON.
std::optional<std::string> unquote(std::string_view raw, std::string* error = nullptr) {
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // A quote mark toggles the state and is never copied, so `a"b c"d` reads as `ab cd` and
        // `""` as an empty text. A quote left open is no error here; for script lines splitWords
        // has already refused it.
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // Outside quotes a backslash is a plain character, so `a\b` needs no escaping there.
        if (!quoted || c != '\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        char e = raw[++i];
        switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'u': {
                unsigned cp = 0;
                // `i` stands on the 'u', so the digits begin one further on.
                if (!readHex4(raw, i + 1, cp)) {
                    if (error) *error = "\\u needs four hex digits";
                    return std::nullopt;
                }
                // Leaves `i` on the last digit; the loop's own ++i moves past it. The pair
                // handling below counts from this position.
                i += 4;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = 0;
                    if (i + 2 < raw.size() && raw[i + 1] == '\\' && raw[i + 2] == 'u' &&
                        readHex4(raw, i + 3, low) && low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        i += 6;
                    } else {
                        // `i` is on the fourth digit, so i - 3 is where the digits to quote in the
                        // message begin.
                        if (error)
                            *error =
                                "\\u" + std::string(raw.substr(i - 3, 4)) + " is half of a pair";
                        return std::nullopt;
                    }
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                if (error) *error = std::string("unknown escape \\") + e + " inside quotes";
                return std::nullopt;
        }
    }
    return out;
}

// Where `ch` occurs outside quotes, searching from the front or the back.
size_t findUnquoted(std::string_view s, char ch, bool fromBack) {
    size_t found = std::string_view::npos;
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // Skips escapes as splitWords does, so that both agree on where a quote ends.
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ch) {
            // Even a search from the back scans forwards and keeps the last hit, because whether a
            // position is inside quotes can only be known by counting from the front.
            found = i;
            if (!fromBack) return i;
        }
    }
    return found;
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Stricter than from_chars, which would take a minus sign for a signed number; an empty text is
// refused too.
bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string jsonText(std::string_view s) {
    return engine::jsonQuote(s);
}

// ---- Lines to commands -------------------------------------------------------------------------

struct LineParser {
    // Parses one line. The methods that return bool give false with the reason in `error`, so
    // checks can be chained with && and stop at the first failure.
    std::string_view line;
    std::vector<Word> words;
    std::string error;

    // Keeps the first reason, so a later, more general failure cannot overwrite it. It returns
    // false so that callers can write `return fail(...)`.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // The raw text from word `from` to the end of the last word.
    std::string_view rest(size_t from) const {
        // Cut from the line, not joined from words, so inner blanks and quotes survive while a
        // comment does not: for `link a  b # c`, rest(1) is `a  b` with both blanks.
        if (from >= words.size()) return {};
        return line.substr(words[from].begin, words.back().end - words[from].begin);
    }

    // The number must use up the whole word, so `5s` is refused. from_chars also reads "inf" and
    // "nan", which is why isfinite is tested. Zero is accepted.
    bool seconds(std::string_view raw, const char* what, double& out) {
        auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), out);
        if (ec != std::errc() || end != raw.data() + raw.size() || !std::isfinite(out) || out < 0)
            return fail(std::string(what) + " needs a number of seconds, not " + jsonText(raw));
        if (out > kMaxScriptSeconds)
            return fail(std::string(what) + " takes at most " +
                        std::to_string(int(kMaxScriptSeconds)) + " seconds, not " + jsonText(raw));
        return true;
    }
    // `minimum` is 0 for the `frames` command and 1 for the moves of a gesture. 216001 gets the
    // "at most" message below, while a number too large for an int fails in from_chars and gets
    // the first one.
    bool count(std::string_view raw, const char* what, int minimum, int& out) {
        auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), out);
        if (!allDigits(raw) || ec != std::errc() || end != raw.data() + raw.size() || out < minimum)
            return fail(std::string(what) + " needs a whole number of " +
                        (minimum > 0 ? "at least 1" : "frames") + ", not " + jsonText(raw));
        if (out > kMaxScriptFrames)
            return fail(std::string(what) + " takes at most " + std::to_string(kMaxScriptFrames) +
                        " frames, not " + jsonText(raw));
        return true;
    }
    // Either sign is allowed, since a swipe can go both ways on each axis; there is no upper limit
    // here.
    bool pixels(std::string_view raw, float& out) {
        auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), out);
        if (ec != std::errc() || end != raw.data() + raw.size() || !std::isfinite(out))
            return fail("swipe needs DX DY in screen pixels, not " + jsonText(raw));
        return true;
    }
    // A trace point: a share of the target's width or height (0 one edge, 1 the other; a little
    // beyond either is allowed, to go off the object).
    bool fraction(std::string_view raw, float& out) {
        auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), out);
        if (ec != std::errc() || end != raw.data() + raw.size() || !std::isfinite(out) ||
            out < -1 || out > 2)
            return fail(
                "trace needs points as shares of the object's rectangle, from -1 to 2, "
                "not " +
                jsonText(raw));
        return true;
    }
    // Takes the word with its quotes on: parseSelector needs them to tell a separator from a
    // character in a name.
    bool selector(std::string_view raw, std::optional<Selector>& out) {
        std::string why;
        out = parseSelector(raw, &why);
        if (!out) return fail(why);
        return true;
    }
    // `what` names the part of the command in the message. `out` is left untouched when an escape
    // is bad.
    bool text(std::string_view raw, const char* what, std::string& out) {
        std::string why;
        auto t = unquote(raw, &why);
        if (!t) return fail(std::string(what) + ": " + why);
        out = std::move(*t);
        return true;
    }

    // [frames N] at words[at...]: the number of moving frames of a drag, swipe or trace.
    bool optionalFrames(size_t at, const char* what, int& out, int fallback = kDefaultMoveFrames) {
        // `at` is the index just past the command's own words. `drag A to B frames 5` has 6 words
        // and at = 4, so the size is at + 2 and N is words[5]; with 4 words the fallback stands.
        out = fallback;
        if (words.size() == at) return true;
        if (words.size() == at + 2 && words[at].raw == "frames")
            return count(words[at + 1].raw, what, 1, out);
        return fail(std::string(what) + ": after the target only \"frames N\" may follow");
    }

    // Reads the words from `from` up to but not including `to`; `until` uses `to` to leave its
    // timeout out.
    bool condition(size_t from, size_t to, Condition& c) {
        if (from >= to) return fail("a condition is missing");
        const std::string_view kind = words[from].raw;
        const size_t n = to - from;
        // The condition as it was typed, with its quotes and inner blanks.
        c.source =
            std::string(line.substr(words[from].begin, words[to - 1].end - words[from].begin));
        auto one = [&](const char* usage) {
            if (n != 2) return fail(std::string("the condition is \"") + usage + "\"");
            return true;
        };
        if (kind == "scene-loaded" || kind == "scene-active" || kind == "event" ||
            kind == "no-event") {
            c.kind = kind == "event"          ? Condition::Kind::Event
                     : kind == "no-event"     ? Condition::Kind::NoEvent
                     : kind == "scene-loaded" ? Condition::Kind::SceneLoaded
                                              : Condition::Kind::SceneActive;
            if (!one(kind == "event"          ? "event NAME"
                     : kind == "no-event"     ? "no-event NAME"
                     : kind == "scene-loaded" ? "scene-loaded NAME"
                                              : "scene-active NAME"))
                return false;
            return text(words[from + 1].raw, "the name", c.name);
        }
        if (kind == "object" || kind == "no-object") {
            c.kind = kind == "object" ? Condition::Kind::Object : Condition::Kind::NoObject;
            if (!one(kind == "object" ? "object SEL" : "no-object SEL")) return false;
            std::optional<Selector> s;
            // Parsed into a local first, so the condition takes over a selector only once it is
            // known to be good.
            if (!selector(words[from + 1].raw, s)) return false;
            c.selector = std::move(*s);
            return true;
        }
        if (kind == "input-open") {
            c.kind = Condition::Kind::InputOpen;
            if (n != 1) return fail("the condition \"input-open\" takes nothing after it");
            return true;
        }
        if (kind == "text") {
            c.kind = Condition::Kind::Text;
            // At least three words: the keyword, the selector and one word of text. More are
            // welcome, as the text runs to the end of the condition.
            if (n < 3) return fail("the condition is \"text SEL TEXT\"");
            std::optional<Selector> s;
            if (!selector(words[from + 1].raw, s)) return false;
            // The text is cut from the line as one piece, so `text Title Hello  World` compares
            // with both blanks in place. Blanks at either end, or a word starting with "#", need
            // quotes.
            c.selector = std::move(*s);
            std::string_view raw =
                line.substr(words[from + 2].begin, words[to - 1].end - words[from + 2].begin);
            return text(raw, "the text", c.text);
        }
        return fail(
            "unknown condition " + jsonText(kind) +
            " (scene-loaded, scene-active, object, no-object, event, no-event, input-open, text)");
    }

    // Needs at least one word, which parseScript makes sure of. It fills in the kind and the
    // arguments; `line` and `source` are set by the caller.
    bool command(Command& c) {
        const std::string_view name = words[0].raw;
        const size_t n = words.size();
        using K = Command::Kind;
        auto exactly = [&](size_t count, const char* usage) {
            if (n != count) return fail(std::string("usage: ") + usage);
            return true;
        };
        if (name == "wait") {
            c.kind = K::Wait;
            // The order matters: words[1] may be read only after the count has been checked.
            return exactly(2, "wait S") && seconds(words[1].raw, "wait", c.seconds);
        }
        if (name == "frames") {
            c.kind = K::Frames;
            // The minimum is 0, so `frames 0` is a valid command.
            return exactly(2, "frames N") && count(words[1].raw, "frames", 0, c.frames);
        }
        if (name == "until") {
            c.kind = K::Until;
            // Set before the timeout is looked for, so a line without one keeps the default.
            c.seconds = kDefaultUntilTimeout;
            size_t end = n;
            // Four words is the shortest form: `until input-open timeout 5`. The test is on the
            // raw word, so `until text Title timeout 5` loses its text to the timeout and is
            // refused, while `until text Title "timeout" 5` waits for the text `timeout 5`.
            if (n >= 4 && words[n - 2].raw == "timeout") {
                if (!seconds(words[n - 1].raw, "until ... timeout", c.seconds)) return false;
                end = n - 2;
            }
            return condition(1, end, c.condition);
        }
        if (name == "expect") {
            c.kind = K::Expect;
            return condition(1, n, c.condition);
        }
        if (name == "tap" || name == "press") {
            c.kind = name == "tap" ? K::Tap : K::Press;
            return exactly(2, name == "tap" ? "tap SEL" : "press SEL") &&
                   selector(words[1].raw, c.target);
        }
        if (name == "release") {
            c.kind = K::Release;
            return exactly(1, "release");
        }
        if (name == "drag") {
            c.kind = K::Drag;
            // The count is tested first so that words[2] and words[3] exist.
            if (n < 4 || words[2].raw != "to") return fail("usage: drag SEL to SEL [frames N]");
            return selector(words[1].raw, c.target) && selector(words[3].raw, c.to) &&
                   optionalFrames(4, "drag", c.frames);
        }
        if (name == "swipe") {
            c.kind = K::Swipe;
            if (n < 5 || words[2].raw != "by") return fail("usage: swipe SEL by DX DY [frames N]");
            return selector(words[1].raw, c.target) && pixels(words[3].raw, c.by.x) &&
                   pixels(words[4].raw, c.by.y) && optionalFrames(5, "swipe", c.frames);
        }
        if (name == "trace") {
            c.kind = K::Trace;
            const char* usage = "usage: trace SEL along X Y X Y ... [frames N]";
            if (n < 4 || words[2].raw != "along") return fail(usage);
            size_t at = 3;
            // Points are read until a bare `frames` or the end. In `trace Map along 0 0 1 1 frames
            // 20` the loop takes two points and stops with at = 7, where optionalFrames finds its
            // two words.
            while (at < n && words[at].raw != "frames") {
                // Without this test an odd number of values would read past the last word, or take
                // `frames` for a Y.
                if (at + 1 >= n || words[at + 1].raw == "frames")
                    return fail("trace: the points come in pairs X Y");
                engine::Vec2 p;
                if (!fraction(words[at].raw, p.x) || !fraction(words[at + 1].raw, p.y))
                    return false;
                c.along.push_back(p);
                at += 2;
            }
            // Catches `along frames 20`, which has enough words but no point. One point is enough
            // to pass.
            if (c.along.empty()) return fail(usage);
            // The target is parsed after the points, so when both are wrong the message is about
            // the point.
            return selector(words[1].raw, c.target) &&
                   optionalFrames(at, "trace", c.frames, kDefaultTraceFrames);
        }
        if (name == "key") {
            c.kind = K::Key;
            if (!exactly(2, "key NAME")) return false;
            std::string keyName;
            if (!text(words[1].raw, "key", keyName)) return false;
            // Key::None is how an unknown name comes back, so it is turned into a parse error here
            // and not left for the run.
            c.key = engine::keyFromName(keyName);
            if (c.key == engine::Key::None)
                return fail(
                    "unknown key " + jsonText(keyName) +
                    " (Escape, Space, Return, Backspace, Tab, Left, Right, Up, Down, A-Z, 0-9)");
            return true;
        }
        if (name == "link") {
            c.kind = K::Link;
            if (n < 2) return fail("usage: link URL");
            // Takes the rest of the line as one text, so blanks in it need no quotes; quotes that
            // are there are removed.
            if (!text(rest(1), "link", c.argument)) return false;
            if (c.argument.empty()) return fail("link needs an address");
            return true;
        }
        if (name == "push") {
            c.kind = K::Push;
            if (n < 2) return fail("usage: push JSON");
            // Not unquoted: the quotes and escapes belong to the JSON, and removing them would
            // break it. splitWords still reads those quotes, so a "#" inside a JSON string does
            // not start a comment.
            c.argument = std::string(rest(1));
            std::string why;
            // Called only as a check, so that bad JSON is reported with its line before the run;
            // the command keeps the text, not the parsed result.
            if (!parsePushData(c.argument, &why))
                return fail("push needs a JSON object of texts: " + why);
            return true;
        }
        if (name == "screenshot") {
            c.kind = K::Screenshot;
            if (n < 2) return fail("usage: screenshot FILE");
            if (!text(rest(1), "screenshot", c.argument)) return false;
            if (c.argument.empty()) return fail("screenshot needs a file name");
            return true;
        }
        if (name == "print") {
            if (n >= 2 && words[1].raw == "tree") {
                c.kind = K::PrintTree;
                if (n > 3) return fail("usage: print tree [SEL]");
                // Without a selector the target stays unset, which stands for the whole tree.
                return n == 2 || selector(words[2].raw, c.target);
            }
            if (n >= 2 && words[1].raw == "text") {
                c.kind = K::PrintText;
                return exactly(3, "print text SEL") && selector(words[2].raw, c.target);
            }
            return fail("usage: print tree [SEL] or print text SEL");
        }
        // Names are matched exactly, case included, so `Tap` ends up here.
        return fail("unknown command " + jsonText(name));
    }
};

}  // namespace

// ---- Selectors ---------------------------------------------------------------------------------

std::optional<Selector> parseSelector(std::string_view text, std::string* error) {
    // Quotes the whole selector as given, since `base` has been cut down by the time most of these
    // failures occur. `error` may be null.
    auto fail = [&](std::string why) -> std::optional<Selector> {
        if (error) *error = "selector " + jsonText(text) + ": " + why;
        return std::nullopt;
    };
    if (text.empty()) return fail("it is empty");
    Selector sel;
    sel.source = std::string(text);
    std::string_view base = text;

    // The parts come off from the outside in: first the @ suffix, then the scene, then the kind.
    // `Shop:Row/Buy@left2` gives pick Left with index 2, scene `Shop` and path Row, Buy. The last
    // unquoted @ counts, so `text=a@b` is refused unless the value is quoted.
    if (size_t at = findUnquoted(base, '@', true); at != std::string_view::npos) {
        std::string_view suffix = base.substr(at + 1);
        std::string_view digits = suffix;
        sel.pick = Selector::Pick::Index;
        if (startsWith(suffix, "left")) {
            sel.pick = Selector::Pick::Left;
            digits = suffix.substr(4);
        }
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), sel.index);
        // allDigits refuses a sign and the empty number of a bare `@left`; `ec` catches a number
        // too large for the index.
        if (!allDigits(digits) || ec != std::errc() || end != digits.data() + digits.size())
            return fail("after @ comes N or leftN (quote a name that holds @)");
        base = base.substr(0, at);
    }

    // A selector that starts with text= or tag= is not searched for a scene, so `text=Score:10`
    // keeps its colon. With a scene in front, `Shop:text=Score:10` is cut at the first colon only.
    if (!startsWith(base, "text=") && !startsWith(base, "tag=")) {
        if (size_t colon = findUnquoted(base, ':', false); colon != std::string_view::npos) {
            std::string why;
            auto scene = unquote(base.substr(0, colon), &why);
            if (!scene) return fail(why);
            if (scene->empty()) return fail("the scene name before ':' is empty");
            sel.scene = std::move(*scene);
            base = base.substr(colon + 1);
        }
    }

    std::string why;
    // Tested after the scene is removed, so that text= and tag= also work behind a scene name. An
    // empty text is allowed, while an empty tag is refused.
    if (startsWith(base, "text=")) {
        sel.kind = Selector::Kind::Text;
        auto v = unquote(base.substr(5), &why);
        if (!v) return fail(why);
        sel.value = std::move(*v);
    } else if (startsWith(base, "tag=")) {
        sel.kind = Selector::Kind::Tag;
        auto v = unquote(base.substr(4), &why);
        if (!v) return fail(why);
        if (v->empty()) return fail("tag= needs a tag");
        sel.value = std::move(*v);
    } else {
        sel.kind = Selector::Kind::Path;
        while (true) {
            // Splits before unquoting, so a name that holds a slash can be written in quotes:
            // `Menu/"On/Off"` is the two names Menu and On/Off, outermost first.
            size_t slash = findUnquoted(base, '/', false);
            auto name = unquote(base.substr(0, slash), &why);
            if (!name) return fail(why);
            // Refuses `/A`, `A/` and `A//B`, where a piece between slashes is empty.
            if (name->empty()) return fail("an object name in it is empty");
            sel.path.push_back(std::move(*name));
            if (slash == std::string_view::npos) break;
            base = base.substr(slash + 1);
        }
    }
    return sel;
}

// ---- Scripts -----------------------------------------------------------------------------------

std::optional<Script> parseScript(std::string_view text, ScriptError* error) {
    Script script;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // `<=` together with size() + 1 lets a last line without a newline be read and still ends the
    // loop. "tap A\n" has 6 bytes: after the first line pos is 6, an empty second line is read and
    // skipped, and pos becomes 7.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so the numbers match what an editor
        // shows.
        ++lineNo;

        LineParser p{line, {}, {}};
        if (!splitWords(line, p.words, p.error)) {
            if (error) *error = {lineNo, p.error};
            return std::nullopt;
        }
        if (p.words.empty()) continue;
        Command c;
        c.line = lineNo;
        // The command as typed, without indentation or comment.
        c.source = std::string(p.rest(0));
        if (!p.command(c)) {
            if (error) *error = {lineNo, p.error};
            return std::nullopt;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace app
