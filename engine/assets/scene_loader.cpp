/*
 * Turns scene and template JSON into object trees. build() makes an object, or clones a template,
 * attaches it to its parent or scene, and hands it to applyObject(), which writes the keys and
 * calls build() again for children. A FileContext goes along through a whole file: it holds the
 * object and field that errors are reported against, and its resolveAll() runs once the tree
 * stands. loadTemplate() uses the same build() to fill a per-world store, so the two can call each
 * other when templates contain templates.
 */
#include "engine/assets/scene_loader.h"

#include <algorithm>

#include "engine/assets/file_context.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine::assets {
namespace {

// A scene or template file: absent or broken, it is reported and nothing is built from it.
bool readContentFile(const std::string& file, Json& out) {
    std::string why;
    FileRead read = FileRead::Ok;
    switch (readJsonFile(file, out, &why, &read)) {
        case JsonFile::Ok:
            return true;
        // A missing file is logged but not added to the content error count here; a file with
        // invalid JSON is both counted and logged.
        case JsonFile::Missing:
            logLine(file + ": cannot be read");
            return false;
        case JsonFile::Invalid:
            countContentError();
            logLine(invalidJsonLine(file, why, read));
            return false;
    }
    return false;
}

// Keys that are absent leave the object's values alone, so a template copy or an override changes
// just what it names. fieldPath is set before each decode so that an error names the right key.
void applyTransform(const Json& j, Object& o, FileContext& ctx) {
    if (j.contains("position")) {
        // Starts from the current position, so a component the decoder does not write keeps its
        // value.
        Vec3 p = o.localPosition();
        ctx.fieldPath = {"position"};
        FieldCodec<Vec3>::decode(j["position"], p, ctx);
        if (o.hasRect())
            o.setAnchoredPosition(p.xy()), o.setRawLocalPosition({0, 0, p.z});
        else
            o.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        ctx.fieldPath = {"rotation"};
        const Json& r = j["rotation"];
        // A plain number turns the object about z: 90 gives the Euler angles (0, 0, 90).
        if (r.is_number())
            o.setLocalEuler({0, 0, r.get<float>()});
        else {
            Vec3 e;
            FieldCodec<Vec3>::decode(r, e, ctx);
            o.setLocalEuler(e);
        }
    }
    if (j.contains("scale")) {
        ctx.fieldPath = {"scale"};
        const Json& s = j["scale"];
        // A single number scales x and y and leaves z at 1, so 2 gives (2, 2, 1). The two-element
        // form below does the same: [2, 3] gives (2, 3, 1).
        if (s.is_number()) {
            float v = s.get<float>();
            o.setLocalScale({v, v, 1});
        } else {
            Vec3 v{1, 1, 1};
            if (s.is_array() && s.size() == 2) {
                Vec2 v2;
                FieldCodec<Vec2>::decode(s, v2, ctx);
                v = {v2.x, v2.y, 1};
            } else {
                FieldCodec<Vec3>::decode(s, v, ctx);
            }
            o.setLocalScale(v);
        }
    }
    if (j.contains("rect")) {
        const Json& r = j["rect"];
        ctx.fieldPath = {"rect"};
        if (!r.is_object()) {
            decodeError(ctx, r, "an object of rect fields");
        } else {
            RectData& d = o.rect();
            for (auto it = r.begin(); it != r.end(); ++it) {
                ctx.fieldPath = {"rect." + it.key()};
                const std::string& k = it.key();
                if (k == "anchorMin")
                    FieldCodec<Vec2>::decode(*it, d.anchorMin, ctx);
                else if (k == "anchorMax")
                    FieldCodec<Vec2>::decode(*it, d.anchorMax, ctx);
                else if (k == "anchors") {
                    // Sets both anchors to one point. Keys apply in iteration order, so when
                    // "anchorMin" or "anchorMax" stands beside "anchors", the one visited last
                    // wins.
                    FieldCodec<Vec2>::decode(*it, d.anchorMin, ctx);
                    d.anchorMax = d.anchorMin;
                } else if (k == "pivot")
                    FieldCodec<Vec2>::decode(*it, d.pivot, ctx);
                else if (k == "pos")
                    FieldCodec<Vec2>::decode(*it, d.anchoredPosition, ctx);
                else if (k == "size")
                    FieldCodec<Vec2>::decode(*it, d.sizeDelta, ctx);
                else
                    ctx.error("unknown rect key '" + k + "'");
            }
        }
    }
    ctx.fieldPath.clear();
}

// With mergeExisting, an entry edits the component of its type that the object already has;
// without it, two entries of one type add two components. A bad entry is reported and skipped, and
// the loop goes on with the next.
void applyComponents(const Json& list, Object& o, FileContext& ctx, bool mergeExisting) {
    if (!list.is_array()) {
        ctx.fieldPath = {"components"};
        decodeError(ctx, list, "a list of components");
        ctx.fieldPath.clear();
        return;
    }
    for (const Json& entry : list) {
        ctx.fieldPath.clear();
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            ctx.fieldPath = {"components"};
            decodeError(ctx, entry, "a component {\"type\": name, ...}");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::get().find(typeName);
        if (!type) {
            ctx.error("unknown component type '" + typeName + "'");
            continue;
        }
        Component* c = nullptr;
        // The search does not stop at the first match: if the object has several components of
        // this type, the last one is edited.
        if (mergeExisting)
            for (auto& existing : o.components())
                if (&existing->type() == type) c = existing.get();
        if (!c) c = o.addComponent(*type);
        if (!c) {
            ctx.error("component type '" + typeName + "' cannot be created");
            continue;
        }
        if (entry.contains("enabled")) {
            if (entry["enabled"].is_boolean())
                c->setEnabledRaw(entry["enabled"].get<bool>());
            else
                ctx.error("'enabled' must be true or false");
        }
        ctx.fieldPath.clear();
        // "type" and "enabled" are named here because they were dealt with above and are not
        // authored fields of the component.
        engine::detail::decodeFields(type->fields, type->cast(c), entry, ctx, {"type", "enabled"});
        ctx.fieldPath.clear();
    }
}

// Used for the unknown-key check in applyObject(). A new key has to be added here as well as
// handled, or it is reported as unknown even though it works.
const char* kObjectKeys[] = {"name", "tag",        "active",   "position", "rotation",  "scale",
                             "rect", "components", "children", "template", "overrides", "note"};

// Declared ahead because applyObject() and build() call each other.
Object* build(const Json& j, Object* parent, Scene* scene, FileContext& ctx);

// isInstance is true for a template copy and for the target of an override. It makes component
// entries merge and lets "overrides" appear. Overrides run after "children", so their paths are
// looked up when the children added by this description are already in place.
void applyObject(const Json& j, Object& o, FileContext& ctx, bool isInstance) {
    ctx.setCurrent(&o);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known = known || it.key() == k;
        if (!known) ctx.error("unknown key '" + it.key() + "'");
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            o.setTag(j["tag"].get<std::string>());
        else
            ctx.error("'tag' must be a text");
    }
    applyTransform(j, o, ctx);
    if (j.contains("components")) applyComponents(j["components"], o, ctx, isInstance);
    if (j.contains("children")) {
        if (!j["children"].is_array())
            ctx.error("'children' must be a list");
        else
            for (const Json& c : j["children"]) build(c, &o, nullptr, ctx);
    }
    // Building children moved the context on to them; errors from here on belong to this object
    // again.
    ctx.setCurrent(&o);
    if (j.contains("overrides")) {
        if (!isInstance || !j["overrides"].is_object()) {
            ctx.error("'overrides' belongs to a template instance and maps child paths to changes");
        } else {
            for (auto it = j["overrides"].begin(); it != j["overrides"].end(); ++it) {
                Object* target = o.find(it.key());
                if (!target) {
                    ctx.setCurrent(&o);
                    ctx.error("override: no child '" + it.key() + "'");
                    continue;
                }
                if (!it->is_object()) {
                    ctx.error("override '" + it.key() + "' must be an object");
                    continue;
                }
                // Passing true lets an override edit the target's existing components and carry
                // nested "overrides" of its own, with paths that start at the target.
                applyObject(*it, *target, ctx, true);
                ctx.setCurrent(&o);
            }
        }
    }
    // Activation last: building stays dormant either way, but this keeps the order readable.
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            o.setActive(j["active"].get<bool>());
        else
            ctx.error("'active' must be true or false");
    }
}

// The level a new object would have under `parent`: 1 for a null parent, 2 under a root, and so on
// up the chain.
int depthUnder(const Object* parent) {
    int depth = 1;
    for (const Object* p = parent; p; p = p->parent()) ++depth;
    return depth;
}

// Levels of objects from `o` down (1: no children). Bounded: everything built here is.
int heightOf(const Object& o) {
    int h = 0;
    for (const auto& c : o.children()) h = std::max(h, heightOf(*c));
    return h + 1;
}

// The error is placed on the parent, since the object that would be too deep does not exist.
void tooDeep(Object* parent, FileContext& ctx) {
    ctx.setCurrent(parent);
    ctx.fieldPath = {"children"};
    ctx.error("objects are nested deeper than " + std::to_string(kMaxObjectDepth) +
              " levels; the rest of this branch is not built");
    ctx.fieldPath.clear();
}

// Returns null after reporting the reason. Each of those exits comes before adopt(), so a refused
// description attaches nothing to the parent or scene.
Object* build(const Json& j, Object* parent, Scene* scene, FileContext& ctx) {
    if (!j.is_object()) {
        ctx.error("an object description must be a JSON object");
        return nullptr;
    }
    const int depth = depthUnder(parent);
    if (depth > kMaxObjectDepth) {
        tooDeep(parent, ctx);
        return nullptr;
    }
    std::unique_ptr<Object> obj;
    bool isInstance = j.contains("template");
    if (isInstance) {
        if (!j["template"].is_string()) {
            ctx.error("'template' must name a template");
            return nullptr;
        }
        Template t = loadTemplate(j["template"].get<std::string>());
        if (!t) {
            ctx.error("no template '" + j["template"].get<std::string>() + "'");
            return nullptr;
        }
        // The copy's root sits at `depth`, so its deepest level is depth - 1 + height. At depth 61
        // a template of height 4 ends at level 64 and fits; height 5 would reach 65 and is refused
        // whole, before cloning.
        if (depth - 1 + heightOf(*t.root) > kMaxObjectDepth) {
            tooDeep(parent, ctx);
            return nullptr;
        }
        obj = Object::cloneDetached(*t.root);
    } else {
        if (!j.contains("name") || !j["name"].is_string()) {
            ctx.error("an object needs a \"name\"");
            return nullptr;
        }
        obj = std::make_unique<Object>(j["name"].get<std::string>());
    }
    // Matters for template copies, which keep the template's own name when the description gives
    // none.
    if (j.contains("name") && j["name"].is_string()) obj->setName(j["name"].get<std::string>());
    // Must come before applyObject(): depthUnder() counts a child's level by walking up the
    // parents, so an unattached object would make the count start over.
    Object* raw = Object::adopt(std::move(obj), parent, parent ? nullptr : scene);
    if (!parent) ctx.addRoot(raw);
    applyObject(j, *raw, ctx, isInstance);
    return raw;
}

}  // namespace

Object* buildObject(const Json& description, Object* parent, Scene* scene, const std::string& file,
                    int* errorCount) {
    FileContext ctx(file);
    Object* o = build(description, parent, scene, ctx);
    // Waits until the whole tree is built, because a reference may name an object that comes later
    // in the file. The error count is read afterwards to include what resolving reports.
    ctx.resolveAll();
    if (errorCount) *errorCount = ctx.errors();
    return o;
}

namespace {
SceneBuiltListener& sceneBuiltListener() {
    static SceneBuiltListener l;
    return l;
}
}  // namespace

// On false, *errorCount is not written. JSON of the wrong shape still returns true, with the error
// counted and the listener called.
bool loadSceneFile(const std::string& file, Scene& scene, int* errorCount) {
    Json j;
    if (!readContentFile(file, j)) return false;
    FileContext ctx(file);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        ctx.error("a scene file is {\"objects\": [...]}");
    } else {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "objects" && it.key() != "note")
                ctx.error("unknown key '" + it.key() + "'");
        for (const Json& o : j["objects"]) build(o, nullptr, &scene, ctx);
    }
    ctx.resolveAll();
    if (errorCount) *errorCount = ctx.errors();
    if (sceneBuiltListener()) sceneBuiltListener()(scene);
    return true;
}

// Replaces the previous listener; an empty function turns the notification off.
void setSceneBuiltListener(SceneBuiltListener listener) {
    sceneBuiltListener() = std::move(listener);
}

SceneBuilder contentSceneBuilder() {
    return [](const std::string& name, Scene& scene) {
        std::string why;
        std::string clean = normaliseAssetPath(name, &why);
        if (clean.empty()) {
            logLine("scene name '" + name + "' refused: " + why);
            return false;
        }
        return loadSceneFile(contentPath("scenes/" + clean + ".json"), scene);
    };
}

void useContentScenes(World& world) {
    world.scenes().setBuilder(contentSceneBuilder());
}

// ---- Templates ---------------------------------------------------------------------------------

namespace {
struct TemplateStore {
    Scene holding{"__templates"};  // never live: templates never get callbacks
    std::map<std::string, Ref<Object>, std::less<>> loaded;
    // Names of the templates being built right now, outermost first.
    std::vector<std::string> loading;
};
}  // namespace

Template loadTemplate(std::string_view name) {
    std::string why;
    std::string clean = normaliseAssetPath(name, &why);
    if (clean.empty()) {
        logLine("template name '" + std::string(name) + "' refused: " + why);
        return {};
    }
    auto& store = world().service<TemplateStore>("engine.templates");
    // Looked up by the normalised name, so spellings that normalise alike share one entry.
    // Failures are not stored: a later request tries the file again.
    if (auto it = store.loaded.find(clean); it != store.loaded.end()) return {it->second, clean};
    // If A holds an instance of B and B one of A, the list is [A, B] when A is asked for again,
    // and that inner request gets an empty Template instead of recursing without end.
    for (auto& l : store.loading)
        if (l == clean) {
            logLine("template " + clean + " contains itself");
            return {};
        }
    // The depth check in build() cannot bound this chain, since each template file is built from a
    // null parent and starts again at level 1.
    if (store.loading.size() >= std::size_t(kMaxObjectDepth)) {
        logLine("template " + clean + ": templates are nested deeper than " +
                std::to_string(kMaxObjectDepth) + " levels; not loaded");
        return {};
    }
    std::string file = contentPath("templates/" + clean + ".json");
    Json j;
    if (!readContentFile(file, j)) return {};
    // Pushed after the file is read, so a failed read has nothing to undo. No return may come
    // between this and the pop_back(), or the name would keep counting as in progress.
    store.loading.push_back(clean);
    FileContext ctx(file);
    Object* root = build(j, nullptr, &store.holding, ctx);
    ctx.resolveAll();
    store.loading.pop_back();
    if (!root) return {};
    store.loaded[clean] = Ref<Object>(root);
    return {Ref<Object>(root), clean};
}

}  // namespace engine::assets

namespace engine {

Object* Template::instantiate(Object* parent) const {
    if (!root) {
        logLine("template " + (name.empty() ? std::string("(none)") : name) + " is not loaded");
        return nullptr;
    }
    return Object::instantiate(*root, parent);
}

// Null clears the field. A name that cannot be loaded leaves it empty and reports an error, also
// when a template's own component names that template, which is still loading at that point.
void FieldCodec<Template>::decode(const Json& j, Template& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) return decodeError(ctx, j, "a template name");
    out = assets::loadTemplate(j.get<std::string>());
    if (!out) ctx.error("no template '" + j.get<std::string>() + "'");
}

}  // namespace engine
