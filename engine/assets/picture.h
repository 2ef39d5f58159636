// Pictures: images that content names by path ("items/apple", "ui/wheel") under content/pictures/.
//
// Loading a picture reads only its size: a PNG's header, an SVG root's width and height (else its
// viewBox). Layout and the headless runner need nothing more, so a run that draws nothing decodes
// no pixels at all. The renderer decodes the pixels when it first draws the picture, keeps them as
// a texture while they are drawn and drops them once they are not. Content gives a picture as a
// path without extension; ".svg" is tried first, then ".png".
//
// A picture whose pixels would be larger than kMaxPictureSide on a side is refused with a log line
// and loads as an empty picture: a damaged or hostile header must not make the decoder ask for
// gigabytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/schema.h"

namespace engine {

inline constexpr int kMaxPictureSide = 8192;

struct PictureData {
    std::string path;                       // as named by content, e.g. "items/apple"
    std::string file;                       // the file it is read from
    int width = 0, height = 0;              // nominal size, what layout uses
    int rasterWidth = 0, rasterHeight = 0;  // the size the decoder makes its pixels at
    std::uint64_t serial = 0;               // unique for the run: the renderer's cache key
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

// Measures one file: its nominal size and the size its pixels will be decoded at. Installed by the
// platform; without one the size comes from the file's header and the raster is the nominal size.
// Null (after a log line naming the file) when the file cannot be read as a picture.
using PictureDecoder = std::function<std::shared_ptr<PictureData>(const std::string& file)>;
void setPictureDecoder(PictureDecoder d);

// The nominal size in a picture file's header, without decoding it: a PNG's (its signature and
// header chunk checked), an SVG's root width and height when both are absolute lengths, else its
// viewBox. False, with the reason in `why`, when the file has none.
bool readPictureHeader(const std::string& file, int& width, int& height, std::string* why);

// The picture at `path` (cached). An empty Picture and a log line when it cannot be found.
Picture loadPicture(std::string_view path);
void clearPictureCache();

template <>
struct FieldCodec<Picture> {
    static void decode(const Json& j, Picture& out, LoadContext& ctx);
    static void copy(const Picture& s, Picture& d, const CloneMap&) { d = s; }
};

}  // namespace engine
