// Pictures: images that content names by path ("items/apple", "ui/wheel") under content/pictures/.
//
// A picture is decoded once (SVG or PNG, by the platform's image decoder) and shared. The engine
// reads only its size; the renderer reads its pixels. Content gives a picture as a path without
// extension; ".svg" is tried first, then ".png".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/schema.h"

namespace engine {

struct PictureData {
    std::string path;  // as named by content, e.g. "items/apple"
    std::string file;  // the file it was read from
    int width = 0, height = 0;
    std::shared_ptr<void> pixels;  // the decoder's own surface (RGBA), for the renderer
};

class Picture {
public:
    Picture() = default;
    explicit Picture(std::shared_ptr<const PictureData> d) : data_(std::move(d)) {}
    explicit operator bool() const { return data_ != nullptr; }
    const std::string& path() const;
    Vec2 size() const { return data_ ? Vec2(float(data_->width), float(data_->height)) : Vec2{}; }
    const PictureData* data() const { return data_.get(); }
    bool operator==(const Picture& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<const PictureData> data_;
};

// Decodes one file into RGBA pixels. Installed by the platform; without one, pictures load with a
// size read from the file's header (PNG, or the SVG's width/height) and no pixels.
using PictureDecoder = std::function<std::shared_ptr<PictureData>(const std::string& file)>;
void setPictureDecoder(PictureDecoder d);

// The picture at `path` (cached). An empty Picture and a log line when it cannot be found.
Picture loadPicture(std::string_view path);
void clearPictureCache();

template <>
struct FieldCodec<Picture> {
    static void decode(const Json& j, Picture& out, LoadContext& ctx);
    static void copy(const Picture& s, Picture& d, const CloneMap&) { d = s; }
};

}  // namespace engine
