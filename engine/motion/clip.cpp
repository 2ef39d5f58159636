/*
 * Turns JSON into animation clips, resolves a clip's tracks to live objects, and writes sampled
 * values and event calls to them. A clip comes either inline or by name through a per-world store,
 * and both ways end in the same object decoder. Decoding leaves keys and events in time order,
 * which the length calculation and the event loop rely on. A binding must be given its clip and
 * root before it can do anything; it then keeps one target per track at the same index. It holds
 * the clip by plain pointer, so the clip has to outlive the binding.
 */
#include "engine/motion/clip.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/motion/key_values.h"
#include "engine/motion/skeleton_figure.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

// The names content uses for each property. A new property needs an entry here, a count in
// valueCount and a case in ClipBinding::apply.
constexpr std::pair<ClipProperty, const char*> kProperties[] = {
    {ClipProperty::Position, "position"}, {ClipProperty::AnchoredPosition, "anchoredPosition"},
    {ClipProperty::Scale, "scale"},       {ClipProperty::Rotation, "rotation"},
    {ClipProperty::Size, "size"},         {ClipProperty::Active, "active"},
    {ClipProperty::Alpha, "alpha"},       {ClipProperty::Color, "color"},
};

// Number of floats a property takes in a key and in sampling. The largest count, 4 for a colour,
// is also the size of the buffer in ClipBinding::apply, so a wider property needs both changed.
int valueCount(ClipProperty p) {
    switch (p) {
        case ClipProperty::Rotation:
        case ClipProperty::Active:
        case ClipProperty::Alpha:
            return 1;
        case ClipProperty::AnchoredPosition:
        case ClipProperty::Size:
            return 2;
        case ClipProperty::Position:
        case ClipProperty::Scale:
            return 3;
        case ClipProperty::Color:
            return 4;
    }
    return 1;
}

// One key: [time, values..., ease?]. Values may be fewer for position/scale (z defaults), a colour
// may be a "#rrggbb(aa)" text, an active flag may be true/false.
bool decodeKey(const Json& k, ClipProperty p, ClipKey& out, LoadContext& ctx) {
    // The shortest key is a time and one value. The size test also keeps the later k[1] and k[n -
    // 1] reads within the array.
    if (!k.is_array() || k.size() < 2 || !k[0].is_number()) {
        decodeError(ctx, k, "a key [time, value..., ease]");
        return false;
    }
    out.time = k[0].get<float>();
    size_t n = k.size();
    // A text at the end is normally the ease. The exception is a colour key of two elements, such
    // as [0, "#ff0000"], where the text is the colour itself and must not be looked up as an ease
    // name.
    if (k[n - 1].is_string() && !(p == ClipProperty::Color && n == 2) &&
        !motion::decodeKeyEase(k, n, out.step, out.ease, ctx))
        return false;
    int want = valueCount(p);
    int got = static_cast<int>(n) - 1;
    if (p == ClipProperty::Scale) {
        // Scale starts at 1 on all axes, so a key with only x and y keeps z at 1 instead of
        // flattening the object. A single number is uniform: [0, 2] gives 2, 2, 2.
        out.v[0] = out.v[1] = out.v[2] = 1;
        if (got == 1 && k[1].is_number()) {
            out.v[0] = out.v[1] = out.v[2] = k[1].get<float>();
            return true;
        }
    }
    if (p == ClipProperty::Color) {
        // A single value is left to the colour codec, which reads the text form. Any error it
        // reports lands in ctx, while the key itself still counts as decoded here.
        if (got == 1) {
            Color c;
            FieldCodec<Color>::decode(k[1], c, ctx);
            out.v[0] = c.r, out.v[1] = c.g, out.v[2] = c.b, out.v[3] = c.a;
            return true;
        }
        // Alpha is opaque unless given: [0, 1, 0, 0] has three values and becomes 1, 0, 0, 1.
        out.v[3] = 1;
        if (got == 3) want = 3;
    }
    if (p == ClipProperty::Active && got == 1 && k[1].is_boolean()) {
        out.v[0] = k[1].get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    // Two values are enough for these properties, so the expected count drops from 3 to 2 before
    // the check below. Other properties need their exact count.
    if ((p == ClipProperty::Position || p == ClipProperty::Scale) && got == 2) want = 2;
    if (got != want) {
        decodeError(ctx, k, "a key with the property's number of values");
        return false;
    }
    return motion::decodeKeyNumbers(k, got, out.v, ctx);
}

// Decodes leniently: a bad track, key or event is reported and dropped, and decoding goes on, so
// one pass can report several mistakes. The caller decides whether the errors make the clip
// unusable.
void decodeClipObject(const Json& j, AnimationClip& out, LoadContext& ctx) {
    // Starts from defaults, so nothing of an earlier value in `out` survives when a field is
    // absent from the JSON.
    out = AnimationClip();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Puts the key on the path while its value is decoded. The pop at the end of the loop body
        // must match it, so the `continue` statements above that pop belong to the inner loops and
        // do not skip it.
        ctx.fieldPath.push_back(key);
        if (key == "name")
            FieldCodec<std::string>::decode(*it, out.name, ctx);
        else if (key == "duration")
            FieldCodec<float>::decode(*it, out.duration, ctx);
        else if (key == "loop")
            FieldCodec<bool>::decode(*it, out.loop, ctx);
        else if (key == "note") {
        } else if (key == "tracks") {
            if (!it->is_array())
                decodeError(ctx, *it, "a list of tracks");
            else
                for (const Json& t : *it) {
                    if (!t.is_object() || !t.contains("property") || !t.contains("keys") ||
                        !t["keys"].is_array()) {
                        decodeError(ctx, t,
                                    "a track {\"path\": ..., \"property\": ..., \"keys\": [...]}");
                        continue;
                    }
                    ClipTrack track;
                    // An unknown key is an error, yet the track is still decoded.
                    for (auto tk = t.begin(); tk != t.end(); ++tk)
                        if (tk.key() != "path" && tk.key() != "property" && tk.key() != "keys")
                            ctx.error("unknown track key '" + tk.key() + "'");
                    if (t.contains("path"))
                        FieldCodec<std::string>::decode(t["path"], track.path, ctx);
                    // The property must be known before the keys are read, because it decides how
                    // many values a key has. Without it the whole track is dropped.
                    if (!motion::decodeNamed(t["property"], track.property, ctx, kProperties))
                        continue;
                    for (const Json& k : t["keys"]) {
                        ClipKey key1;
                        if (!decodeKey(k, track.property, key1, ctx)) continue;
                        // Only a strictly earlier time is refused. Two keys at the same time are
                        // kept in file order, so 0, 1, 1, 2 is accepted, while in 0, 2, 1 the last
                        // key is dropped.
                        if (!track.keys.empty() && key1.time < track.keys.back().time) {
                            ctx.error("keys must be in time order");
                            continue;
                        }
                        track.keys.push_back(key1);
                    }
                    out.tracks.push_back(std::move(track));
                }
        } else if (key == "events") {
            if (!it->is_array())
                decodeError(ctx, *it, "a list of events");
            else
                for (const Json& e : *it) {
                    if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                        !e.contains("method") || !e["method"].is_string()) {
                        decodeError(ctx, e,
                                    "an event {\"time\": t, \"method\": name, \"arg\": value}");
                        continue;
                    }
                    ClipEvent ev;
                    ev.time = e["time"].get<float>();
                    ev.method = e["method"].get<std::string>();
                    if (e.contains("arg")) {
                        const Json& a = e["arg"];
                        // The integer test comes before the general number test, which is true for
                        // integers as well. So 2 is passed as an int and 2.0 as a float.
                        if (a.is_boolean())
                            ev.arg = a.get<bool>();
                        else if (a.is_number_integer())
                            ev.arg = a.get<int>();
                        else if (a.is_number())
                            ev.arg = a.get<float>();
                        else if (a.is_string())
                            ev.arg = a.get<std::string>();
                        else
                            ctx.error("an event argument is a number, a text or a flag");
                    }
                    for (auto ek = e.begin(); ek != e.end(); ++ek)
                        if (ek.key() != "time" && ek.key() != "method" && ek.key() != "arg")
                            ctx.error("unknown event key '" + ek.key() + "'");
                    out.events.push_back(std::move(ev));
                }
        } else {
            ctx.error("unknown clip key '" + key + "'");
        }
        ctx.fieldPath.pop_back();
    }
    // Content may list events in any order. Sorting them here lets ClipBinding::fireEvents call
    // them in time order with a plain walk through the list.
    std::sort(out.events.begin(), out.events.end(),
              [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

// The clips loaded so far in one world, keyed by normalised name. Each clip has its own
// allocation, so a pointer handed out stays good while other clips are added.
struct ClipStore {
    std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> clips;
    std::vector<std::string> missing;
};

}  // namespace

// `v` needs room for as many floats as valueCount gives for the track's property.
void ClipTrack::sample(float time, float* v) const {
    motion::sampleKeyframes(keys, time, v, valueCount(property));
}

// A positive duration wins even over later keys: with duration 1 and a last key at 1.5 the result
// is 1, and apply never reaches that key. Otherwise the latest key or event counts, and a clip
// with neither has length 0.
float AnimationClip::length() const {
    if (duration > 0) return duration;
    float l = 0;
    // Keys are in time order, so the last one of a track is its latest.
    for (auto& t : tracks)
        if (!t.keys.empty()) l = std::max(l, t.keys.back().time);
    for (auto& e : events) l = std::max(l, e.time);
    return l;
}

// Looks up paths and components once, so apply does no searching. Objects or components added
// later are not picked up until the next bind. With a null root the clip still counts as bound,
// but there are no targets to drive.
void ClipBinding::bind(const AnimationClip* clip, Object* root) {
    clip_ = clip;
    root_ = Ref<Object>(root);
    targets_.clear();
    if (!clip || !root) return;
    // One slot per track, including tracks that fail to resolve, because apply pairs tracks and
    // targets by index.
    targets_.resize(clip->tracks.size());
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        const ClipTrack& t = clip->tracks[i];
        Object* o = (t.path.empty() || t.path == ".") ? root : root->find(t.path);
        if (!o) {
            // The slot stays empty and apply skips it, so the other tracks of the clip still play.
            logLine("clip " + clip->name + " on " + root->path() + ": no object at '" + t.path +
                    "'");
            continue;
        }
        targets_[i].object = Ref<Object>(o);
        // The colour is reached through a raw pointer into the component, so a reference to the
        // owning component is stored with it. A graphic is preferred when the object has both
        // kinds.
        if (t.property == ClipProperty::Alpha || t.property == ClipProperty::Color) {
            if (auto* g = o->getComponent<Graphic>()) {
                targets_[i].colorOwner = Ref<Component>(g);
                targets_[i].color = &g->color;
            } else if (auto* f = o->getComponent<SkeletonFigure>()) {
                targets_[i].colorOwner = Ref<Component>(&f->figureComponent());
                targets_[i].color = &f->figureColor();
            } else {
                logLine("clip " + clip->name + ": '" + o->path() +
                        "' has no graphic or figure to colour");
            }
        }
    }
}

void ClipBinding::apply(float time) {
    if (!clip_) return;
    // Times outside the clip show its first or last pose: in a clip of length 1.5, time 2 is
    // sampled at 1.5.
    time = std::clamp(time, 0.0f, std::max(0.0f, clip_->length()));
    float v[4];
    for (size_t i = 0; i < clip_->tracks.size() && i < targets_.size(); ++i) {
        const ClipTrack& t = clip_->tracks[i];
        Object* o = targets_[i].object.get();
        // The object may be gone since bind, or the track may have lost all its keys in decoding.
        // Either way there is nothing to write.
        if (!o || t.keys.empty()) continue;
        Vec3 cur;
        switch (t.property) {
            case ClipProperty::Position:
                cur = o->localPosition();
                v[0] = cur.x, v[1] = cur.y, v[2] = cur.z;
                t.sample(time, v);
                o->setLocalPosition({v[0], v[1], v[2]});
                break;
            case ClipProperty::AnchoredPosition:
                t.sample(time, v);
                o->setAnchoredPosition({v[0], v[1]});
                break;
            case ClipProperty::Scale:
                cur = o->localScale();
                v[0] = cur.x, v[1] = cur.y, v[2] = cur.z;
                t.sample(time, v);
                o->setLocalScale({v[0], v[1], v[2]});
                break;
            case ClipProperty::Rotation: {
                t.sample(time, v);
                // A track drives only z. The present x and y angles are read back and written
                // unchanged.
                Vec3 e = o->localEuler();
                o->setLocalEuler({e.x, e.y, v[0]});
                break;
            }
            case ClipProperty::Size:
                t.sample(time, v);
                o->setSizeDelta({v[0], v[1]});
                break;
            case ClipProperty::Active:
                t.sample(time, v);
                // Sampling can give values between the flags, so half is the threshold. A linear
                // way from 0 at time 0 to 1 at time 1 switches the object on at 0.5.
                o->setActive(v[0] >= 0.5f);
                break;
            case ClipProperty::Alpha:
                // The reference is tested before the pointer is used, since `color` points into
                // the component and is meaningless once that is gone.
                if (targets_[i].colorOwner) {
                    t.sample(time, v);
                    targets_[i].color->a = v[0];
                }
                break;
            case ClipProperty::Color:
                if (targets_[i].colorOwner) {
                    t.sample(time, v);
                    *targets_[i].color = {v[0], v[1], v[2], v[3]};
                }
                break;
        }
    }
}

void ClipBinding::fireEvents(float from, float to) {
    if (!clip_ || clip_->events.empty()) return;
    Object* root = root_.get();
    if (!root) return;
    // Remembers which clip this walk belongs to, because an event may bind another one to this
    // same binding.
    const AnimationClip* clip = clip_;
    for (size_t i = 0; i < clip->events.size(); ++i) {
        const ClipEvent& e = clip->events[i];
        // The start is exclusive and the end inclusive, so consecutive steps share a boundary
        // without calling twice: an event at 0.5 fires in 0.4 to 0.5 and not in 0.5 to 0.6. A
        // negative start also lets in events at or before 0.
        if (!(e.time > from || (from < 0 && e.time <= 0)) || e.time > to) continue;
        bool called = false;
        for (auto& c : root->components()) {
            // A destroyed component can still be in the list. It is passed over, so a later
            // component with the method gets the call.
            if (c->state().destroyed) continue;
            const ComponentType& type = c->type();
            if (const ErasedMethod* m = type.findMethod(e.method)) {
                Component* comp = c.get();
                World::guarded(e.method.c_str(), comp, [&] { m->call(type.cast(comp), e.arg); });
                called = true;
                // Stops at the first match. Leaving at once also means the component list is not
                // walked further after a call that may have changed it.
                break;
            }
        }
        if (!called)
            logLine("clip " + clip->name + ": no component on " + root->path() + " has '" +
                    e.method + "'");
        if (clip_ != clip || !root_) return;  // the event changed what plays
    }
}

// Returns a pointer to the store's own clip, which callers must not free. A failure stores
// nothing, so a later call for the same name tries the file again.
const AnimationClip* loadAnimationClip(std::string_view name) {
    std::string why;
    std::string clean = normaliseAssetPath(name, &why);
    if (clean.empty()) {
        logLine("clip name '" + std::string(name) + "' refused: " + why);
        return nullptr;
    }
    auto& store = world().service<ClipStore>("engine.clips");
    // The lookup uses the normalised name, so spellings that normalise alike share one clip.
    if (auto it = store.clips.find(clean); it != store.clips.end()) return it->second.get();
    std::string file = contentPath("clips/" + clean + ".json");
    assets::FileContext ctx(file);
    Json j;
    std::string parseError;
    switch (assets::readJsonFile(file, j, &parseError)) {
        case assets::JsonFile::Missing:
            logLine("clip " + clean + ": " + file + " cannot be read");
            return nullptr;
        case assets::JsonFile::Invalid:
            ctx.error("not valid JSON: " + parseError);
            return nullptr;
        case assets::JsonFile::Ok:
            break;
    }
    if (!j.is_object()) {
        ctx.error("a clip file holds one JSON object");
        return nullptr;
    }
    auto clip = std::make_unique<AnimationClip>();
    decodeClipObject(j, *clip, ctx);
    // A clip file without a name takes its asset name, which gives ClipAnimation::findClip
    // something to match.
    if (clip->name.empty()) clip->name = clean;
    // Any error refuses the whole file, so a partly decoded clip never enters the store.
    if (ctx.errors() > 0) return nullptr;
    const AnimationClip* raw = clip.get();
    store.clips[clean] = std::move(clip);
    return raw;
}

void FieldCodec<AnimationClip>::decode(const Json& j, AnimationClip& out, LoadContext& ctx) {
    if (j.is_string()) {
        const AnimationClip* c = loadAnimationClip(j.get<std::string>());
        if (!c) return ctx.error("no clip '" + j.get<std::string>() + "'");
        // Copies the stored clip, so the field owns its tracks and can change without touching the
        // shared one. When the name cannot be loaded, `out` keeps its old value.
        out = *c;
        return;
    }
    if (!j.is_object()) return decodeError(ctx, j, "a clip {\"tracks\": [...]} or a clip name");
    decodeClipObject(j, out, ctx);
}

}  // namespace engine
