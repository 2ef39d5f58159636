// Authored fields and method bindings, declared once per component or record.
//
//   class Blinker : public engine::Component {
//       ENGINE_COMPONENT(Blinker)
//   public:
//       float rate = 1;
//       engine::Ref<engine::Object> lamp;
//       void Toggle();
//       static void describe(engine::Schema<Blinker>& s) {
//           s.field("rate", &Blinker::rate).field("lamp", &Blinker::lamp).method("Toggle",
//           &Blinker::Toggle);
//       }
//   };
//   ENGINE_REGISTER_COMPONENT(Blinker);   // in the .cpp: lets content name the type
//
// The schema drives three things: loading a component from content (every key must be a declared
// field: a misspelt one is an error naming the word), cloning (authored fields are copied;
// references into the cloned subtree are remapped to the copy), and calls by method name (deferred
// calls and content bindings such as a button's click, with at most one argument).
//
// Field types: bool, integers, float, double, enums (as integers), std::string, Vec2, Vec3, Color,
// std::vector of any field type, Ref<Object>, Ref<T> for a component type T (content gives an
// object path; the component is looked up on that object), records (structs with a static
// describe), and any type with its own FieldCodec (pictures, clips, curves, templates: see their
// modules).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

using Json = nlohmann::json;

// What the decoder needs from the file being loaded. Implemented by the scene loader.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // Reports a content error; the loader adds the file, the object and the field being read.
    virtual void error(const std::string& message) = 0;
    // Resolves an object path of the file once all its objects exist. A path that names no object
    // is reported by the loader; `done` is then not called. `done` returns an error text, or "".
    virtual void resolveObject(const std::string& path,
                               std::function<std::string(Object*)> done) = 0;
    // The object whose component is being read.
    virtual Object* currentObject() = 0;
    // Field names being read, outermost first, for messages ("allsoundsArr[2].nameSound").
    std::vector<std::string> fieldPath;
    std::string fieldPathText() const;
};

// Original-to-copy map of a clone, for remapping references.
class CloneMap {
  public:
    void add(const Lifetime* original, Lifetime* copy) { map_[original] = copy; }
    template <class T>
    T* mapped(T* original) const {
        if (!original) return nullptr;
        auto it = map_.find(static_cast<const Lifetime*>(original));
        return it == map_.end() ? original : static_cast<T*>(static_cast<Lifetime*>(it->second));
    }

  private:
    std::unordered_map<const Lifetime*, Lifetime*> map_;
};

template <class T>
class Schema;

// Type-erased schema entries; `self` points at the most derived registered type.
struct ErasedField {
    std::string name;
    std::function<void(void* self, const Json&, LoadContext&)> decode;
    std::function<void(const void* src, void* dst, const CloneMap&)> copy;
};

// A value passed to a bound method: nothing, a number, a text, a flag or an object.
using CallArg = std::variant<std::monostate, int, float, std::string, bool, Ref<Object>>;
enum class ArgKind { None, Int, Float, Text, Bool, Object };

struct ErasedMethod {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const CallArg&)> call;
};

class ComponentType {
  public:
    std::string name;
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
    std::vector<ErasedField> fields;
    std::vector<ErasedMethod> methods;
    std::function<void*(Component*)> cast;  // Component* to the registered type, as void*

    const ErasedField* findField(std::string_view n) const;
    const ErasedMethod* findMethod(std::string_view n) const;
    // Calls a bound method by name. False when there is no such method.
    bool call(Component& c, std::string_view method, const CallArg& arg = {}) const;
};

// The registry of component types that content may name.
class ComponentRegistry {
  public:
    static ComponentRegistry& get();
    void add(const ComponentType& t);
    const ComponentType* find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

// ---- Field codecs
// --------------------------------------------------------------------------------

template <class M, class = void>
struct FieldCodec;  // a type without a codec cannot be declared as a field

template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::describe(std::declval<Schema<T>&>()))>>
    : std::true_type {};

void decodeError(LoadContext& ctx, const Json& j, const char* expected);

template <>
struct FieldCodec<bool> {
    static void decode(const Json& j, bool& out, LoadContext& ctx) {
        if (j.is_boolean())
            out = j.get<bool>();
        else if (j.is_number_integer())
            out = j.get<long long>() != 0;
        else
            decodeError(ctx, j, "true or false");
    }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
    static void decode(const Json& j, M& out, LoadContext& ctx) {
        if (!j.is_number()) return decodeError(ctx, j, "a number");
        if constexpr (std::is_integral_v<M>) {
            if (!j.is_number_integer()) return decodeError(ctx, j, "a whole number");
            out = static_cast<M>(j.get<long long>());
        } else {
            out = static_cast<M>(j.get<double>());
        }
    }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static void decode(const Json& j, M& out, LoadContext& ctx) {
        if (!j.is_number_integer()) return decodeError(ctx, j, "a whole number");
        out = static_cast<M>(j.get<long long>());
    }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void decode(const Json& j, std::string& out, LoadContext& ctx) {
        if (j.is_string())
            out = j.get<std::string>();
        else if (j.is_null())
            out.clear();
        else
            decodeError(ctx, j, "a text");
    }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

bool decodeFloats(const Json& j, float* out, int n, LoadContext& ctx, const char* expected);

template <>
struct FieldCodec<Vec2> {
    static void decode(const Json& j, Vec2& v, LoadContext& ctx) {
        float f[2];
        if (decodeFloats(j, f, 2, ctx, "[x, y]")) v = {f[0], f[1]};
    }
    static void copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<Vec3> {
    static void decode(const Json& j, Vec3& v, LoadContext& ctx);
    static void copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void decode(const Json& j, Color& c, LoadContext& ctx);
    static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static void decode(const Json& j, std::vector<M>& out, LoadContext& ctx) {
        if (!j.is_array()) return decodeError(ctx, j, "a list");
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.fieldPath.back() += "[" + std::to_string(i) + "]";
            std::string saved = ctx.fieldPath.back();
            FieldCodec<M>::decode(j[i], out[i], ctx);
            ctx.fieldPath.back() = saved.substr(0, saved.rfind('['));
        }
    }
    static void copy(const std::vector<M>& s, std::vector<M>& d, const CloneMap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<M>::copy(s[i], d[i], m);
    }
};

template <>
struct FieldCodec<Ref<Object>> {
    static void decode(const Json& j, Ref<Object>& out, LoadContext& ctx);
    static void copy(const Ref<Object>& s, Ref<Object>& d, const CloneMap& m) {
        d = Ref<Object>(m.mapped(s.get()));
    }
};

void decodeComponentRef(const Json& j, LoadContext& ctx, const char* typeName,
                        std::function<bool(Object*)> take);

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void decode(const Json& j, Ref<T>& out, LoadContext& ctx) {
        decodeComponentRef(j, ctx, T::kTypeName, [&out](Object* o) {
            T* c = o ? o->getComponent<T>() : nullptr;
            out = Ref<T>(c);
            return c != nullptr;
        });
    }
    static void copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) {
        d = Ref<T>(m.mapped(s.get()));
    }
};

// ---- Schemas
// -------------------------------------------------------------------------------------

template <class T>
class Schema {
  public:
    template <class M>
    Schema& field(const char* name, M T::*member) {
        ErasedField f;
        f.name = name;
        f.decode = [member](void* self, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::decode(j, static_cast<T*>(self)->*member, ctx);
        };
        f.copy = [member](const void* src, void* dst, const CloneMap& m) {
            FieldCodec<M>::copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member,
                                m);
        };
        fields_.push_back(std::move(f));
        return *this;
    }

    // Inherits the fields and methods a base class declares in its own describe().
    template <class B>
    Schema& base() {
        Schema<B> b;
        B::describe(b);
        for (auto& bf : b.fields()) {
            ErasedField f;
            f.name = bf.name;
            f.decode = [d = bf.decode](void* self, const Json& j, LoadContext& ctx) {
                d(static_cast<B*>(static_cast<T*>(self)), j, ctx);
            };
            f.copy = [c = bf.copy](const void* src, void* dst, const CloneMap& m) {
                c(static_cast<const B*>(static_cast<const T*>(src)),
                  static_cast<B*>(static_cast<T*>(dst)), m);
            };
            fields_.push_back(std::move(f));
        }
        for (auto& bm : b.methods()) {
            ErasedMethod m = bm;
            m.call = [c = bm.call](void* self, const CallArg& a) {
                c(static_cast<B*>(static_cast<T*>(self)), a);
            };
            methods_.push_back(std::move(m));
        }
        return *this;
    }

    Schema& method(const char* name, void (T::*fn)()) {
        return addMethod(name, ArgKind::None, [fn](T& t, const CallArg&) { (t.*fn)(); });
    }
    Schema& method(const char* name, void (T::*fn)(int)) {
        return addMethod(name, ArgKind::Int, [fn](T& t, const CallArg& a) { (t.*fn)(argInt(a)); });
    }
    Schema& method(const char* name, void (T::*fn)(float)) {
        return addMethod(name, ArgKind::Float,
                         [fn](T& t, const CallArg& a) { (t.*fn)(argFloat(a)); });
    }
    Schema& method(const char* name, void (T::*fn)(bool)) {
        return addMethod(name, ArgKind::Bool,
                         [fn](T& t, const CallArg& a) { (t.*fn)(argBool(a)); });
    }
    Schema& method(const char* name, void (T::*fn)(std::string)) {
        return addMethod(name, ArgKind::Text,
                         [fn](T& t, const CallArg& a) { (t.*fn)(argText(a)); });
    }
    Schema& method(const char* name, void (T::*fn)(Object*)) {
        return addMethod(name, ArgKind::Object,
                         [fn](T& t, const CallArg& a) { (t.*fn)(argObject(a)); });
    }

    std::vector<ErasedField>& fields() { return fields_; }
    std::vector<ErasedMethod>& methods() { return methods_; }

    static int argInt(const CallArg& a);
    static float argFloat(const CallArg& a);
    static bool argBool(const CallArg& a);
    static std::string argText(const CallArg& a);
    static Object* argObject(const CallArg& a);

  private:
    Schema& addMethod(const char* name, ArgKind kind, std::function<void(T&, const CallArg&)> fn) {
        ErasedMethod m;
        m.name = name;
        m.arg = kind;
        m.call = [fn = std::move(fn)](void* self, const CallArg& a) {
            fn(*static_cast<T*>(self), a);
        };
        methods_.push_back(std::move(m));
        return *this;
    }
    std::vector<ErasedField> fields_;
    std::vector<ErasedMethod> methods_;
};

namespace detail {
int callArgInt(const CallArg& a);
float callArgFloat(const CallArg& a);
bool callArgBool(const CallArg& a);
std::string callArgText(const CallArg& a);
Object* callArgObject(const CallArg& a);
// Decodes a JSON object into a record or component via its fields: every key must be a field.
void decodeFields(const std::vector<ErasedField>& fields, void* self, const Json& j,
                  LoadContext& ctx, const std::vector<std::string>& allowedExtra = {});
void copyFields(const std::vector<ErasedField>& fields, const void* src, void* dst,
                const CloneMap& m);
}  // namespace detail

template <class T>
int Schema<T>::argInt(const CallArg& a) {
    return detail::callArgInt(a);
}
template <class T>
float Schema<T>::argFloat(const CallArg& a) {
    return detail::callArgFloat(a);
}
template <class T>
bool Schema<T>::argBool(const CallArg& a) {
    return detail::callArgBool(a);
}
template <class T>
std::string Schema<T>::argText(const CallArg& a) {
    return detail::callArgText(a);
}
template <class T>
Object* Schema<T>::argObject(const CallArg& a) {
    return detail::callArgObject(a);
}

// The fields of a plain record type, built once.
template <class R>
const std::vector<ErasedField>& recordFields() {
    static const std::vector<ErasedField> fields = [] {
        Schema<R> s;
        R::describe(s);
        return std::move(s.fields());
    }();
    return fields;
}

// Records: plain structs with `static void describe(Schema<R>&)` that are not components.
template <class R>
struct FieldCodec<R, std::enable_if_t<HasDescribe<R>::value && !std::is_base_of_v<Component, R>>> {
    static void decode(const Json& j, R& out, LoadContext& ctx) {
        if (!j.is_object()) return decodeError(ctx, j, "an object of fields");
        detail::decodeFields(recordFields<R>(), &out, j, ctx);
    }
    static void copy(const R& s, R& d, const CloneMap& m) {
        detail::copyFields(recordFields<R>(), &s, &d, m);
    }
};

template <class T>
const ComponentType& componentType() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = T::kTypeName;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t.factory = [] { return std::unique_ptr<Component>(new T()); };
        }
        t.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        if constexpr (HasDescribe<T>::value) {
            Schema<T> s;
            T::describe(s);
            t.fields = std::move(s.fields());
            t.methods = std::move(s.methods());
        }
        return t;
    }();
    return type;
}

// A bound call authored in content: {"target": "path", "method": "Name", "arg": value}.
// "component" may name the component type when several on the target have the method.
struct MethodBinding {
    Ref<Component> target;
    const ErasedMethod* method = nullptr;
    const ComponentType* type = nullptr;
    CallArg arg;
    std::string methodName;
    // Calls the method; false (and a log line) when the target has gone.
    bool call() const;
};

template <>
struct FieldCodec<MethodBinding> {
    static void decode(const Json& j, MethodBinding& out, LoadContext& ctx);
    static void copy(const MethodBinding& s, MethodBinding& d, const CloneMap& m);
};

// A list of bindings, called in order (a button's click, a slider's press, a timeline's end).
using Signal = std::vector<MethodBinding>;
void fire(const Signal& signal);

struct ComponentRegistrar {
    explicit ComponentRegistrar(const ComponentType& t) { ComponentRegistry::get().add(t); }
};

}  // namespace engine

#define ENGINE_REGISTER_CAT2(a, b) a##b
#define ENGINE_REGISTER_CAT(a, b) ENGINE_REGISTER_CAT2(a, b)
// In a .cpp: makes the component type nameable from content.
#define ENGINE_REGISTER_COMPONENT(T)                               \
    static const ::engine::ComponentRegistrar ENGINE_REGISTER_CAT( \
        kRegistrar_, __LINE__)(::engine::componentType<T>())
