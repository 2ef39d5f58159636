/*
 * Turns a rig's JSON into RigData and shares the result through a per-world store keyed by rig
 * name. loadRig normalises the name, answers from the store when it can, and otherwise reads the
 * file and hands the parsed JSON to makeRig, which decodes and registers it. decodeRig fills the
 * plain *Text records, then resolves bones, slots and animations in that order, because each step
 * turns names into indices of what an earlier one built. Problems are reported to the LoadContext
 * and cost only the entry, key or reference concerned, so a faulty rig still yields data. The
 * RigTimeline and find functions at the end read the finished data, and the two FieldCodec
 * decoders let other content refer to rigs by name.
 */
#include "engine/motion/rig.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/motion/key_values.h"

// A rig file is read in two passes. The first reads its text through schemas, like every other
// content type: every key must be a field (a misspelt one is an error naming file and field) and
// every value of its field's type. The second resolves the names in it (parent bones, a slot's
// bone and attachment, the bones and slots animations key) and reads the keys of the timelines.
namespace engine {
namespace {

// A rig's entry that must be a JSON object (and, for bones and slots, have a "name" text).
template <class R>
struct Entry {
    R value;
    // Stays false when the entry had the wrong form. The entry keeps its place in the list even
    // so, which is why the index in later messages matches the file.
    bool ok = false;
};

// Entries given as a JSON object by name, in the object's order.
template <class R>
struct ByName {
    std::vector<std::pair<std::string, R>> items;
};

// A scale: [x, y] or one number for both.
struct Scale2 {
    // The default of 1 means that a rig without a "scale" key leaves sizes unchanged.
    Vec2 v{1, 1};
};

// A slot's setup attachment: a name, null for none, or not given (the slot's first attachment).
struct AttachmentChoice {
    bool given = false;
    std::string name;  // empty with `given`: none
};

// A timeline's keys as written; they are read once the slot they may name is known.
struct KeysText {
    // A copy of the JSON array, so it can be decoded after the slots have been resolved.
    Json keys;
    bool given = false;
};

struct BoneText {
    // Bones and slots are list elements and must carry their own name; the records with false here
    // get theirs from the key of the enclosing object.
    static constexpr bool kNamed = true;
    static constexpr const char* kExpected = "a bone {\"name\": ..., \"parent\": ...}";
    std::string name, parent;
    Vec2 position;
    float rotation = 0;
    Scale2 scale;
    static void describe(Schema<BoneText>& s) {
        s.field("name", &BoneText::name)
            .field("parent", &BoneText::parent)
            .field("position", &BoneText::position)
            .field("rotation", &BoneText::rotation)
            .field("scale", &BoneText::scale);
    }
};

struct AttachmentText {
    static constexpr bool kNamed = false;
    static constexpr const char* kExpected =
        "an attachment {\"picture\": path} or {\"shape\": ...}";
    // Shown by ByName's decoder when the container itself is not an object; kExpected is for a
    // single entry inside it.
    static constexpr const char* kByName = "an object of attachments by name";
    std::string picture, shape;
    Vec2 size, offset;
    float rotation = 0;
    Scale2 scale;
    Color color = Color::white();
    static void describe(Schema<AttachmentText>& s) {
        s.field("picture", &AttachmentText::picture)
            .field("shape", &AttachmentText::shape)
            .field("size", &AttachmentText::size)
            .field("offset", &AttachmentText::offset)
            .field("rotation", &AttachmentText::rotation)
            .field("scale", &AttachmentText::scale)
            .field("color", &AttachmentText::color);
    }
};

struct SlotText {
    static constexpr bool kNamed = true;
    static constexpr const char* kExpected = "a slot {\"name\": ..., \"bone\": ...}";
    std::string name, bone;
    Color color = Color::white();
    // Checked against `attachments` only in resolveSlots, so the two keys may come in either order
    // in the file.
    AttachmentChoice attachment;
    ByName<AttachmentText> attachments;
    static void describe(Schema<SlotText>& s) {
        s.field("name", &SlotText::name)
            .field("bone", &SlotText::bone)
            .field("color", &SlotText::color)
            .field("attachment", &SlotText::attachment)
            .field("attachments", &SlotText::attachments);
    }
};

struct BoneChannels {
    static constexpr bool kNamed = false;
    static constexpr const char* kExpected = "an object of channels";
    static constexpr const char* kByName = "an object of bones by name";
    KeysText translate, rotate, scale;
    static void describe(Schema<BoneChannels>& s) {
        s.field("translate", &BoneChannels::translate)
            .field("rotate", &BoneChannels::rotate)
            .field("scale", &BoneChannels::scale);
    }
};

struct SlotChannels {
    static constexpr bool kNamed = false;
    static constexpr const char* kExpected = "an object of channels";
    static constexpr const char* kByName = "an object of slots by name";
    KeysText color, attachment;
    static void describe(Schema<SlotChannels>& s) {
        s.field("color", &SlotChannels::color).field("attachment", &SlotChannels::attachment);
    }
};

struct AnimationText {
    static constexpr bool kNamed = false;
    static constexpr const char* kExpected =
        "an animation {\"duration\": ..., \"bones\": ..., \"slots\": ...}";
    static constexpr const char* kByName = "an object of animations by name";
    // Zero or less asks resolveAnimations to take the time of the last key.
    float duration = 0;
    ByName<BoneChannels> bones;
    ByName<SlotChannels> slots;
    static void describe(Schema<AnimationText>& s) {
        s.field("duration", &AnimationText::duration)
            .field("bones", &AnimationText::bones)
            .field("slots", &AnimationText::slots);
    }
};

struct RigText {
    std::vector<Entry<BoneText>> bones;
    std::vector<Entry<SlotText>> slots;
    ByName<AnimationText> animations;
    static void describe(Schema<RigText>& s) {
        s.field("bones", &RigText::bones)
            .field("slots", &RigText::slots)
            .field("animations", &RigText::animations);
    }
};

// Reads one entry's fields, or reports what an entry should look like; false for the latter.
template <class R>
bool decodeEntry(const Json& j, R& out, LoadContext& ctx) {
    // The order of the tests matters: operator[] on a const Json needs an object that has the key,
    // so is_object and contains must come first.
    if (!j.is_object() || (R::kNamed && !(j.contains("name") && j["name"].is_string()))) {
        decodeError(ctx, j, R::kExpected);
        return false;
    }
    detail::decodeFields(recordFields<R>(), &out, j, ctx);
    // True even if single fields were reported as wrong: the entry is kept with the defaults for
    // whatever could not be read.
    return true;
}

}  // namespace

// These specialisations stand outside the unnamed namespace because a template can only be
// specialised in a namespace that encloses it, here engine.
template <class R>
struct FieldCodec<Entry<R>> {
    static void decode(const Json& j, Entry<R>& out, LoadContext& ctx) {
        out.ok = decodeEntry(j, out.value, ctx);
    }
    static void copy(const Entry<R>& s, Entry<R>& d, const CloneMap&) { d = s; }
};

template <class R>
struct FieldCodec<ByName<R>> {
    static void decode(const Json& j, ByName<R>& out, LoadContext& ctx) {
        if (!j.is_object()) return decodeError(ctx, j, R::kByName);
        // Decoding replaces earlier contents instead of adding to them.
        out.items.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The key is on the path only while its entry is decoded, so nested errors name it;
            // each push needs its pop, or later messages would carry stale names.
            ctx.fieldPath.push_back(it.key());
            R item;
            // Unlike Entry, a malformed item is dropped here: it is identified by its key, so no
            // position has to be preserved.
            if (decodeEntry(*it, item, ctx)) out.items.emplace_back(it.key(), std::move(item));
            ctx.fieldPath.pop_back();
        }
    }
    static void copy(const ByName<R>& s, ByName<R>& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Scale2> {
    static void decode(const Json& j, Scale2& out, LoadContext& ctx) {
        // A single number scales both axes: 2 gives {2, 2}, while [1, 0.5] goes through the Vec2
        // codec.
        if (j.is_number()) {
            float v = j.get<float>();
            out.v = {v, v};
            return;
        }
        FieldCodec<Vec2>::decode(j, out.v, ctx);
    }
    static void copy(const Scale2& s, Scale2& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<AttachmentChoice> {
    static void decode(const Json& j, AttachmentChoice& out, LoadContext& ctx) {
        if (!j.is_null() && !j.is_string())
            return decodeError(ctx, j, "an attachment name or null");
        // Set for null as well, since a written null means no attachment, whereas a missing key
        // selects the first one. An empty text ends up the same as null.
        out.given = true;
        out.name = j.is_string() ? j.get<std::string>() : std::string();
    }
    static void copy(const AttachmentChoice& s, AttachmentChoice& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<KeysText> {
    static void decode(const Json& j, KeysText& out, LoadContext& ctx) {
        // On a wrong type `given` stays false, so decodeTimeline skips the channel without a
        // second message.
        if (!j.is_array()) return decodeError(ctx, j, "a list of keys");
        out.keys = j;
        out.given = true;
    }
    static void copy(const KeysText& s, KeysText& d, const CloneMap&) { d = s; }
};

namespace {

struct RigStore {
    std::map<std::string, std::shared_ptr<const RigData>, std::less<>> rigs;
};
// The store belongs to the current world, so cached rigs are not shared between worlds.
RigStore& store() {
    return world().service<RigStore>("engine.rigs");
}

// Reads a key [time, values..., ease] with `n` numbers (or one text for attachments).
bool decodeKey(const Json& k, RigChannel ch, int n, RigKey& out, const RigSlot* slot,
               LoadContext& ctx) {
    // The size test also covers the reads of k[1] below, which are made without another check.
    if (!k.is_array() || k.size() < 2 || !k[0].is_number()) {
        decodeError(ctx, k, "a key [time, values..., ease]");
        return false;
    }
    out.time = k[0].get<float>();
    size_t count = k.size();
    // With only two elements the last one is the value, as in [0, "#ffffffff"], and must not be
    // taken for an ease. Attachment keys have no ease at all, because their text is a name.
    bool lastIsEase = count > 2 && k[count - 1].is_string() && ch != RigChannel::Attachment;
    // A colour text fills one element, so a third can only be the ease; this sends it to
    // decodeKeyEase even when it is not a text.
    if (ch == RigChannel::Color && count == 3 && k[1].is_string()) lastIsEase = true;
    if (lastIsEase && !motion::decodeKeyEase(k, count, out.step, out.ease, ctx)) return false;
    if (ch == RigChannel::Attachment) {
        // Attachments are indices and cannot be blended, so the key holds until the next one.
        out.step = true;
        if (count != 2 || !(k[1].is_string() || k[1].is_null())) {
            decodeError(ctx, k, "an attachment key [time, name or null]");
            return false;
        }
        // Here -1 is a valid result meaning no attachment; the -1 from a failed lookup below is an
        // error and drops the key.
        if (k[1].is_null()) {
            out.attachment = -1;
            return true;
        }
        out.attachment = slot ? slot->findAttachment(k[1].get<std::string>()) : -1;
        if (out.attachment < 0) {
            ctx.error("slot has no attachment '" + k[1].get<std::string>() + "'");
            return false;
        }
        return true;
    }
    // A colour is either one text, split here into four floats, or four separate numbers, which
    // take the general path below.
    if (ch == RigChannel::Color && count == 2) {
        Color c;
        FieldCodec<Color>::decode(k[1], c, ctx);
        out.v[0] = c.r, out.v[1] = c.g, out.v[2] = c.b, out.v[3] = c.a;
        return true;
    }
    // `count` no longer includes the ease at this point. For a translate key [0.5, 0, 12,
    // "InOutSine"] it falls from 4 to 3, and 3 - 1 matches n = 2.
    if (static_cast<int>(count) - 1 != n) {
        decodeError(ctx, k, "a key with the channel's number of values");
        return false;
    }
    return motion::decodeKeyNumbers(k, n, out.v, ctx);
}

// Reads the keys of one channel (`path` names it in messages: "animations.Idle.bones.body.rotate").
void decodeTimeline(const KeysText& text, const std::string& path, RigChannel ch, int target, int n,
                    const RigSlot* slot, RigAnimation& anim, LoadContext& ctx) {
    // An absent channel adds no timeline, which leaves the setup value in force.
    if (!text.given) return;
    RigTimeline tl;
    tl.channel = ch;
    tl.target = target;
    for (size_t i = 0; i < text.keys.size(); ++i) {
        ctx.fieldPath = {path + "[" + std::to_string(i) + "]"};
        RigKey key;
        if (!decodeKey(text.keys[i], ch, n, key, slot, ctx)) continue;
        // Compared with the last accepted key: times 0, 0.5, 0.3, 0.6 lose only the 0.3. Equal
        // times pass, which allows a sudden jump. The search in attachmentAt and the default
        // duration both rely on this order.
        if (!tl.keys.empty() && key.time < tl.keys.back().time) {
            ctx.error("keys must be in time order");
            continue;
        }
        tl.keys.push_back(key);
    }
    // A channel whose keys were all rejected adds nothing, so a stored timeline has at least one
    // key.
    if (!tl.keys.empty()) anim.timelines.push_back(std::move(tl));
}

// Returns an attachment even after an error, so that its name can still be found by the slot and
// by attachment keys. When both are written, "picture" wins and "shape" is not looked at.
RigAttachment makeAttachment(const std::string& name, const AttachmentText& a, LoadContext& ctx) {
    RigAttachment att;
    att.name = name;
    if (!a.picture.empty()) {
        att.shape = PartShape::Picture;
        att.picturePath = a.picture;
        att.picture = loadPicture(att.picturePath);
        if (!att.picture) ctx.error("no picture '" + att.picturePath + "'");
    } else if (a.shape == "rect") {
        att.shape = PartShape::Rect;
    } else if (a.shape == "ellipse") {
        att.shape = PartShape::Ellipse;
    } else if (!a.shape.empty()) {
        ctx.error("shape is \"rect\" or \"ellipse\"");
    } else {
        ctx.error("an attachment has a \"picture\" or a \"shape\"");
    }
    att.size = a.size;
    // The picture's own size is used only if both components are unset; a size such as [0, 50] is
    // kept as written.
    if (att.size == Vec2{} && att.picture) att.size = att.picture.size();
    att.offset = a.offset;
    att.rotation = a.rotation;
    att.scale = a.scale.v;
    att.color = a.color;
    return att;
}

// Bones: parents come before their children.
void resolveBones(const RigText& text, RigData& rig, LoadContext& ctx) {
    for (size_t i = 0; i < text.bones.size(); ++i) {
        const Entry<BoneText>& entry = text.bones[i];
        if (!entry.ok) continue;
        const BoneText& b = entry.value;
        // The index is the position in the file, which can be higher than the bone's index in
        // rig.bones once a malformed entry has been skipped.
        ctx.fieldPath = {"bones[" + std::to_string(i) + "]"};
        RigBone bone;
        bone.name = b.name;
        if (!b.parent.empty()) {
            // Only bones already added can be found, so a parent's index is lower than its
            // child's. One forward pass over the bones can therefore build on finished parents,
            // and cycles cannot occur. An unknown parent leaves -1, making the bone a top-level
            // one.
            bone.parent = rig.findBone(b.parent);
            if (bone.parent < 0)
                ctx.error("parent '" + b.parent + "' is not a bone listed before this one");
        }
        bone.position = b.position;
        bone.rotation = b.rotation;
        bone.scale = b.scale.v;
        rig.bones.push_back(std::move(bone));
    }
    // Guarantees that bone 0 exists, which resolveSlots uses as its fallback.
    if (rig.bones.empty()) rig.bones.push_back({"root", -1, {}, 0, {1, 1}});
}

// Must run after resolveBones, as it stores bone indices. The order of the list is kept because it
// is the draw order.
void resolveSlots(const RigText& text, RigData& rig, LoadContext& ctx) {
    for (size_t i = 0; i < text.slots.size(); ++i) {
        const Entry<SlotText>& entry = text.slots[i];
        if (!entry.ok) continue;
        const SlotText& s = entry.value;
        const std::string path = "slots[" + std::to_string(i) + "]";
        ctx.fieldPath = {path};
        RigSlot slot;
        slot.name = s.name;
        // A slot without a bone hangs on the first one, and so does a slot whose bone is unknown,
        // after an error. The index is thus valid in either case.
        slot.bone = s.bone.empty() ? 0 : rig.findBone(s.bone);
        if (slot.bone < 0) {
            ctx.error("no bone '" + s.bone + "'");
            slot.bone = 0;
        }
        slot.color = s.color;
        for (auto& [name, a] : s.attachments.items) {
            ctx.fieldPath = {path + ".attachments." + name};
            slot.attachments.push_back(makeAttachment(name, a, ctx));
        }
        ctx.fieldPath = {path};
        // Three outcomes: no key takes attachment 0 if the slot has any; null keeps the default
        // -1; a name is looked up and gives -1 with an error if it is unknown.
        if (!s.attachment.given) {
            if (!slot.attachments.empty()) slot.attachment = 0;
        } else if (!s.attachment.name.empty()) {
            slot.attachment = slot.findAttachment(s.attachment.name);
            if (slot.attachment < 0)
                ctx.error("no attachment '" + s.attachment.name + "' in this slot");
        }
        rig.slots.push_back(std::move(slot));
    }
}

// Needs the bones and slots finished, since timelines store their indices and attachment keys are
// looked up in the slot's own list.
void resolveAnimations(const RigText& text, RigData& rig, LoadContext& ctx) {
    for (auto& [animName, a] : text.animations.items) {
        const std::string base = "animations." + animName;
        RigAnimation anim;
        anim.name = animName;
        anim.duration = a.duration;
        for (auto& [boneName, ch] : a.bones.items) {
            const std::string path = base + ".bones." + boneName;
            ctx.fieldPath = {path};
            int bone = rig.findBone(boneName);
            if (bone < 0) {
                ctx.error("no bone '" + boneName + "'");
                // Leaves out this bone's channels only; the animation's other bones and slots are
                // still read.
                continue;
            }
            // The number after the target is how many values a key carries: two for translate and
            // scale, one for rotate, four for colour. Attachment passes 0, which decodeKey never
            // reaches.
            decodeTimeline(ch.translate, path + ".translate", RigChannel::Translate, bone, 2,
                           nullptr, anim, ctx);
            decodeTimeline(ch.rotate, path + ".rotate", RigChannel::Rotate, bone, 1, nullptr, anim,
                           ctx);
            decodeTimeline(ch.scale, path + ".scale", RigChannel::Scale, bone, 2, nullptr, anim,
                           ctx);
        }
        for (auto& [slotName, ch] : a.slots.items) {
            const std::string path = base + ".slots." + slotName;
            ctx.fieldPath = {path};
            int slot = rig.findSlot(slotName);
            if (slot < 0) {
                ctx.error("no slot '" + slotName + "'");
                continue;
            }
            // A pointer into rig.slots, valid because no slot is added while animations are
            // resolved.
            const RigSlot* sd = &rig.slots[static_cast<size_t>(slot)];
            decodeTimeline(ch.color, path + ".color", RigChannel::Color, slot, 4, sd, anim, ctx);
            decodeTimeline(ch.attachment, path + ".attachment", RigChannel::Attachment, slot, 0, sd,
                           anim, ctx);
        }
        // Keys are in time order, so each timeline's last key is its latest. Timelines ending at
        // 0.5 and 1 give a duration of 1; without timelines the value stays as written.
        if (anim.duration <= 0)
            for (auto& tl : anim.timelines)
                if (!tl.keys.empty()) anim.duration = std::max(anim.duration, tl.keys.back().time);
        rig.animations.push_back(std::move(anim));
    }
}

// Never returns null. A description that is not an object gives a rig with just its name, without
// even the default root bone.
std::shared_ptr<RigData> decodeRig(const Json& j, const std::string& name, LoadContext& ctx) {
    auto rig = std::make_shared<RigData>();
    rig->name = name;
    if (!j.is_object()) {
        ctx.error("a rig is a JSON object with \"bones\", \"slots\" and \"animations\"");
        return rig;
    }
    RigText text;
    // The first pass extends this path as it descends, while the resolve functions replace it
    // outright, so it has to start empty and is cleared again at the end.
    ctx.fieldPath.clear();
    detail::decodeFields(recordFields<RigText>(), &text, j, ctx, {"note"});
    resolveBones(text, *rig, ctx);
    resolveSlots(text, *rig, ctx);
    resolveAnimations(text, *rig, ctx);
    ctx.fieldPath.clear();
    return rig;
}

}  // namespace

// Gives the index of the first attachment with this name, or -1. With duplicate names the later
// ones cannot be reached by name.
int RigSlot::findAttachment(std::string_view n) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == n) return static_cast<int>(i);
    return -1;
}

void RigTimeline::sample(float time, float* v, int n) const {
    motion::sampleKeyframes(keys, time, v, n);
}

// The last key at or before `time` decides, and a time before the first key takes that first key.
// With "body" at 0, "blink" at 0.4 and "body" at 0.5, time 0.45 gives "blink". Of keys with equal
// times the later one wins.
int RigTimeline::attachmentAt(float time) const {
    int a = keys.empty() ? -1 : keys.front().attachment;
    for (auto& k : keys) {
        if (k.time > time) break;
        a = k.attachment;
    }
    return a;
}

// First match or -1. During resolveBones this sees only the bones added so far, which is what
// enforces the parent-first order.
int RigData::findBone(std::string_view n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

int RigData::findSlot(std::string_view n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}

// The pointer refers into `animations` and lasts only as long as this RigData, so a caller should
// hold a Rig while using it.
const RigAnimation* RigData::findAnimation(std::string_view n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

const std::string& Rig::name() const {
    // Lets an empty Rig return a reference that outlives the call.
    static const std::string none;
    return data_ ? data_->name : none;
}

float Rig::duration(std::string_view n) const {
    const RigAnimation* a = animation(n);
    return a ? a->duration : 0.0f;
}

Rig makeRig(const Json& description, const std::string& name, const std::string& source) {
    assets::FileContext ctx(source);
    auto data = decodeRig(description, name, ctx);
    Rig rig(data);
    // Replaces any rig already stored under this name. Handles given out earlier keep the old data
    // alive and compare unequal to the new one. loadRig searches by normalised path, so `name` has
    // to be in that form to be found.
    store().rigs[name] = data;
    return rig;
}

// Failures are not stored, so a later call tries the file again and logs again. A rig with content
// errors does count as loaded and is stored.
Rig loadRig(std::string_view name) {
    std::string why;
    std::string clean = normaliseAssetPath(name, &why);
    if (clean.empty()) {
        logLine("rig name '" + std::string(name) + "' refused: " + why);
        return {};
    }
    auto& rigs = store().rigs;
    // The normalised name is the key, so different spellings of one path share a rig; a rig
    // registered through makeRig is found here without a file being read.
    if (auto it = rigs.find(clean); it != rigs.end()) return Rig(it->second);
    std::string file = contentPath("rigs/" + clean + ".json");
    Json j;
    std::string parseError;
    switch (assets::readJsonFile(file, j, &parseError)) {
        case assets::JsonFile::Missing:
            logLine("rig " + clean + ": " + file + " cannot be read");
            return {};
        case assets::JsonFile::Invalid:
            assets::countContentError();
            logLine(file + ": not valid JSON: " + parseError);
            return {};
        case assets::JsonFile::Ok:
            break;
    }
    // Passing the file path as the source makes decoding errors name that file.
    return makeRig(j, clean, file);
}

void FieldCodec<Rig>::decode(const Json& j, Rig& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    // A value of the wrong type leaves `out` as it was, whereas an unknown name sets it to an
    // empty rig.
    if (!j.is_string()) return decodeError(ctx, j, "a rig name");
    out = loadRig(j.get<std::string>());
    if (!out) ctx.error("no rig '" + j.get<std::string>() + "'");
}

void FieldCodec<AnimationRef>::decode(const Json& j, AnimationRef& out, LoadContext& ctx) {
    std::string rig, anim;
    if (j.is_null()) {
        out = {};
        return;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Splits at the last colon, so "a:b:Idle" means rig "a:b" and animation "Idle".
        size_t colon = s.rfind(':');
        if (colon == std::string::npos) return decodeError(ctx, j, "\"RIG:ANIMATION\"");
        rig = s.substr(0, colon);
        anim = s.substr(colon + 1);
    } else if (j.is_object() && j.contains("rig") && j["rig"].is_string() &&
               j.contains("animation") && j["animation"].is_string()) {
        rig = j["rig"].get<std::string>();
        anim = j["animation"].get<std::string>();
    } else {
        return decodeError(ctx, j, "\"RIG:ANIMATION\" or {\"rig\": ..., \"animation\": ...}");
    }
    // Both parts are stored before they are checked. After either error below the reference keeps
    // the name, and its duration is 0.
    out.rig = loadRig(rig);
    out.name = anim;
    if (!out.rig) return ctx.error("no rig '" + rig + "'");
    if (!out.rig.animation(anim)) ctx.error("rig '" + rig + "' has no animation '" + anim + "'");
}

}  // namespace engine
