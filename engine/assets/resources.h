// The resource loader: records by path under content/resources/.
//
// A path uses "\" or "/" between folders and has no extension: "Words\APPLE" is the file
// content/resources/Words/APPLE.json. A path that would leave content/resources/ (an absolute path,
// "..", a drive letter) is refused and logged. A path that names no file yields no record, quietly;
// each caller decides what absence means. A file that is not JSON, or holds another type, is
// logged and yields no record; a field that cannot be read (a bad value, a misspelt key, a sound or
// picture that is missing or broken) is logged with its field and left empty, and the rest of the
// record loads.
//
// A resource file is a JSON object whose "type" names what it holds. A record type (a struct with
// `static constexpr const char* kTypeName` and `static void describe(Schema<T>&)`) takes its fields
// from the other keys; any other kind with a FieldCodec (a sound clip, a template, a picture) takes
// its value from "value": {"type": "AudioClip", "value": "voices/numbers/7/name"}.
// Loaded resources are cached per world and shared read-only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/paths.h"
#include "engine/core/schema.h"
#include "engine/core/world.h"

namespace engine::resources {

namespace detail {
// Reads and checks the file; null when absent or refused (refusals and parse errors are logged).
std::shared_ptr<const Json> readResource(std::string_view path, std::string* file);
std::shared_ptr<void> cached(const std::string& key);
void store(const std::string& key, std::shared_ptr<void> value);
// A LoadContext for one resource file (records cannot reference scene objects).
class ResourceContext;
bool decodeResource(const Json& j, const std::string& file, const char* typeName,
                    const std::function<void(const Json&, LoadContext&)>& decode);
}  // namespace detail

template <class T>
std::shared_ptr<const T> load(std::string_view path) {
    std::string key = std::string(typeid(T).name()) + "|" + normaliseAssetPath(path);
    if (auto hit = detail::cached(key)) return std::static_pointer_cast<const T>(hit);
    std::string file;
    auto j = detail::readResource(path, &file);
    if (!j) return nullptr;
    auto value = std::make_shared<T>();
    const char* typeName = nullptr;
    if constexpr (requires { T::kTypeName; }) typeName = T::kTypeName;
    bool ok =
        detail::decodeResource(*j, file, typeName, [&value](const Json& body, LoadContext& ctx) {
            if constexpr (HasDescribe<T>::value) {
                engine::detail::decodeFields(recordFields<T>(), value.get(), body, ctx, {"type"});
            } else {
                if (!body.contains("value")) return ctx.error("the resource has no \"value\"");
                for (auto it = body.begin(); it != body.end(); ++it)
                    if (it.key() != "type" && it.key() != "value")
                        ctx.error("unknown key '" + it.key() + "'");
                ctx.fieldPath.push_back("value");
                FieldCodec<T>::decode(body["value"], *value, ctx);
                ctx.fieldPath.pop_back();
            }
        });
    if (!ok) return nullptr;
    detail::store(key, value);
    return value;
}

// The file a resource path stands for, or "" when the path is refused (and logged).
std::string resourceFile(std::string_view path);

}  // namespace engine::resources
