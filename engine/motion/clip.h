// Animation clips: authored keyframes on the objects of a small tree, played by ClipAnimation,
// StateAnimator (one clip per state) and TimelinePlayer (clip tracks).
//
// A clip holds tracks; each track drives one property of the object at `path` below the animated
// object ("" or "." is the animated object itself):
//   position (local, [x, y] or [x, y, z]), anchoredPosition ([x, y]), scale ([x, y], [x, y, z] or
//   one number), rotation (z degrees), size ([w, h], the size delta), active (1 or 0, true or
//   false), alpha (of the object's UI graphic or skeletal figure), color (the same, [r, g, b, a]
//   or "#rrggbbaa").
// A key is [time, value..., ease] where the optional ease (a name from ease.h, or "step" to hold)
// shapes the way from this key to the next; the default is Linear. Before its first key a track
// holds the first value, after its last key the last value.
// Events call a bound method (by name, with at most one argument) on the first component of the
// animated object that has it, when the clip passes their time: {"time": 0.5, "method": "Pop"}.
//
// Content gives a clip inline as an object:
//   {"name": "sweep", "duration": 1.5, "loop": false, "tracks": [{"path": "Car",
//    "property": "anchoredPosition", "keys": [[0, -600, 0], [1.5, 600, 0, "InSine"]]}],
//    "events": [{"time": 1.5, "method": "Done"}]}
// or by name as a text: content/clips/NAME.json holds the object. A clip without "duration" lasts
// until its last key or event.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/schema.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframes.h"

namespace engine {

enum class ClipProperty { Position, AnchoredPosition, Scale, Rotation, Size, Active, Alpha, Color };

using ClipKey = motion::Keyframe;

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::vector<ClipKey> keys;
    // The value at `time` (v gets up to four numbers).
    void sample(float time, float* v) const;
};

struct ClipEvent {
    float time = 0;
    std::string method;
    CallArg arg;
};

struct AnimationClip {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    // The authored duration, or the time of the last key or event.
    float length() const;
    bool empty() const { return tracks.empty() && events.empty(); }
};

// A clip bound to an object tree: its track targets resolved below `root`.
class ClipBinding {
  public:
    void bind(const AnimationClip* clip, Object* root);
    void unbind() { clip_ = nullptr; }
    bool bound() const { return clip_ != nullptr; }
    const AnimationClip* clip() const { return clip_; }
    // Sets every track's value at `time` (clamped to the clip).
    void apply(float time);
    // Calls the events with from < time <= to (from < 0 includes events at 0).
    void fireEvents(float from, float to);

  private:
    struct Target {
        Ref<Object> object;
        Ref<Component> colorOwner;
        Color* color = nullptr;
    };
    const AnimationClip* clip_ = nullptr;
    Ref<Object> root_;
    std::vector<Target> targets_;
};

// Clip files by name (content/clips/NAME.json), loaded once per world. Null when missing (logged).
const AnimationClip* loadAnimationClip(std::string_view name);

template <>
struct FieldCodec<AnimationClip> {
    static void decode(const Json& j, AnimationClip& out, LoadContext& ctx);
    static void copy(const AnimationClip& s, AnimationClip& d, const CloneMap&) { d = s; }
};

namespace motion {
// Decodes an enum given by name from a table; false (and an error) when the name is not in it.
template <class E, size_t N>
bool decodeNamed(const Json& j, E& out, LoadContext& ctx,
                 const std::pair<E, const char*> (&table)[N]) {
    if (j.is_string()) {
        for (auto& [e, n] : table)
            if (j.get<std::string>() == n) {
                out = e;
                return true;
            }
    }
    std::string names;
    for (auto& [e, n] : table) names += (names.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    decodeError(ctx, j, ("one of " + names).c_str());
    return false;
}
}  // namespace motion

}  // namespace engine
