// The automation script parser: script text to commands, and selectors (the language is described
// in script.h). Parsing runs nothing; a script that does not parse is refused as a whole.
// Meets: the runner (script_runner.h), which runs what this makes; the fuzz harness.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/input.h"

namespace app {

struct Selector {
    enum class Kind { Path, Text, Tag };
    enum class Pick { First, Index, Left };

    std::string source;  // as written, for messages
    std::optional<std::string> scene;
    Kind kind = Kind::Path;
    std::vector<std::string> path;  // Kind::Path: names, outermost first
    std::string value;              // Kind::Text and Kind::Tag
    Pick pick = Pick::First;
    int index = 0;  // Pick::Index and Pick::Left
};

// A selector as written in a script; nothing and `error` on a malformed one.
std::optional<Selector> parseSelector(std::string_view text, std::string* error = nullptr);

struct Condition {
    enum class Kind { SceneLoaded, SceneActive, Object, NoObject, Event, NoEvent, InputOpen, Text };
    Kind kind = Kind::InputOpen;
    std::string source;  // as written
    std::string name;    // scene or event name
    Selector selector;   // Object, NoObject, Text
    std::string text;    // Text
};

struct Command {
    enum class Kind {
        Wait,
        Frames,
        Until,
        Expect,
        Tap,
        Press,
        Release,
        Drag,
        Swipe,
        Trace,
        Key,
        Link,
        Push,
        Screenshot,
        PrintTree,
        PrintText
    };
    Kind kind = Kind::Wait;
    int line = 0;        // 1-based line in the script
    std::string source;  // the line as written, without its comment
    double seconds = 0;  // Wait; Until: the timeout
    int frames = 0;      // Frames; Drag and Swipe: the moving frames
    Condition condition;
    std::optional<Selector> target;   // Tap, Press, Drag, Swipe, PrintTree (optional), PrintText
    std::optional<Selector> to;       // Drag
    engine::Vec2 by;                  // Swipe
    std::vector<engine::Vec2> along;  // Trace: points in 0..1 of the target's rectangle
    engine::Key key = engine::Key::None;
    std::string argument;  // Link: URL; Push: JSON; Screenshot: file
};

struct Script {
    std::vector<Command> commands;
};

struct ScriptError {
    int line = 0;  // 0: not about one line
    std::string message;
};

// A whole script; nothing and `error` at the first bad line.
std::optional<Script> parseScript(std::string_view text, ScriptError* error = nullptr);

// The defaults of the contract.
inline constexpr double kDefaultUntilTimeout = 30;
inline constexpr int kDefaultMoveFrames = 20;
inline constexpr int kDefaultTraceFrames = 40;

// The largest values a script may give. A run covers minutes of app time; a value beyond these is
// a mistake (`wait 1e300` would run until killed), so it is a parse error naming the bound.
inline constexpr double kMaxScriptSeconds = 3600;  // wait S, until ... timeout S: an hour
inline constexpr int kMaxScriptFrames =
    216000;  // frames N, drag and swipe [frames N]: an hour at 60 fps

}  // namespace app
