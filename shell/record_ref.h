// A reference from one content record to another record, by resource path.
//
// Content writes the path of the referenced record as a text ("Module\Shape\SpellDataHolder\STAR");
// loading the referring record loads the referenced one through the resource loader at once, so a
// path that names no record (or a broken one) is a content error of the referring file, reported
// with its field, the moment the referring record is loaded, not later when a spinner happens to
// draw that item. The loader's cache shares each record among everyone who refers to it; a
// reference holds it alive as long as the reference lives. null in content is an empty reference.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/schema.h"

template <class T>
class RecordRef {
  public:
    RecordRef() = default;
    RecordRef(std::string path, std::shared_ptr<const T> record)
        : path_(std::move(path)), record_(std::move(record)) {}

    // The record at `path`, or an empty reference when the path names none.
    static RecordRef load(std::string_view path) {
        return RecordRef(std::string(path), engine::resources::load<T>(path));
    }

    const T* get() const { return record_.get(); }
    const std::shared_ptr<const T>& shared() const { return record_; }
    const std::string& path() const { return path_; }
    explicit operator bool() const { return record_ != nullptr; }
    const T* operator->() const { return record_.get(); }
    const T& operator*() const { return *record_; }

  private:
    std::string path_;
    std::shared_ptr<const T> record_;
};

namespace engine {
template <class T>
struct FieldCodec<RecordRef<T>> {
    static void decode(const Json& j, RecordRef<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) return decodeError(ctx, j, "a record path");
        out = RecordRef<T>::load(j.get<std::string>());
        if (!out)
            ctx.error(std::string("no ") + T::kTypeName + " record at '" + j.get<std::string>() +
                      "'");
    }
    static void copy(const RecordRef<T>& s, RecordRef<T>& d, const CloneMap&) { d = s; }
};
}  // namespace engine
