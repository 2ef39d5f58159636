// Rigs: the data of a skeletal figure, read from content/rigs/NAME.json and shared by every figure
// that shows it (loaded once per world).
//
// A rig has bones (a tree of transforms), slots (the drawn parts, in draw order: first drawn
// first), each slot hanging on a bone with a colour and a current attachment chosen from its own
// attachments (a picture or a plain shape, with an offset, rotation, scale and size), and named
// animations with durations whose timelines key bones and slots:
//
//   {"bones": [{"name": "root"},
//              {"name": "body", "parent": "root", "position": [0, 40], "rotation": 0,
//               "scale": [1, 1]}],
//    "slots": [{"name": "body", "bone": "body", "color": "#ffffff", "attachment": "body",
//               "attachments": {
//                 "body": {"picture": "items/apple", "size": [120, 120]},
//                 "blink": {"shape": "ellipse", "size": [20, 8], "color": "#000000"}}}],
//    "animations": {"Idle": {"duration": 1,
//      "bones": {"body": {"translate": [[0, 0, 0], [0.5, 0, 12, "InOutSine"], [1, 0, 0]],
//                         "rotate": [[0, 0], [1, 360]],
//                         "scale": [[0, 1, 1], [0.5, 1.1, 0.9], [1, 1, 1]]}},
//      "slots": {"body": {"color": [[0, "#ffffffff"], [1, "#ffffff80"]],
//                         "attachment": [[0, "body"], [0.4, "blink"], [0.5, "body"]]}}}}}
//
// Bone transforms work like objects' (translate, then rotate in degrees, then scale), each relative
// to its parent bone; a bone without a parent is relative to the figure's object. Keys are
// [time, values..., ease]: the ease (ease.h, or "step") shapes the way to the next key. Translate
// keys are added to the bone's setup position, rotate keys to its setup rotation, scale keys
// multiply its setup scale; colour and attachment keys set the slot's colour and attachment
// (null: none). An animation without "duration" lasts until its last key.
// A shape attachment is "rect" or "ellipse"; a picture attachment without a size takes the
// picture's pixel size. Errors are content errors with the file and field; the rest still loads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/math.h"
#include "engine/core/schema.h"
#include "engine/motion/ease.h"
#include "engine/motion/keyframes.h"

namespace engine {

struct RigBone {
    std::string name;
    int parent = -1;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

enum class PartShape { Picture, Rect, Ellipse };

struct RigAttachment {
    std::string name;
    PartShape shape = PartShape::Picture;
    Picture picture;
    std::string picturePath;
    Vec2 size;
    Vec2 offset;
    float rotation = 0;
    Vec2 scale{1, 1};
    Color color = Color::white();
};

struct RigSlot {
    std::string name;
    int bone = 0;
    Color color = Color::white();
    int attachment = -1;  // index into attachments, -1 for none
    std::vector<RigAttachment> attachments;
    int findAttachment(std::string_view name) const;
};

enum class RigChannel { Translate, Rotate, Scale, Color, Attachment };

// A key of a timeline; attachment keys name an attachment of their slot (-1: none).
struct RigKey : motion::Keyframe {
    int attachment = -1;
};

struct RigTimeline {
    RigChannel channel = RigChannel::Translate;
    int target = 0;  // bone index, or slot index for colour and attachment
    std::vector<RigKey> keys;
    void sample(float time, float* v, int n) const;
    int attachmentAt(float time) const;
};

struct RigAnimation {
    std::string name;
    float duration = 0;
    std::vector<RigTimeline> timelines;
};

struct RigData {
    std::string name;
    std::vector<RigBone> bones;
    std::vector<RigSlot> slots;
    std::vector<RigAnimation> animations;

    int findBone(std::string_view n) const;
    int findSlot(std::string_view n) const;
    const RigAnimation* findAnimation(std::string_view n) const;
};

// A shared, read-only rig. Empty when no rig is set.
class Rig {
  public:
    Rig() = default;
    explicit Rig(std::shared_ptr<const RigData> d) : data_(std::move(d)) {}
    explicit operator bool() const { return data_ != nullptr; }
    const RigData* data() const { return data_.get(); }
    const std::string& name() const;
    const RigAnimation* animation(std::string_view n) const {
        return data_ ? data_->findAnimation(n) : nullptr;
    }
    // The animation's duration in seconds; 0 when the rig has no such animation.
    float duration(std::string_view animationName) const;
    bool operator==(const Rig& o) const { return data_ == o.data_; }

  private:
    std::shared_ptr<const RigData> data_;
};

// The rig content/rigs/NAME.json (cached per world). Empty (and logged) when missing or not JSON.
Rig loadRig(std::string_view name);
// A rig built from a description (tests, generated content); errors go to the engine log with
// `source` as the file name. Registered under `name` so that loadRig and content find it.
Rig makeRig(const Json& description, const std::string& name, const std::string& source = "rig");

template <>
struct FieldCodec<Rig> {
    static void decode(const Json& j, Rig& out, LoadContext& ctx);
    static void copy(const Rig& s, Rig& d, const CloneMap&) { d = s; }
};

// An animation of a rig, named in content as "RIG:ANIMATION" or {"rig": "RIG", "animation": "A"}.
// It yields the animation's name (to set on a figure) and its duration (to time things by).
struct AnimationRef {
    Rig rig;
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    float duration() const { return rig.duration(name); }
};

template <>
struct FieldCodec<AnimationRef> {
    static void decode(const Json& j, AnimationRef& out, LoadContext& ctx);
    static void copy(const AnimationRef& s, AnimationRef& d, const CloneMap&) { d = s; }
};

}  // namespace engine
