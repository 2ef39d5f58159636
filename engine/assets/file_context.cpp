#include "engine/assets/file_context.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine::assets {
namespace {
int gContentErrors = 0;
}

void countContentError() { ++gContentErrors; }
int contentErrorCount() { return gContentErrors; }

void FileContext::error(const std::string& message) {
    ++errors_;
    countContentError();
    std::string line = file_;
    if (current_) line += ": object '" + current_->path() + "'";
    if (!fieldPath.empty()) line += ": field '" + fieldPathText() + "'";
    logLine(line + ": " + message);
}

void FileContext::resolveObject(const std::string& path, std::function<std::string(Object*)> done) {
    pending_.push_back({path, current_, fieldPath, std::move(done)});
}

Object* FileContext::lookup(const std::string& path, Object* from) const {
    if (path == ".") return from;
    if (path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
        Object* cur = from;
        std::string_view rest = path;
        while (!rest.empty() && cur) {
            size_t slash = rest.find('/');
            std::string_view seg = rest.substr(0, slash);
            if (seg == "..") cur = cur->parent();
            else if (seg != "." && !seg.empty()) cur = cur->find(seg);
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        return cur;
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Object* o = r->find(std::string_view(path).substr(slash + 1))) return o;
    }
    return nullptr;
}

void FileContext::resolveAll() {
    while (!pending_.empty()) {
        auto batch = std::move(pending_);
        pending_.clear();
        for (auto& p : batch) {
            current_ = p.from;
            fieldPath = p.fieldPath;
            Object* o = lookup(p.path, p.from);
            if (!o) {
                error("no object at '" + p.path + "'");
                continue;
            }
            std::string problem = p.done(o);
            if (!problem.empty()) error(problem);
        }
    }
    current_ = nullptr;
    fieldPath.clear();
}

JsonFile readJsonFile(const std::string& file, Json& out, std::string* error) {
    std::ifstream in(file);
    if (!in) return JsonFile::Missing;
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        out = Json::parse(ss.str());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return JsonFile::Invalid;
    }
    return JsonFile::Ok;
}

}  // namespace engine::assets
