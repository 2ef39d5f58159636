/*
 * Runs a parsed script against the app by stepping the host and feeding it pointer, key, link and
 * push input. run() passes the commands in order to execute(), which finds its objects through
 * pick() and touchPoint(), tests conditions through holds(), and lets app time pass through
 * frame(). All of these report trouble by throwing Failure, which run() turns into an outcome with
 * the command's line. Between commands the runner keeps only the state of the held finger, set by
 * press and cleared by release.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app_host.h"
#include "app/launch_options.h"
#include "app/runner.h"
#include "app/trace.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/render/screenshot.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace app {
namespace {

std::string jsonText(std::string_view s) {
    return engine::jsonQuote(s);
}

// "2.5", "30", "0.0167": short and exact enough for messages.
std::string num(double v) {
    // %g gives at most six significant digits, so even the longest double, such as -1.23457e+308,
    // fits well within 32 characters.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A screen coordinate in the tree: to a tenth, no trailing ".0", never "-0".
std::string coord(float v) {
    // For example, 12.34 becomes 123 tenths and prints as 12.3, while 11.98 becomes 120 tenths and
    // prints as 12.
    double r = std::round(double(v) * 10.0) / 10.0;
    // Rounding -0.04 gives negative zero, which compares equal to 0. Assigning 0 drops the sign
    // that printf would otherwise show.
    if (r == 0) r = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", r);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

// ---- Matching ----------------------------------------------------------------------------------

bool matches(const Selector& sel, const engine::Object& o) {
    // A selector that names a scene rejects objects that have no scene; one without a scene name
    // matches in whichever scene the object is.
    if (sel.scene && (!o.scene() || o.scene()->name() != *sel.scene)) return false;
    switch (sel.kind) {
        case Selector::Kind::Tag:
            return o.tag() == sel.value;
        case Selector::Kind::Text: {
            auto* t = o.getComponent<engine::Text>();
            return t && t->text == sel.value;
        }
        case Selector::Kind::Path: {
            const engine::Object* cur = &o;
            // Compares from the last name upwards through the parents. The path A, B matches a B
            // directly under an A, and that A may itself lie at any depth, since nothing above the
            // first name is checked. Running out of parents before names is a mismatch.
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

// The result keeps the order in which the world visits its objects. Pick::First and Pick::Index
// count in that order, so changing it changes which object a script means.
std::vector<engine::Object*> matchAll(const Selector& sel, const engine::World& world) {
    std::vector<engine::Object*> out;
    world.forEachObject([&](engine::Object& o, int) {
        if (matches(sel, o)) out.push_back(&o);
    });
    return out;
}

// Returns null when there are fewer matches than the index needs; callers turn that into their own
// message. Indexes count from 0.
engine::Object* matchOne(const Selector& sel, const engine::World& world) {
    std::vector<engine::Object*> all = matchAll(sel, world);
    if (sel.pick == Selector::Pick::Left) {
        // Each centre is computed once before sorting. Matches with centres at x 300, 100 and 200
        // are reordered to 100, 200, 300, so index 1 takes the one at 200. The stable sort leaves
        // objects with equal x in the world's order, which keeps the choice repeatable.
        std::vector<std::pair<float, engine::Object*>> byX;
        byX.reserve(all.size());
        for (auto* o : all) byX.emplace_back(engine::ui::screenRect(*o).center().x, o);
        std::stable_sort(byX.begin(), byX.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < byX.size(); ++i) all[i] = byX[i].second;
    }
    size_t i = sel.pick == Selector::Pick::First ? 0 : static_cast<size_t>(sel.index);
    return i < all.size() ? all[i] : nullptr;
}

// Returns a pointer to the component's own string, not a copy, so use it before the next frame can
// change or remove the component. Null means no text element was found, which differs from an
// empty text.
const std::string* textElementOf(const engine::Object& object) {
    if (auto* t = object.getComponentInChildren<engine::Text>(false)) return &t->text;
    return nullptr;
}

// ---- Running -----------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(AppHost& host, Trace& trace) : host_(host), trace_(trace) {}

// Stops at the first command that fails; later commands do not run. Exceptions other than Failure
// are also tied to the line being executed, so a script run ends with an outcome instead of an
// uncaught standard exception.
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

// The single place where the runner advances the app, so the waiting and moving loops can all be
// interrupted here. The signal is checked before the step, so no further frame runs once one has
// arrived; the optional shown_ callback is asked after it.
void ScriptRunner::frame() {
    if (const int sig = stopSignal()) throw Failure{"stopped by signal " + std::to_string(sig)};
    host_.step();
    if (shown_ && !shown_()) throw Failure{"the window was closed"};
}

engine::Object& ScriptRunner::pick(const Selector& sel, const char* forWhat) const {
    engine::Object* o = matchOne(sel, host_.world());
    if (!o) {
        // With Pick::First a null result already means there are no matches. With an index, the
        // matches are counted again to tell "none" from "too few": index 5 with two matches
        // reports that only 2 match.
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

engine::Vec2 ScriptRunner::touchPoint(const Selector& sel, const char* forWhat) const {
    engine::Object& o = pick(sel, forWhat);
    engine::Vec2 c = engine::ui::screenRect(o).center();
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    // The edges count as on screen. Written as a negated range test so that a NaN coordinate, for
    // which each comparison is false, is refused too.
    if (!(c.x >= 0 && c.x <= w && c.y >= 0 && c.y <= h))
        throw Failure{std::string(forWhat) + ": " + sel.source +
                      " is off screen (its centre is at " + coord(c.x) + "," + coord(c.y) +
                      ", the screen is " + std::to_string(engine::Screen::width()) + "x" +
                      std::to_string(engine::Screen::height()) + ")"};
    return c;
}

// Gestures all use pointer 0, so a second one must not start while press holds it. Waiting,
// checking, keys and printing remain allowed during a hold.
void ScriptRunner::requireFingerUp(const char* what) const {
    if (fingerDown_)
        throw Failure{std::string(what) + ": the finger is still held by press (release it first)"};
}

// Tests the condition once against the present state and runs no frames. The reason is written
// only when the result is false and whyNot is given.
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
            engine::Object* o = matchOne(c.selector, w);
            if (!o) return no("no active object matches " + c.selector.source);
            // The text is looked up with a search that includes children, so the selector may name
            // a button whose label is a child. The comparison is for the whole text, exactly.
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
    engine::World& w = host_.world();
    switch (c.kind) {
        // With 0 seconds the end already lies just behind the current time, so no frame runs.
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
            // The condition is tested before the deadline. One that already holds costs no frame,
            // one that comes true in the last frame still passes, and a timeout of 0 means a
            // single test. The failure message carries the reason from the latest test.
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
            if (!holds(c.condition, &why))
                throw Failure{"expect " + c.condition.source + ": " + why};
            break;
        }
        case K::Tap: {
            requireFingerUp("tap");
            engine::Vec2 p = touchPoint(*c.target, "tap");
            // The press and the release each get a frame of their own, so the app steps once with
            // the finger down. The release uses the same point even if the object moved in
            // between.
            engine::eventSystem().pointerDown(0, p);
            frame();
            engine::eventSystem().pointerUp(0, p);
            frame();
            break;
        }
        case K::Press: {
            requireFingerUp("press");
            // The point is found before the finger is marked as down, so a missing or off-screen
            // target leaves the state unchanged. It is kept because release lifts at this point,
            // not at the object's later position.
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
            // Counting from 1 makes the last move land on the destination: from x 100 to 300 in 4
            // frames the finger visits 150, 200, 250 and 300.
            for (int i = 1; i <= c.frames; ++i) {
                engine::eventSystem().pointerMove(
                    0, engine::Vec2::lerp(from, to, float(i) / float(c.frames)));
                frame();
            }
            // The finger rests on the destination for one frame before it lifts. Swipe has no such
            // pause and lifts straight after its last moving frame.
            frame();
            engine::eventSystem().pointerUp(0, to);
            frame();
            break;
        }
        case K::Swipe: {
            requireFingerUp("swipe");
            // Only the start must be on screen; the end is the start plus the given offset and is
            // not checked.
            engine::Vec2 from = touchPoint(*c.target, "swipe");
            engine::eventSystem().pointerDown(0, from);
            frame();
            for (int i = 1; i <= c.frames; ++i) {
                engine::eventSystem().pointerMove(0, from + c.by * (float(i) / float(c.frames)));
                frame();
            }
            engine::eventSystem().pointerUp(0, from + c.by);
            frame();
            break;
        }
        case K::Trace: {
            requireFingerUp("trace");
            const engine::Object& o = pick(*c.target, "trace");
            const engine::Rect r = engine::ui::screenRect(o);
            // X from the left edge, Y from the top edge (the screen's y runs up).
            std::vector<engine::Vec2> way;
            // In a rectangle at 100,200 sized 50 by 80, the point 0.5,0.25 becomes x 125 and y 200
            // + 80 - 20 = 260.
            for (engine::Vec2 p : c.along) way.push_back({r.x + p.x * r.w, r.y + r.h - p.y * r.h});
            // Within this case w is the screen width and hides the world reference of the same
            // name.
            const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
            if (!(way[0].x >= 0 && way[0].x <= w && way[0].y >= 0 && way[0].y <= h))
                throw Failure{"trace: the first point on " + c.target->source +
                              " is off screen (at " + coord(way[0].x) + "," + coord(way[0].y) +
                              ")"};
            // Holds the distance travelled on reaching each point. Legs of 30 and 10 give 0, 30,
            // 40, so with 4 frames the finger is at distances 10, 20, 30 and 40, reaching the
            // corner in the third.
            std::vector<float> at{0};
            for (size_t i = 1; i < way.size(); ++i)
                at.push_back(at.back() + (way[i] - way[i - 1]).length());
            // The finger moves at an even speed along the whole way: frame i is at i / N of it.
            auto pointAt = [&](float d) {
                // Takes the first leg that reaches distance d. Legs of zero length, from repeated
                // points, are skipped because they would divide by zero.
                for (size_t i = 1; i < way.size(); ++i)
                    if (at[i] >= d && at[i] > at[i - 1])
                        return engine::Vec2::lerp(way[i - 1], way[i],
                                                  (d - at[i - 1]) / (at[i] - at[i - 1]));
                // Reached when all points coincide, or when rounding puts d slightly past the
                // total length.
                return way.back();
            };
            engine::eventSystem().pointerDown(0, way[0]);
            frame();
            for (int i = 1; i <= c.frames; ++i) {
                engine::eventSystem().pointerMove(0,
                                                  pointAt(at.back() * float(i) / float(c.frames)));
                frame();
            }
            engine::eventSystem().pointerUp(0, way.back());
            frame();
            break;
        }
        case K::Key:
            engine::eventSystem().keyDown(c.key);
            frame();
            engine::eventSystem().keyUp(c.key);
            frame();
            break;
        // Link and push run no frame themselves; the app is next stepped by a later command that
        // does.
        case K::Link:
            notificationSink().linkActivated(c.argument);
            break;
        case K::Push: {
            // Data that does not parse does not fail the command: the message still carries the
            // raw text, with empty parsed data beside it.
            PushMessage message{c.argument, parsePushData(c.argument).value_or(PushData{})};
            notificationSink().pushReceived(message);
            break;
        }
        case K::Screenshot: {
            // Only into a folder that exists: a script never makes folders on the machine.
            std::string why;
            if (!engine::render::saveScreenshot(c.argument, &why,
                                                engine::render::ScreenshotFolder::MustExist))
                throw Failure{"screenshot " + c.argument + " could not be written: " + why};
            break;
        }
        case K::PrintTree:
            printTree(c);
            break;
        case K::PrintText: {
            engine::Object& o = pick(*c.target, "print text");
            const std::string* t = textElementOf(o);
            if (!t) throw Failure{"print text: " + c.target->source + " has no text element"};
            engine::trace("text " + jsonText(*t));
            break;
        }
    }
}

void ScriptRunner::printTree(const Command& c) {
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const engine::Object&, int)> walk = [&](const engine::Object& o, int depth) {
        // Leaving here drops the whole subtree, so children of an inactive or destroyed object are
        // not printed either.
        if (o.destroyed() || !o.activeInHierarchy()) return;
        engine::Rect r = engine::ui::screenRect(o);
        // Indentation goes after the "tree " prefix, two spaces per level, so each line can still
        // be found by its prefix.
        std::string line = "tree " + std::string(size_t(depth) * 2, ' ') + jsonText(o.name()) +
                           " tag=" + jsonText(o.tag()) + " rect=" + coord(r.x) + "," + coord(r.y) +
                           "," + coord(r.w) + "," + coord(r.h);
        if (auto* t = o.getComponent<engine::Text>()) line += " text=" + jsonText(t->text);
        engine::trace(line);
        for (const auto& child : o.children()) walk(*child, depth + 1);
    };
    if (c.target) {
        // The target is printed at depth 0 however deep it sits, and without a scene line. A
        // target that matches nothing fails the command.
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
