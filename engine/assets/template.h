// Object templates: authored object trees under content/templates/NAME.json, loaded once per world
// into a dormant holding area and cloned on demand (Object::instantiate).
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/schema.h"

namespace engine {

struct Template {
    Ref<Object> root;
    std::string name;
    explicit operator bool() const { return static_cast<bool>(root); }
    // A live copy under `parent` (or a root of the active scene); null when the template is absent.
    Object* instantiate(Object* parent = nullptr) const;
};

namespace assets {
// The template named `name` (content/templates/NAME.json; "/" or "\" folders allowed), loaded on
// first use. An empty Template and a log line when it is missing or broken.
Template loadTemplate(std::string_view name);
}  // namespace assets

template <>
struct FieldCodec<Template> {
    static void decode(const Json& j, Template& out, LoadContext& ctx);
    static void copy(const Template& s, Template& d, const CloneMap&) { d = s; }
};

}  // namespace engine
