#include "engine/motion/rig.h"

#include <algorithm>
#include <map>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/motion/key_values.h"

namespace engine {
namespace {

struct RigStore {
    std::map<std::string, std::shared_ptr<const RigData>, std::less<>> rigs;
};
RigStore& store() {
    return world().service<RigStore>("engine.rigs");
}

// Reads a key [time, values..., ease] with `n` numbers (or one text for attachments).
bool decodeKey(const Json& k, RigChannel ch, int n, RigKey& out, const RigSlot* slot,
               LoadContext& ctx) {
    if (!k.is_array() || k.size() < 2 || !k[0].is_number()) {
        decodeError(ctx, k, "a key [time, values..., ease]");
        return false;
    }
    out.time = k[0].get<float>();
    size_t count = k.size();
    bool lastIsEase = count > 2 && k[count - 1].is_string() && ch != RigChannel::Attachment;
    if (ch == RigChannel::Color && count == 3 && k[1].is_string()) lastIsEase = true;
    if (lastIsEase && !motion::decodeKeyEase(k, count, out.step, out.ease, ctx)) return false;
    if (ch == RigChannel::Attachment) {
        out.step = true;
        if (count != 2 || !(k[1].is_string() || k[1].is_null())) {
            decodeError(ctx, k, "an attachment key [time, name or null]");
            return false;
        }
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
    if (ch == RigChannel::Color && count == 2) {
        Color c;
        FieldCodec<Color>::decode(k[1], c, ctx);
        out.v[0] = c.r, out.v[1] = c.g, out.v[2] = c.b, out.v[3] = c.a;
        return true;
    }
    if (static_cast<int>(count) - 1 != n) {
        decodeError(ctx, k, "a key with the channel's number of values");
        return false;
    }
    return motion::decodeKeyNumbers(k, n, out.v, ctx);
}

void decodeTimeline(const Json& keys, RigChannel ch, int target, int n, const RigSlot* slot,
                    RigAnimation& anim, LoadContext& ctx) {
    if (!keys.is_array()) return decodeError(ctx, keys, "a list of keys");
    RigTimeline tl;
    tl.channel = ch;
    tl.target = target;
    for (const Json& k : keys) {
        RigKey key;
        if (!decodeKey(k, ch, n, key, slot, ctx)) continue;
        if (!tl.keys.empty() && key.time < tl.keys.back().time) {
            ctx.error("keys must be in time order");
            continue;
        }
        tl.keys.push_back(key);
    }
    if (!tl.keys.empty()) anim.timelines.push_back(std::move(tl));
}

void checkKeys(const Json& j, std::initializer_list<const char*> allowed, LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) ctx.error("unknown key '" + it.key() + "'");
    }
}

template <class T>
void field(const Json& j, const char* key, T& out, LoadContext& ctx) {
    if (!j.contains(key)) return;
    ctx.fieldPath.push_back(key);
    FieldCodec<T>::decode(j[key], out, ctx);
    ctx.fieldPath.pop_back();
}

void decodeVec2OrNumber(const Json& j, const char* key, Vec2& out, LoadContext& ctx) {
    if (j.contains(key) && j[key].is_number()) {
        float v = j[key].get<float>();
        out = {v, v};
        return;
    }
    field(j, key, out, ctx);
}

std::shared_ptr<RigData> decodeRig(const Json& j, const std::string& name, LoadContext& ctx) {
    auto rig = std::make_shared<RigData>();
    rig->name = name;
    if (!j.is_object()) {
        ctx.error("a rig is a JSON object with \"bones\", \"slots\" and \"animations\"");
        return rig;
    }
    checkKeys(j, {"bones", "slots", "animations", "note"}, ctx);
    // Bones: parents come before their children.
    if (j.contains("bones")) {
        ctx.fieldPath = {"bones"};
        const Json& bones = j["bones"];
        if (!bones.is_array())
            decodeError(ctx, bones, "a list of bones");
        else
            for (size_t i = 0; i < bones.size(); ++i) {
                const Json& b = bones[i];
                ctx.fieldPath = {"bones[" + std::to_string(i) + "]"};
                if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
                    decodeError(ctx, b, "a bone {\"name\": ..., \"parent\": ...}");
                    continue;
                }
                checkKeys(b, {"name", "parent", "position", "rotation", "scale"}, ctx);
                RigBone bone;
                bone.name = b["name"].get<std::string>();
                if (b.contains("parent") && !b["parent"].is_null()) {
                    std::string p = b["parent"].is_string() ? b["parent"].get<std::string>() : "";
                    bone.parent = rig->findBone(p);
                    if (bone.parent < 0)
                        ctx.error("parent '" + p + "' is not a bone listed before this one");
                }
                field(b, "position", bone.position, ctx);
                field(b, "rotation", bone.rotation, ctx);
                decodeVec2OrNumber(b, "scale", bone.scale, ctx);
                rig->bones.push_back(std::move(bone));
            }
    }
    if (rig->bones.empty()) rig->bones.push_back({"root", -1, {}, 0, {1, 1}});
    if (j.contains("slots")) {
        const Json& slots = j["slots"];
        ctx.fieldPath = {"slots"};
        if (!slots.is_array())
            decodeError(ctx, slots, "a list of slots");
        else
            for (size_t i = 0; i < slots.size(); ++i) {
                const Json& s = slots[i];
                ctx.fieldPath = {"slots[" + std::to_string(i) + "]"};
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                    decodeError(ctx, s, "a slot {\"name\": ..., \"bone\": ...}");
                    continue;
                }
                checkKeys(s, {"name", "bone", "color", "attachment", "attachments"}, ctx);
                RigSlot slot;
                slot.name = s["name"].get<std::string>();
                std::string bone =
                    s.contains("bone") && s["bone"].is_string() ? s["bone"].get<std::string>() : "";
                slot.bone = bone.empty() ? 0 : rig->findBone(bone);
                if (slot.bone < 0) {
                    ctx.error("no bone '" + bone + "'");
                    slot.bone = 0;
                }
                field(s, "color", slot.color, ctx);
                if (s.contains("attachments")) {
                    const Json& atts = s["attachments"];
                    if (!atts.is_object())
                        decodeError(ctx, atts, "an object of attachments by name");
                    else
                        for (auto it = atts.begin(); it != atts.end(); ++it) {
                            ctx.fieldPath = {"slots[" + std::to_string(i) + "].attachments." +
                                             it.key()};
                            const Json& a = *it;
                            RigAttachment att;
                            att.name = it.key();
                            if (!a.is_object()) {
                                decodeError(
                                    ctx, a,
                                    "an attachment {\"picture\": path} or {\"shape\": ...}");
                                continue;
                            }
                            checkKeys(a,
                                      {"picture", "shape", "size", "offset", "rotation", "scale",
                                       "color"},
                                      ctx);
                            if (a.contains("picture")) {
                                att.shape = PartShape::Picture;
                                if (!a["picture"].is_string())
                                    decodeError(ctx, a["picture"], "a picture path");
                                else {
                                    att.picturePath = a["picture"].get<std::string>();
                                    att.picture = loadPicture(att.picturePath);
                                    if (!att.picture)
                                        ctx.error("no picture '" + att.picturePath + "'");
                                }
                            } else if (a.contains("shape")) {
                                std::string sh =
                                    a["shape"].is_string() ? a["shape"].get<std::string>() : "";
                                if (sh == "rect")
                                    att.shape = PartShape::Rect;
                                else if (sh == "ellipse")
                                    att.shape = PartShape::Ellipse;
                                else
                                    ctx.error("shape is \"rect\" or \"ellipse\"");
                            } else {
                                ctx.error("an attachment has a \"picture\" or a \"shape\"");
                            }
                            field(a, "size", att.size, ctx);
                            if (att.size == Vec2{} && att.picture) att.size = att.picture.size();
                            field(a, "offset", att.offset, ctx);
                            field(a, "rotation", att.rotation, ctx);
                            decodeVec2OrNumber(a, "scale", att.scale, ctx);
                            field(a, "color", att.color, ctx);
                            slot.attachments.push_back(std::move(att));
                        }
                    ctx.fieldPath = {"slots[" + std::to_string(i) + "]"};
                }
                if (s.contains("attachment") && !s["attachment"].is_null()) {
                    std::string a =
                        s["attachment"].is_string() ? s["attachment"].get<std::string>() : "";
                    slot.attachment = slot.findAttachment(a);
                    if (slot.attachment < 0) ctx.error("no attachment '" + a + "' in this slot");
                } else if (!s.contains("attachment") && !slot.attachments.empty()) {
                    slot.attachment = 0;
                }
                rig->slots.push_back(std::move(slot));
            }
    }
    if (j.contains("animations")) {
        const Json& anims = j["animations"];
        ctx.fieldPath = {"animations"};
        if (!anims.is_object())
            decodeError(ctx, anims, "an object of animations by name");
        else
            for (auto it = anims.begin(); it != anims.end(); ++it) {
                std::string base = "animations." + it.key();
                ctx.fieldPath = {base};
                const Json& a = *it;
                RigAnimation anim;
                anim.name = it.key();
                if (!a.is_object()) {
                    decodeError(ctx, a,
                                "an animation {\"duration\": ..., \"bones\": ..., \"slots\": ...}");
                    continue;
                }
                checkKeys(a, {"duration", "bones", "slots"}, ctx);
                field(a, "duration", anim.duration, ctx);
                if (a.contains("bones") && a["bones"].is_object())
                    for (auto b = a["bones"].begin(); b != a["bones"].end(); ++b) {
                        ctx.fieldPath = {base + ".bones." + b.key()};
                        int bone = rig->findBone(b.key());
                        if (bone < 0) {
                            ctx.error("no bone '" + b.key() + "'");
                            continue;
                        }
                        if (!b->is_object()) {
                            decodeError(ctx, *b, "an object of channels");
                            continue;
                        }
                        checkKeys(*b, {"translate", "rotate", "scale"}, ctx);
                        if (b->contains("translate"))
                            decodeTimeline((*b)["translate"], RigChannel::Translate, bone, 2,
                                           nullptr, anim, ctx);
                        if (b->contains("rotate"))
                            decodeTimeline((*b)["rotate"], RigChannel::Rotate, bone, 1, nullptr,
                                           anim, ctx);
                        if (b->contains("scale"))
                            decodeTimeline((*b)["scale"], RigChannel::Scale, bone, 2, nullptr, anim,
                                           ctx);
                    }
                if (a.contains("slots") && a["slots"].is_object())
                    for (auto s = a["slots"].begin(); s != a["slots"].end(); ++s) {
                        ctx.fieldPath = {base + ".slots." + s.key()};
                        int slot = rig->findSlot(s.key());
                        if (slot < 0) {
                            ctx.error("no slot '" + s.key() + "'");
                            continue;
                        }
                        if (!s->is_object()) {
                            decodeError(ctx, *s, "an object of channels");
                            continue;
                        }
                        checkKeys(*s, {"color", "attachment"}, ctx);
                        const RigSlot* sd = &rig->slots[static_cast<size_t>(slot)];
                        if (s->contains("color"))
                            decodeTimeline((*s)["color"], RigChannel::Color, slot, 4, sd, anim,
                                           ctx);
                        if (s->contains("attachment"))
                            decodeTimeline((*s)["attachment"], RigChannel::Attachment, slot, 0, sd,
                                           anim, ctx);
                    }
                if (anim.duration <= 0)
                    for (auto& tl : anim.timelines)
                        if (!tl.keys.empty())
                            anim.duration = std::max(anim.duration, tl.keys.back().time);
                rig->animations.push_back(std::move(anim));
            }
    }
    ctx.fieldPath.clear();
    return rig;
}

}  // namespace

int RigSlot::findAttachment(std::string_view n) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == n) return static_cast<int>(i);
    return -1;
}

void RigTimeline::sample(float time, float* v, int n) const {
    motion::sampleKeyframes(keys, time, v, n);
}

int RigTimeline::attachmentAt(float time) const {
    int a = keys.empty() ? -1 : keys.front().attachment;
    for (auto& k : keys) {
        if (k.time > time) break;
        a = k.attachment;
    }
    return a;
}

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

const RigAnimation* RigData::findAnimation(std::string_view n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

const std::string& Rig::name() const {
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
    store().rigs[name] = data;
    return rig;
}

Rig loadRig(std::string_view name) {
    std::string why;
    std::string clean = normaliseAssetPath(name, &why);
    if (clean.empty()) {
        logLine("rig name '" + std::string(name) + "' refused: " + why);
        return {};
    }
    auto& rigs = store().rigs;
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
    return makeRig(j, clean, file);
}

void FieldCodec<Rig>::decode(const Json& j, Rig& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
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
    out.rig = loadRig(rig);
    out.name = anim;
    if (!out.rig) return ctx.error("no rig '" + rig + "'");
    if (!out.rig.animation(anim)) ctx.error("rig '" + rig + "' has no animation '" + anim + "'");
}

}  // namespace engine
