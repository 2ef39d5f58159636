#include "engine/assets/resources.h"

#include <map>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine::resources {

std::string resourceFile(std::string_view path) {
    std::string why;
    std::string clean = normaliseAssetPath(path, &why);
    if (clean.empty()) {
        logLine("resource path \"" + std::string(path) + "\" refused: " + why);
        return {};
    }
    return contentPath("resources/" + clean + ".json");
}

namespace detail {
namespace {
struct Cache {
    std::map<std::string, std::shared_ptr<void>, std::less<>> entries;
};
}  // namespace

std::shared_ptr<void> cached(const std::string& key) {
    auto& c = world().service<Cache>("engine.resources");
    auto it = c.entries.find(key);
    return it == c.entries.end() ? nullptr : it->second;
}

void store(const std::string& key, std::shared_ptr<void> value) {
    world().service<Cache>("engine.resources").entries[key] = std::move(value);
}

std::shared_ptr<const Json> readResource(std::string_view path, std::string* file) {
    std::string f = resourceFile(path);
    if (f.empty()) return nullptr;
    if (file) *file = f;
    auto j = std::make_shared<Json>();
    std::string why;
    assets::FileRead read = assets::FileRead::Ok;
    switch (assets::readJsonFile(f, *j, &why, &read)) {
        case assets::JsonFile::Missing:
            return nullptr;  // absent: the caller decides what that means
        case assets::JsonFile::Invalid:
            assets::countContentError();
            logLine(assets::invalidJsonLine(f, why, read));
            return nullptr;
        case assets::JsonFile::Ok:
            break;
    }
    if (!j->is_object()) {
        assets::countContentError();
        logLine(f + ": a resource file holds one JSON object");
        return nullptr;
    }
    return j;
}

bool decodeResource(const Json& j, const std::string& file, const char* typeName,
                    const std::function<void(const Json&, LoadContext&)>& decode) {
    assets::FileContext ctx(file);
    if (!j.contains("type") || !j["type"].is_string()) {
        ctx.error("a resource names its \"type\"");
        return false;
    }
    if (typeName && j["type"].get<std::string>() != typeName) {
        ctx.error("holds a " + j["type"].get<std::string>() + ", not a " + typeName);
        return false;
    }
    // A field that cannot be read (a clip file that is missing or broken, a misspelt key) is an
    // error of the file and stays empty; the rest of the record is still the item's, so the
    // record loads. Only a file that is not this kind of record gives none.
    decode(j, ctx);
    ctx.resolveAll();
    return true;
}

}  // namespace detail
}  // namespace engine::resources
