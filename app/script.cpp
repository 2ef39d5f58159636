/*
 * Turns the text of a test script into commands and plays them against a running host. parseScript
 * cuts the text into lines, splitWords cuts a line into words that keep their quotes, and
 * LineParser fills a Command, calling parseSelector where an object is named. The whole script is
 * parsed before anything runs, so a mistake in the last line stops it before the first frame.
 * ScriptRunner then executes the commands in order, advancing the world by frames and looking
 * objects up afresh for each command. A command that cannot be done throws Failure, which run
 * turns into an outcome with the script line.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/app_host.h"
#include "app/launch_options.h"
#include "app/trace.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/render/screenshot.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace app {
namespace {

// ---- Words and quotes --------------------------------------------------------------------------

struct Word {
    // A view into the line, with its quotes and escapes still in place, so that later steps can
    // tell a quoted "/" or "@" from a separator. It is valid only while the script text lives.
    std::string_view raw;
    // Half-open range: rest() and condition() use these offsets to cut out several words together
    // with the exact blanks between them.
    size_t begin = 0, end = 0;  // in the line
};

// The carriage return counts as a blank, so a script with CRLF line ends parses like one with LF:
// parseScript cuts at the line feed only.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words, dropping a comment (a "#" that starts a word outside quotes).
bool splitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
    // Quotes may open and close in the middle of a word: Panel/"My Button"@1 is one word, because
    // the blank lies inside quotes.
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && isBlank(line[i])) ++i;
        // Tested only where a word would start, so the "#" in Item#3 stays part of the name.
        if (i >= n || line[i] == '#') break;
        size_t begin = i;
        bool quoted = false;
        while (i < n) {
            char c = line[i];
            if (quoted) {
                // Steps over the escaped character, so that \" does not close the quote. A
                // backslash that ends the line has nothing to skip; the quote then stays open and
                // the line is refused below.
                if (c == '\\' && i + 1 < n) {
                    i += 2;
                    continue;
                }
                if (c == '"') quoted = false;
                ++i;
            } else {
                if (isBlank(c)) break;
                if (c == '"') quoted = true;
                ++i;
            }
        }
        if (quoted) {
            error = "a quote is not closed";
            return false;
        }
        words.push_back({line.substr(begin, i - begin), begin, i});
    }
    return true;
}

// Encodes one code point as one to four UTF-8 bytes: the lead byte carries the length mark and the
// top bits, each following byte six more. U+00E9 gives C3 (0xC0 | 3) and A9 (0x80 | 0x29).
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

// Reads exactly four hex digits at `at`, in either case. On false, `out` may hold a partial value,
// so callers must not use it then.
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
    // Backslashes outside quotes are kept as they are, and quotes may cover just a part of the
    // word: a"b\n" gives a, b and a line feed.
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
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
                if (!readHex4(raw, i + 1, cp)) {
                    if (error) *error = "\\u needs four hex digits";
                    return std::nullopt;
                }
                // Leaves i on the last hex digit; the loop's own ++i then moves past it. The pair
                // test below counts its offsets from here.
                i += 4;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = 0;
                    if (i + 2 < raw.size() && raw[i + 1] == '\\' && raw[i + 2] == 'u' &&
                        readHex4(raw, i + 3, low) && low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        // Skips the second escape whole: the backslash, the u and four digits.
                        i += 6;
                    } else {
                        // i still stands on the last digit of the first half, so substr(i - 3, 4)
                        // quotes those four digits in the message.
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
    // Scans from the front even when the last occurrence is wanted, because whether a character is
    // quoted can only be known from the quotes to its left. Returns npos when there is none.
    size_t found = std::string_view::npos;
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ch) {
            found = i;
            if (!fromBack) return i;
        }
    }
    return found;
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string jsonText(std::string_view s) {
    return engine::jsonQuote(s);
}

// "2.5", "30", "0.0167": short and exact enough for messages.
std::string num(double v) {
    // Six significant digits at most, which always fit the buffer.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A screen coordinate in the tree: to a tenth, no trailing ".0", never "-0".
std::string coord(float v) {
    // Rounding happens before the zero test, so -0.04 becomes -0 first and is then caught by it.
    // 12.34 prints as 12.3 and 100 as 100.
    double r = std::round(double(v) * 10.0) / 10.0;
    // Negative zero compares equal to zero, so this assignment drops its sign.
    if (r == 0) r = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", r);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// ---- Lines to commands -------------------------------------------------------------------------

struct LineParser {
    // The words and the results of rest() point into this line. What a Command must keep is
    // therefore copied out of it.
    std::string_view line;
    std::vector<Word> words;
    std::string error;

    // Keeps the first reason given, which is the most specific one, and returns false so that a
    // parsing step can end with "return fail(...)".
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // The raw text from word `from` to the end of the last word.
    std::string_view rest(size_t from) const {
        // The blanks between the words survive as typed, and a trailing comment is left out, since
        // the range ends with the last word.
        if (from >= words.size()) return {};
        return line.substr(words[from].begin, words.back().end - words[from].begin);
    }

    // The whole word must be the number: 2s fails because from_chars stops before the s.
    // from_chars also accepts inf and nan, which the isfinite test turns away.
    bool seconds(std::string_view raw, const char* what, double& out) {
        auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), out);
        if (ec != std::errc() || end != raw.data() + raw.size() || !std::isfinite(out) || out < 0)
            return fail(std::string(what) + " needs a number of seconds, not " + jsonText(raw));
        return true;
    }
    // allDigits refuses a minus sign, which from_chars would take. A number too large for int
    // comes back as an error code, so it is refused and not wrapped.
    bool count(std::string_view raw, const char* what, int minimum, int& out) {
        auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), out);
        if (!allDigits(raw) || ec != std::errc() || end != raw.data() + raw.size() || out < minimum)
            return fail(std::string(what) + " needs a whole number of " +
                        (minimum > 0 ? "at least 1" : "frames") + ", not " + jsonText(raw));
        return true;
    }
    // Unlike seconds(), negative values are allowed: a swipe may go either way on both axes.
    bool pixels(std::string_view raw, float& out) {
        auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), out);
        if (ec != std::errc() || end != raw.data() + raw.size() || !std::isfinite(out))
            return fail("swipe needs DX DY in screen pixels, not " + jsonText(raw));
        return true;
    }
    bool selector(std::string_view raw, std::optional<Selector>& out) {
        std::string why;
        out = parseSelector(raw, &why);
        if (!out) return fail(why);
        return true;
    }
    bool text(std::string_view raw, const char* what, std::string& out) {
        std::string why;
        auto t = unquote(raw, &why);
        if (!t) return fail(std::string(what) + ": " + why);
        out = std::move(*t);
        return true;
    }

    // [frames N] at words[at...]: the number of moving frames of a drag or swipe.
    bool optionalFrames(size_t at, const char* what, int& out) {
        // The default is set first, so a command without the "frames N" part is complete. N must
        // be at least 1, because the moves in execute divide by it.
        out = kDefaultMoveFrames;
        if (words.size() == at) return true;
        if (words.size() == at + 2 && words[at].raw == "frames")
            return count(words[at + 1].raw, what, 1, out);
        return fail(std::string(what) + ": after the target only \"frames N\" may follow");
    }

    // Parses the words in the half-open range [from, to). until passes a shorter range when it has
    // taken a timeout off the end; expect passes everything after its own name.
    bool condition(size_t from, size_t to, Condition& c) {
        if (from >= to) return fail("a condition is missing");
        const std::string_view kind = words[from].raw;
        const size_t n = to - from;
        // The condition as written, for the failure messages.
        c.source =
            std::string(line.substr(words[from].begin, words[to - 1].end - words[from].begin));
        // For the kinds that take exactly one word after their name; n counts the name too, hence
        // 2.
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
            // TEXT may be several words without quotes: everything from the third word to the end
            // of the range is taken, blanks included. Quotes are needed for a blank at either end,
            // for escapes, or for a "#" that starts a word.
            if (n < 3) return fail("the condition is \"text SEL TEXT\"");
            std::optional<Selector> s;
            if (!selector(words[from + 1].raw, s)) return false;
            c.selector = std::move(*s);
            std::string_view raw =
                line.substr(words[from + 2].begin, words[to - 1].end - words[from + 2].begin);
            return text(raw, "the text", c.text);
        }
        return fail("unknown condition " + jsonText(kind) +
                    " (scene-loaded, scene-active, object, no-object, event, no-event, input-open, text)");
    }

    bool command(Command& c) {
        // words[0] must exist: parseScript skips blank and comment lines before it calls this.
        const std::string_view name = words[0].raw;
        const size_t n = words.size();
        using K = Command::Kind;
        auto exactly = [&](size_t count, const char* usage) {
            if (n != count) return fail(std::string("usage: ") + usage);
            return true;
        };
        if (name == "wait") {
            c.kind = K::Wait;
            return exactly(2, "wait S") && seconds(words[1].raw, "wait", c.seconds);
        }
        if (name == "frames") {
            c.kind = K::Frames;
            return exactly(2, "frames N") && count(words[1].raw, "frames", 0, c.frames);
        }
        if (name == "until") {
            c.kind = K::Until;
            c.seconds = kDefaultUntilTimeout;
            size_t end = n;
            // Four words is the shortest full form: until input-open timeout 5. The last two words
            // are taken as the timeout whatever the condition is, so a text that ends in "timeout
            // 5" has to be quoted.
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
            // Word 2 must be the bare "to"; the optional frames part then starts at word 4.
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
        if (name == "key") {
            c.kind = K::Key;
            if (!exactly(2, "key NAME")) return false;
            std::string keyName;
            if (!text(words[1].raw, "key", keyName)) return false;
            // The name is unquoted first, so "Escape" in quotes works as well. An unknown name is
            // refused here, before the run, and not when the key would be pressed.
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
            // Takes the rest of the line, so blanks need no quotes. A "#" within the address is
            // kept, because it does not start a word.
            if (!text(rest(1), "link", c.argument)) return false;
            if (c.argument.empty()) return fail("link needs an address");
            return true;
        }
        if (name == "push") {
            c.kind = K::Push;
            if (n < 2) return fail("usage: push JSON");
            // Kept raw, not unquoted: the quotes belong to the JSON. Splitting the line did no
            // harm, as rest() returns the original characters.
            c.argument = std::string(rest(1));
            std::string why;
            // Parsed here only to refuse bad data before the run. The result is dropped, and
            // execute parses the same text again.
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
                // With no selector c.target stays empty, which printTree reads as the whole world.
                return n == 2 || selector(words[2].raw, c.target);
            }
            if (n >= 2 && words[1].raw == "text") {
                c.kind = K::PrintText;
                return exactly(3, "print text SEL") && selector(words[2].raw, c.target);
            }
            return fail("usage: print tree [SEL] or print text SEL");
        }
        return fail("unknown command " + jsonText(name));
    }
};

// ---- Matching ----------------------------------------------------------------------------------

bool matches(const Selector& sel, const engine::Object& o) {
    // An object that belongs to no scene never matches a selector that names one.
    if (sel.scene && (!o.scene() || o.scene()->name() != *sel.scene)) return false;
    switch (sel.kind) {
        case Selector::Kind::Tag:
            return o.tag() == sel.value;
        case Selector::Kind::Text: {
            // Looks at the object's own Text only, so text=OK finds the label itself and not a
            // button that holds the label as a child.
            auto* t = o.getComponent<engine::Text>();
            return t && t->text == sel.value;
        }
        case Selector::Kind::Path: {
            // Compares from the last name upwards, so a path matches the end of an object's
            // ancestry and need not start at a root: Panel/Button matches Menu/Panel/Button. A
            // path longer than the ancestry runs into a null parent and fails.
            const engine::Object* cur = &o;
            for (size_t i = sel.path.size(); i-- > 0;) {
                if (!cur || cur->name() != sel.path[i]) return false;
                cur = cur->parent();
            }
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- Selectors ---------------------------------------------------------------------------------

std::optional<Selector> parseSelector(std::string_view text, std::string* error) {
    // The message quotes the selector as it was given, even after `base` has been cut down.
    auto fail = [&](std::string why) -> std::optional<Selector> {
        if (error) *error = "selector " + jsonText(text) + ": " + why;
        return std::nullopt;
    };
    if (text.empty()) return fail("it is empty");
    Selector sel;
    sel.source = std::string(text);
    std::string_view base = text;

    // The suffix comes off first, and from the last unquoted "@". In Main:List/Row@left2 this
    // leaves Main:List/Row, with pick Left and index 2.
    if (size_t at = findUnquoted(base, '@', true); at != std::string_view::npos) {
        std::string_view suffix = base.substr(at + 1);
        std::string_view digits = suffix;
        sel.pick = Selector::Pick::Index;
        if (startsWith(suffix, "left")) {
            sel.pick = Selector::Pick::Left;
            digits = suffix.substr(4);
        }
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), sel.index);
        // "@left" without a number fails here, since allDigits is false for an empty string. It
        // also keeps a sign out, so the index is never negative.
        if (!allDigits(digits) || ec != std::errc() || end != digits.data() + digits.size())
            return fail("after @ comes N or leftN (quote a name that holds @)");
        base = base.substr(0, at);
    }

    // A colon right after text= or tag= belongs to the value, so text=10:30 needs no quotes. A
    // scene can still come first: Main:text=OK takes Main as the scene and goes on with text=OK.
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
    if (startsWith(base, "text=")) {
        sel.kind = Selector::Kind::Text;
        auto v = unquote(base.substr(5), &why);
        // An empty value is accepted for text=, which lets a script look for an empty text
        // element; tag= refuses one.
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
            // Names are cut at unquoted slashes and unquoted one by one, so "a/b"/c is two names,
            // the first holding a slash. On the last name slash is npos and substr takes all that
            // is left.
            size_t slash = findUnquoted(base, '/', false);
            auto name = unquote(base.substr(0, slash), &why);
            if (!name) return fail(why);
            // Also catches a leading, trailing or doubled slash, and a selector that is nothing
            // but a suffix, such as @2.
            if (name->empty()) return fail("an object name in it is empty");
            sel.path.push_back(std::move(*name));
            if (slash == std::string_view::npos) break;
            base = base.substr(slash + 1);
        }
    }
    return sel;
}

// The order is the one in which forEachObject visits the world, and an index without "left" counts
// in it. The pointers belong to the world, so take them anew after a frame instead of keeping
// them.
std::vector<engine::Object*> matchAll(const Selector& sel, const engine::World& world) {
    std::vector<engine::Object*> out;
    world.forEachObject([&](engine::Object& o, int) {
        if (matches(sel, o)) out.push_back(&o);
    });
    return out;
}

engine::Object* matchOne(const Selector& sel, const engine::World& world) {
    std::vector<engine::Object*> all = matchAll(sel, world);
    if (sel.pick == Selector::Pick::Left) {
        // The centre of each object is worked out once, before the sort, and not in every
        // comparison. Centres at x 300, 100 and 200 make @left0 the one at 100.
        std::vector<std::pair<float, engine::Object*>> byX;
        byX.reserve(all.size());
        for (auto* o : all) byX.emplace_back(engine::ui::screenRect(*o).center().x, o);
        // Stable, so objects with the same centre x, such as a column, keep their visiting order
        // and the choice stays the same from run to run.
        std::stable_sort(byX.begin(), byX.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < byX.size(); ++i) all[i] = byX[i].second;
    }
    size_t i = sel.pick == Selector::Pick::First ? 0 : static_cast<size_t>(sel.index);
    // Indexes count from 0. Too few matches give null, which pick() turns into a message with the
    // number found.
    return i < all.size() ? all[i] : nullptr;
}

// Searches below the object too, so a script can name a button and read its label. The pointer
// refers to the component's own string: use it before the next frame.
const std::string* textElementOf(const engine::Object& object) {
    if (auto* t = object.getComponentInChildren<engine::Text>(false)) return &t->text;
    return nullptr;
}

// ---- Scripts -----------------------------------------------------------------------------------

std::optional<Script> parseScript(std::string_view text, ScriptError* error) {
    Script script;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    // "<=" lets the text after the last line feed, even an empty one, go through as a line;
    // setting pos to size + 1 then ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted for blank and comment lines too, so the number in a message is the one an editor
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
        // Copied, like the rest of what the command keeps, because `p` and its views are gone
        // after this pass.
        c.source = std::string(p.rest(0));
        if (!p.command(c)) {
            if (error) *error = {lineNo, p.error};
            return std::nullopt;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

// ---- Running -----------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(AppHost& host, Trace& trace) : host_(host), trace_(trace) {}

// The first failing command ends the run; those after it are not tried. Any standard exception is
// reported against the line that was running, with the same exit code 1 as a failed command.
RunOutcome ScriptRunner::run(const Script& script) {
    for (const Command& c : script.commands) {
        try {
            execute(c);
        } catch (const Failure& f) {
            return {1, c.line, f.reason};
        } catch (const std::exception& e) {
            return {1, c.line, std::string("the runner stopped: ") + e.what()};
        }
    }
    return {};
}

void ScriptRunner::frame() {
    host_.step();
}

// Never returns null: no match throws Failure, with `forWhat` naming the command in the message.
engine::Object& ScriptRunner::pick(const Selector& sel, const char* forWhat) const {
    engine::Object* o = matchOne(sel, host_.world());
    if (!o) {
        // With no suffix, a null result already means that nothing matched. With an index the
        // matches are counted again, to tell "none" from "too few": Row@5 among three rows reports
        // only 3 active objects.
        size_t count = sel.pick == Selector::Pick::First ? 0 : matchAll(sel, host_.world()).size();
        std::string why = std::string(forWhat) + ": ";
        if (count == 0)
            why += "no active object matches " + sel.source;
        else
            why += "only " + std::to_string(count) + " active object" + (count == 1 ? "" : "s") +
                   " match " + sel.source;
        throw Failure{why};
    }
    return *o;
}

// Where a gesture touches an object: the centre of its rectangle at this moment, in screen pixels.
// An object that is partly visible but has its centre outside the screen is refused.
engine::Vec2 ScriptRunner::touchPoint(const Selector& sel, const char* forWhat) const {
    engine::Object& o = pick(sel, forWhat);
    engine::Vec2 c = engine::ui::screenRect(o).center();
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    // Written as a negated "inside" test so that a NaN coordinate, for which every comparison is
    // false, also counts as off screen. The edges themselves are allowed.
    if (!(c.x >= 0 && c.x <= w && c.y >= 0 && c.y <= h))
        throw Failure{std::string(forWhat) + ": " + sel.source +
                      " is off screen (its centre is at " + coord(c.x) + "," + coord(c.y) +
                      ", the screen is " + std::to_string(engine::Screen::width()) + "x" +
                      std::to_string(engine::Screen::height()) + ")"};
    return c;
}

// All gestures use pointer 0, so starting one while press holds it would mix two touches. Keys,
// waits and checks remain possible during a press.
void ScriptRunner::requireFingerUp(const char* what) const {
    if (fingerDown_)
        throw Failure{std::string(what) + ": the finger is still held by press (release it first)"};
}

// Tests a condition once, without running a frame. When it is false, `whyNot` gets the state found
// instead, which until and expect put in their messages.
bool ScriptRunner::holds(const Condition& c, std::string* whyNot) const {
    const engine::World& w = host_.world();
    auto no = [&](std::string why) {
        if (whyNot) *whyNot = std::move(why);
        return false;
    };
    switch (c.kind) {
        case Condition::Kind::SceneLoaded: {
            if (host_.world().scenes().getSceneByName(c.name)) return true;
            std::string loaded;
            for (int i = 0; i < host_.world().scenes().sceneCount(); ++i)
                loaded += (loaded.empty() ? "" : ", ") + host_.world().scenes().sceneAt(i)->name();
            return no("scene " + c.name +
                      " is not loaded (loaded: " + (loaded.empty() ? "none" : loaded) + ")");
        }
        case Condition::Kind::SceneActive: {
            engine::Scene* s = host_.world().scenes().activeScene();
            if (s && s->name() == c.name) return true;
            return no(s ? "the active scene is " + s->name() : std::string("no scene is active"));
        }
        case Condition::Kind::Object:
            if (matchOne(c.selector, w)) return true;
            return no("no active object matches " + c.selector.source);
        case Condition::Kind::NoObject:
            // The message names the object that was found, with its scene and full path, since the
            // selector alone may fit many places.
            if (auto* o = matchOne(c.selector, w)) {
                std::string where = o->scene() ? o->scene()->name() + ":" : std::string();
                return no(where + o->path() + " matches " + c.selector.source);
            }
            return true;
        case Condition::Kind::Event:
            if (trace_.eventSent(c.name)) return true;
            return no("no event " + c.name + " has been sent");
        case Condition::Kind::NoEvent:
            if (!trace_.eventSent(c.name)) return true;
            return no("the event " + c.name + " has been sent");
        case Condition::Kind::InputOpen:
            if (trace_.gateOpen()) return true;
            return no("the input gate is closed");
        case Condition::Kind::Text: {
            // The selector decides on one object first; another match further on that does have
            // the wanted text is not considered.
            engine::Object* o = matchOne(c.selector, w);
            if (!o) return no("no active object matches " + c.selector.source);
            const std::string* t = textElementOf(*o);
            if (!t) return no(c.selector.source + " has no text element");
            if (*t == c.text) return true;
            return no(c.selector.source + " reads " + jsonText(*t));
        }
    }
    return false;
}

void ScriptRunner::execute(const Command& c) {
    using K = Command::Kind;
    // The optional fields read below with "*" are filled by LineParser for the commands that use
    // them; a new command that reads c.target must set it there.
    engine::World& w = host_.world();
    switch (c.kind) {
        case K::Wait: {
            // A microsecond of slack, as the engine's own waits have, so 60 frames make a second.
            const double end = w.time().unscaledTime() + c.seconds - 1e-6;
            while (w.time().unscaledTime() < end) frame();
            break;
        }
        case K::Frames:
            for (int i = 0; i < c.frames; ++i) frame();
            break;
        case K::Until: {
            const double deadline = w.time().unscaledTime() + c.seconds - 1e-6;
            std::string why;
            // The condition is tested before the clock, so one that already holds costs no frame,
            // and the last frame before the deadline still counts. With timeout 0 it is tested
            // once. `why` holds the reason of the latest test.
            while (!holds(c.condition, &why)) {
                if (w.time().unscaledTime() >= deadline)
                    throw Failure{"until " + c.condition.source + ": still not true after " +
                                  num(c.seconds) + " s (" + why + ")"};
                frame();
            }
            break;
        }
        case K::Expect: {
            std::string why;
            // One test at the present frame with no waiting; until is the command for something
            // that is still to come.
            if (!holds(c.condition, &why))
                throw Failure{"expect " + c.condition.source + ": " + why};
            break;
        }
        case K::Tap: {
            requireFingerUp("tap");
            engine::Vec2 p = touchPoint(*c.target, "tap");
            // Down and up are a frame apart, so the world runs once with the finger down; a tap
            // takes two frames.
            engine::eventSystem().pointerDown(0, p);
            frame();
            engine::eventSystem().pointerUp(0, p);
            frame();
            break;
        }
        case K::Press: {
            requireFingerUp("press");
            // Kept for release, which lifts the finger at this point even if the object has moved
            // since. touchPoint may throw, so fingerDown_ is set only after it.
            finger_ = touchPoint(*c.target, "press");
            fingerDown_ = true;
            engine::eventSystem().pointerDown(0, finger_);
            frame();
            break;
        }
        case K::Release:
            if (!fingerDown_) throw Failure{"release: no finger is down (press SEL first)"};
            fingerDown_ = false;
            engine::eventSystem().pointerUp(0, finger_);
            frame();
            break;
        case K::Drag: {
            requireFingerUp("drag");
            engine::Vec2 from = touchPoint(*c.target, "drag");
            engine::eventSystem().pointerDown(0, from);
            frame();
            // The destination is read once the finger is down: that is where a person aims.
            engine::Vec2 to = touchPoint(*c.to, "drag ... to");
            // Starts at 1, as the finger is already at `from`, and ends exactly on the target:
            // with 4 frames the points lie at 1/4, 1/2, 3/4 and 1 of the way.
            for (int i = 1; i <= c.frames; ++i) {
                engine::eventSystem().pointerMove(
                    0, engine::Vec2::lerp(from, to, float(i) / float(c.frames)));
                frame();
            }
            // One more frame with the finger resting on the target before it is lifted, which a
            // swipe does not have. A drag of N frames thus takes N + 3.
            frame();
            engine::eventSystem().pointerUp(0, to);
            frame();
            break;
        }
        case K::Swipe: {
            requireFingerUp("swipe");
            engine::Vec2 from = touchPoint(*c.target, "swipe");
            engine::eventSystem().pointerDown(0, from);
            frame();
            for (int i = 1; i <= c.frames; ++i) {
                // Each point is worked out from the start, not added to the one before, so
                // rounding does not build up. Only the start is checked against the screen; the
                // finger may end outside it.
                engine::eventSystem().pointerMove(0, from + c.by * (float(i) / float(c.frames)));
                frame();
            }
            engine::eventSystem().pointerUp(0, from + c.by);
            frame();
            break;
        }
        case K::Key:
            engine::eventSystem().keyDown(c.key);
            frame();
            engine::eventSystem().keyUp(c.key);
            frame();
            break;
        case K::Link:
            // Hands the address over without running a frame, as push does below; a script needs
            // wait, frames or until after it to see what follows.
            notificationSink().linkActivated(c.argument);
            break;
        case K::Push: {
            // parseScript has already accepted this text, so the empty fallback matters only for a
            // command built in another way.
            PushMessage message{c.argument, parsePushData(c.argument).value_or(PushData{})};
            notificationSink().pushReceived(message);
            break;
        }
        case K::Screenshot:
            if (!engine::render::saveScreenshot(c.argument))
                throw Failure{"screenshot " + c.argument +
                              " could not be written (the log says why)"};
            break;
        case K::PrintTree:
            printTree(c);
            break;
        case K::PrintText: {
            engine::Object& o = pick(*c.target, "print text");
            const std::string* t = textElementOf(o);
            if (!t) throw Failure{"print text: " + c.target->source + " has no text element"};
            // Written through engine::trace like the tree lines, and as a JSON string, so a text
            // with line feeds still takes one line.
            engine::trace("text " + jsonText(*t));
            break;
        }
    }
}

void ScriptRunner::printTree(const Command& c) {
    // A std::function because the lambda has to call itself. Parents are printed before their
    // children, two blanks deeper per level.
    std::function<void(const engine::Object&, int)> walk = [&](const engine::Object& o, int depth) {
        // Returns before the children, so an inactive or destroyed object hides its whole subtree.
        if (o.destroyed() || !o.activeInHierarchy()) return;
        engine::Rect r = engine::ui::screenRect(o);
        std::string line = "tree " + std::string(size_t(depth) * 2, ' ') + jsonText(o.name()) +
                           " tag=" + jsonText(o.tag()) + " rect=" + coord(r.x) + "," + coord(r.y) +
                           "," + coord(r.w) + "," + coord(r.h);
        if (auto* t = o.getComponent<engine::Text>()) line += " text=" + jsonText(t->text);
        engine::trace(line);
        for (const auto& child : o.children()) walk(*child, depth + 1);
    };
    if (c.target) {
        // The chosen object is printed at depth 0, however deep it sits in its scene, and without
        // a scene line.
        walk(pick(*c.target, "print tree"), 0);
        return;
    }
    for (engine::Scene* s : host_.world().scenes().hierarchyOrder()) {
        if (!s->live()) continue;
        engine::trace("tree scene " + jsonText(s->name()));
        for (const auto& root : s->roots()) walk(*root, 0);
    }
}

}  // namespace app
