// The load context of one content file: reports errors with file, object and field, and resolves
// object paths once every object of the file exists.
#pragma once

#include <cstddef>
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

// Reading a file the app did not make in this run (content, settings, scripts, the event log).
//
// A name can stand for anything: a FIFO that would block the first frame forever, a link to
// /dev/zero that never ends, a folder, a file far larger than anything we ship. So a file is
// opened without blocking (O_NONBLOCK), checked with fstat to be a regular file, and read only
// when it is within the limit for its kind; anything else is refused with a reason, and nothing
// waits. Every reader of the app goes through here.
namespace fileLimit {
inline constexpr std::size_t kSettings = 1u << 20;   // a few dozen keys; a megabyte is plenty
inline constexpr std::size_t kContent = 16u << 20;   // a scene, template, record, rig or clip file
inline constexpr std::size_t kScript = 4u << 20;     // an automation script
inline constexpr std::size_t kEventLog = 16u << 20;  // the on-device event log
inline constexpr std::size_t kSound = 32u << 20;     // a WAV file (the longest music is ~1 MB)
inline constexpr std::size_t kPicture = 16u << 20;   // an SVG or PNG file
}  // namespace fileLimit

enum class FileRead {
    Ok,
    Missing,     // no such file (or a dangling link)
    NotAFile,    // a folder, FIFO, socket or device
    TooLarge,    // larger than the limit given
    Unreadable,  // no permission, or the read failed
};
// Reads all of `file` into `out` when it is a regular file of at most `maxBytes`. Otherwise `out`
// is empty and `why` (when given) says what the file is, e.g. "is not a regular file (a FIFO)".
FileRead readRegularFile(const std::string& file, std::size_t maxBytes, std::string& out,
                         std::string* why = nullptr);

// Reading a content file that holds JSON (at most fileLimit::kContent). `Missing` when the file
// cannot be opened (the caller decides whether absence is an error), `Invalid` when it does not
// parse or is refused by readRegularFile (`error` says why).
enum class JsonFile { Ok, Missing, Invalid };
// `read` (when given) tells a refusal (not FileRead::Ok) from a parse error.
JsonFile readJsonFile(const std::string& file, Json& out, std::string* error = nullptr,
                      FileRead* read = nullptr);
// The log line for an Invalid file: "FILE: not valid JSON: WHY", or "FILE: the file WHY".
std::string invalidJsonLine(const std::string& file, const std::string& error, FileRead read);

}  // namespace engine::assets
