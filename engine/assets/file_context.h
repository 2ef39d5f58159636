// The load context of one content file: reports errors with file, object and field, and resolves
// object paths once every object of the file exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/schema.h"

namespace engine::assets {

class FileContext : public LoadContext {
public:
    explicit FileContext(std::string file) : file_(std::move(file)) {}

    void error(const std::string& message) override;
    void resolveObject(const std::string& path, std::function<std::string(Object*)> done) override;
    Object* currentObject() override { return current_; }

    void setCurrent(Object* o) { current_ = o; }
    void addRoot(Object* o) { roots_.push_back(o); }
    // Resolves every pending path (including ones added while resolving).
    void resolveAll();
    int errors() const { return errors_; }
    const std::string& file() const { return file_; }
    Object* lookup(const std::string& path, Object* from) const;

private:
    struct Pending {
        std::string path;
        Object* from;
        std::vector<std::string> fieldPath;
        std::function<std::string(Object*)> done;
    };
    std::string file_;
    Object* current_ = nullptr;
    std::vector<Object*> roots_;
    std::vector<Pending> pending_;
    int errors_ = 0;
};

void countContentError();

// Reading a content file that holds JSON. `Missing` when the file cannot be opened (the caller
// decides whether absence is an error), `Invalid` when it does not parse (`error` says why).
enum class JsonFile { Ok, Missing, Invalid };
JsonFile readJsonFile(const std::string& file, Json& out, std::string* error = nullptr);

}  // namespace engine::assets
