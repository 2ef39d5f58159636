/*
 * Turns JSON content into field values and calls component methods by name. decodeFields matches
 * keys to ErasedFields, whose codecs write straight into the object; a value of the wrong kind is
 * reported through the LoadContext and decoding goes on. References are settled later: their
 * codecs give resolveObject a callback holding the field's address, so the object being decoded
 * must stay where it is until then. A resolved MethodBinding keeps its target, method and type,
 * and fire calls such bindings in order.
 */
#include "engine/core/schema.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

std::string LoadContext::fieldPathText() const {
    std::string s;
    for (auto& f : fieldPath) {
        if (!s.empty()) s += ".";
        s += f;
    }
    return s;
}

const ErasedField* ComponentType::findField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const ErasedMethod* ComponentType::findMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

bool ComponentType::call(Component& c, std::string_view method, const CallArg& arg) const {
    const ErasedMethod* m = findMethod(method);
    if (!m) return false;
    m->call(cast(&c), arg);
    return true;
}

ComponentRegistry& ComponentRegistry::get() {
    // Made on first use, so static registrars in other source files can add types whatever order
    // they start in.
    static ComponentRegistry r;
    return r;
}

void ComponentRegistry::add(const ComponentType& t) {
    // Only the address is kept, so t must live as long as the registry; a later type with the same
    // name replaces the earlier.
    types_[t.name] = &t;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : types_) out.push_back(k);
    return out;
}

void decodeError(LoadContext& ctx, const Json& j, const char* expected) {
    std::string got = j.dump();
    if (got.size() > 40) got = got.substr(0, 40) + "...";
    ctx.error(std::string("expected ") + expected + ", got " + got);
}

// May stop with out partly filled: [1, "x", 3] writes out[0] and returns false. Callers therefore
// read into a local array and assign only on true.
bool decodeFloats(const Json& j, float* out, int n, LoadContext& ctx, const char* expected) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        decodeError(ctx, j, expected);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            decodeError(ctx, j, expected);
            return false;
        }
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

void FieldCodec<Vec3>::decode(const Json& j, Vec3& v, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2) {
        float f[2];
        if (decodeFloats(j, f, 2, ctx, "[x, y] or [x, y, z]")) v = {f[0], f[1], 0};
        return;
    }
    float f[3];
    if (decodeFloats(j, f, 3, ctx, "[x, y] or [x, y, z]")) v = {f[0], f[1], f[2]};
}

void FieldCodec<Color>::decode(const Json& j, Color& c, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Alpha starts at 255 so that "#rrggbb" is opaque: "#ff8000" gives 255, 128, 0 and so
        // about 1, 0.5, 0, 1.
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        // The length is checked because sscanf alone would take "#12345" as 12, 34 and 5.
        if (s.size() == 7 && s[0] == '#')
            ok = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
        if (s.size() == 9 && s[0] == '#')
            ok = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) return decodeError(ctx, j, "a colour \"#rrggbb\" or [r, g, b, a]");
        c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (decodeFloats(j, f, 3, ctx, "[r, g, b] or [r, g, b, a]")) c = {f[0], f[1], f[2], 1};
        return;
    }
    float f[4];
    if (decodeFloats(j, f, 4, ctx, "[r, g, b] or [r, g, b, a]")) c = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Ref<Object>>::decode(const Json& j, Ref<Object>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) return decodeError(ctx, j, "an object path");
    ctx.resolveObject(j.get<std::string>(), [&out](Object* o) {
        out = Ref<Object>(o);
        return std::string();
    });
}

void decodeComponentRef(const Json& j, LoadContext& ctx, const char* typeName,
                        std::function<bool(Object*)> take) {
    if (j.is_null()) return;
    if (!j.is_string()) return decodeError(ctx, j, "an object path");
    std::string path = j.get<std::string>();
    // take stores the component it finds and returns false if the object has none. The path is
    // copied because the callback can run after this function has returned.
    ctx.resolveObject(path, [take = std::move(take), typeName, path](Object* o) {
        if (take(o)) return std::string();
        return std::string("no ") + typeName + " on '" + path + "'";
    });
}

namespace detail {

// Converts numbers and flags alike: 2.9 becomes 2 and true becomes 1. Anything else gives 0.
int callArgInt(const CallArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
float callArgFloat(const CallArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0;
}
bool callArgBool(const CallArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
}
std::string callArgText(const CallArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}
Object* callArgObject(const CallArg& a) {
    if (auto* o = std::get_if<Ref<Object>>(&a)) return o->get();
    return nullptr;
}

// Walks the keys of j, not the fields, so a field that j leaves out keeps its value.
void decodeFields(const std::vector<ErasedField>& fields, void* self, const Json& j,
                  LoadContext& ctx, const std::vector<std::string>& allowedExtra) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool extra = false;
        for (auto& e : allowedExtra) extra = extra || e == key;
        if (extra) continue;
        const ErasedField* f = nullptr;
        for (auto& fl : fields)
            if (fl.name == key) f = &fl;
        if (!f) {
            ctx.error("unknown field '" + key + "'");
            continue;
        }
        // The list codec adds its index to the last entry, so the key must be on the path before
        // decode runs.
        ctx.fieldPath.push_back(key);
        f->decode(self, it.value(), ctx);
        ctx.fieldPath.pop_back();
    }
}

void copyFields(const std::vector<ErasedField>& fields, const void* src, void* dst,
                const CloneMap& m) {
    for (auto& f : fields) f.copy(src, dst, m);
}

}  // namespace detail

namespace {
// The method's kind decides what JSON is accepted; a mismatch breaks out of the switch to the
// shared error. b must be the binding that owns out, because an object argument arrives later
// through b.arg.
bool argFromJson(const Json& a, ArgKind kind, CallArg& out, LoadContext& ctx, MethodBinding& b) {
    switch (kind) {
        case ArgKind::None:
            if (!a.is_null()) ctx.error("method " + b.methodName + " takes no argument");
            out = std::monostate{};
            return true;
        case ArgKind::Int:
            // 2 is accepted and 2.0 is not, as nlohmann::json stores the latter as a float. The
            // Float case takes both.
            if (!a.is_number_integer()) break;
            out = a.get<int>();
            return true;
        case ArgKind::Float:
            if (!a.is_number()) break;
            out = a.get<float>();
            return true;
        case ArgKind::Bool:
            if (!a.is_boolean()) break;
            out = a.get<bool>();
            return true;
        case ArgKind::Text:
            if (!a.is_string()) break;
            out = a.get<std::string>();
            return true;
        case ArgKind::Object:
            if (a.is_null()) {
                out = Ref<Object>();
                return true;
            }
            if (!a.is_string()) break;
            // Stays empty unless the path resolves. The request is made from inside the target's
            // own resolve callback, so resolveObject must accept new requests while it is running
            // callbacks.
            out = Ref<Object>();
            ctx.resolveObject(a.get<std::string>(), [&b](Object* o) {
                b.arg = Ref<Object>(o);
                return std::string();
            });
            return true;
    }
    ctx.error("wrong argument for method " + b.methodName + ": " + a.dump());
    return false;
}
}  // namespace

void FieldCodec<MethodBinding>::decode(const Json& j, MethodBinding& out, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") ||
        !j["target"].is_string() || !j["method"].is_string()) {
        return decodeError(ctx, j,
                           "a binding {\"target\": path, \"method\": name, \"arg\": value}");
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg" &&
            it.key() != "component")
            ctx.error("unknown binding key '" + it.key() + "'");
    out.methodName = j["method"].get<std::string>();
    std::string wanted = j.contains("component") && j["component"].is_string()
                             ? j["component"].get<std::string>()
                             : "";
    Json arg = j.contains("arg") ? j["arg"] : Json();
    std::string targetPath = j["target"].get<std::string>();
    ctx.resolveObject(targetPath, [&out, &ctx, wanted, arg, targetPath](Object* o) -> std::string {
        // The first component in the object's list with such a method wins, unless wanted narrows
        // the search to one type name.
        for (auto& c : o->components()) {
            const ComponentType& t = c->type();
            if (!wanted.empty() && t.name != wanted) continue;
            if (const ErasedMethod* m = t.findMethod(out.methodName)) {
                out.target = Ref<Component>(c.get());
                // Points into the type's own method list, which must therefore not change
                // afterwards.
                out.method = m;
                out.type = &t;
                argFromJson(arg, m->arg, out.arg, ctx, out);
                return {};
            }
        }
        return "no component on '" + targetPath + "' has a bound method '" + out.methodName + "'" +
               (wanted.empty() ? "" : " (looked in " + wanted + ")");
    });
}

void FieldCodec<MethodBinding>::copy(const MethodBinding& s, MethodBinding& d, const CloneMap& m) {
    d = s;
    // A reference into the cloned subtree moves to its copy and one outside it is kept; method and
    // type need no change, since the copy has the same type.
    d.target = Ref<Component>(m.mapped(s.target.get()));
    if (auto* o = std::get_if<Ref<Object>>(&s.arg)) d.arg = Ref<Object>(m.mapped(o->get()));
}

bool MethodBinding::call() const {
    Component* c = target.get();
    // Also reached when the target path never resolved, as all three then keep their null
    // defaults.
    if (!c || !method || !type) {
        logLine("binding " + methodName + ": its target is gone");
        return false;
    }
    method->call(type->cast(c), arg);
    return true;
}

void fire(const Signal& signal) {
    // The loop walks the signal itself, so a called method must not change or free that list. A
    // target that has gone is only logged and the next binding still runs.
    for (auto& b : signal) {
        World::guarded(b.methodName.c_str(), b.target.get(), [&b] { b.call(); });
    }
}

}  // namespace engine
