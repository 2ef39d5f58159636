/*
 * Turns a content path into a measured picture without decoding its pixels. loadPicture cleans the
 * path, looks for a file, has it measured by the installed decoder or, without one, by headerOnly
 * and readPictureHeader, then checks the raster size and stamps the record before sharing it. The
 * decoder and the cache are function-local statics that loading, setPictureDecoder and
 * clearPictureCache share. A platform that wants its own raster sizes must install its decoder
 * before loading, since Pictures handed out earlier keep the measurements they were made with.
 */
#include "engine/assets/picture.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine {
namespace {
PictureDecoder& decoder() {
    static PictureDecoder d;
    return d;
}
// Keyed by the path as the caller wrote it, so a hit needs no normalising. The transparent
// comparison lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const PictureData>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const PictureData>, std::less<>> c;
    return c;
}

// The length test comes first because the unsigned subtraction would wrap for a string shorter
// than its suffix.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The value of attribute `name` inside the opening tag `tag`, or "".
std::string attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // A match counts only after white space: in `<svg stroke-width="2" width="10">` the first
        // "width" follows a hyphen and is passed over, the second is taken.
        bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        size_t p = pos + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char q = tag[p];
                // The value ends at the same kind of quote that opened it, so the other kind may
                // appear inside.
                size_t end = tag.find(q, p + 1);
                if (end != std::string_view::npos)
                    return std::string(tag.substr(p + 1, end - p - 1));
            }
        }
        // Steps past the rejected match, so the search moves on and ends.
        pos += name.size();
    }
    return {};
}

// A length in CSS pixels ("512", "512px", "10mm"...), or 0 when it is relative or unreadable.
float cssLength(const std::string& v) {
    if (v.empty()) return 0;
    char* end = nullptr;
    float n = std::strtof(v.c_str(), &end);
    // No digits leave `end` at the start. Writing the test as !(n > 0) turns away NaN along with
    // zero and negative numbers.
    if (end == v.c_str() || !(n > 0)) return 0;
    // Whatever follows the number is the unit: "10em" leaves "em", which matches nothing below and
    // gives 0.
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(),
                              [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               unit.end());
    if (unit.empty() || unit == "px") return n;
    // CSS fixes an inch at 96 pixels and 72 points, so "12pt" is 16 pixels; the centimetre and
    // millimetre cases divide by the same inch.
    if (unit == "pt") return n * 96.0f / 72.0f;
    if (unit == "pc") return n * 16.0f;
    if (unit == "in") return n * 96.0f;
    if (unit == "cm") return n * 96.0f / 2.54f;
    if (unit == "mm") return n * 96.0f / 25.4f;
    return 0;  // %, em...: no absolute size
}

// The opening tag of the SVG's root element (comments skipped), or "".
std::string_view svgRootTag(const std::string& text) {
    size_t p = 0;
    while ((p = text.find('<', p)) != std::string::npos) {
        if (text.compare(p, 4, "<!--") == 0) {
            size_t end = text.find("-->", p + 4);
            // An unclosed comment swallows the rest of the text, so there is no root to find.
            if (end == std::string::npos) return {};
            p = end + 3;
            continue;
        }
        // The character after "<svg" must end the name, or a longer element name beginning with
        // "svg" would match.
        if (text.compare(p, 4, "<svg") == 0 && p + 4 < text.size() &&
            (std::isspace(static_cast<unsigned char>(text[p + 4])) || text[p + 4] == '>')) {
            size_t close = text.find('>', p);
            if (close == std::string::npos) return {};
            // The result is a view into `text`, without the closing '>', and is valid only while
            // `text` lives.
            return std::string_view(text).substr(p, close - p);
        }
        ++p;
    }
    return {};
}

// Both attributes must give a length, or both sizes come from the viewBox: width="100%"
// height="50" with viewBox "0 0 24 12" gives 24 x 12. On false, w and h may already have been
// overwritten.
bool svgSize(const std::string& text, float& w, float& h) {
    std::string_view tag = svgRootTag(text);
    if (tag.empty()) return false;
    w = cssLength(attribute(tag, "width"));
    h = cssLength(attribute(tag, "height"));
    if (w > 0 && h > 0) return true;
    std::string vb = attribute(tag, "viewBox");
    // viewBox numbers may be parted by commas or spaces; turning "0,0,24,24" into "0 0 24 24" lets
    // the stream read both forms.
    for (char& c : vb)
        if (c == ',') c = ' ';
    std::istringstream in(vb);
    float x = 0, y = 0, vw = 0, vh = 0;
    if (!(in >> x >> y >> vw >> vh) || vw <= 0 || vh <= 0) return false;
    w = vw;
    h = vh;
    return true;
}

// Without a decoder (a test without the platform), the raster is the nominal size.
std::shared_ptr<PictureData> headerOnly(const std::string& file) {
    int w = 0, h = 0;
    std::string why;
    if (!readPictureHeader(file, w, h, &why)) {
        logLine("picture file " + file + " cannot be read: " + why);
        return nullptr;
    }
    auto d = std::make_shared<PictureData>();
    d->file = file;
    d->width = d->rasterWidth = w;
    d->height = d->rasterHeight = h;
    return d;
}

// The first serial is 1, so the 0 a PictureData starts with is not handed out.
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> n{0};
    return ++n;
}
}  // namespace

// width and height are written only on success; `why` may be null.
bool readPictureHeader(const std::string& file, int& width, int& height, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    // Never a FIFO, a device or a file beyond any picture we ship (see readRegularFile).
    std::string bytes, refused;
    if (assets::readRegularFile(file, assets::fileLimit::kPicture, bytes, &refused) !=
        assets::FileRead::Ok) {
        if (why) *why = refused.empty() ? "it cannot be opened" : refused;
        return false;
    }
    // The extension alone picks the format: what does not end in ".png" is read as SVG text.
    if (endsWith(file, ".png")) {
        // Signature, then the header chunk: length, "IHDR", width, height (big-endian).
        static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // 24 bytes reach just past the height: 8 of signature, 4 of length, 4 of "IHDR", 4 of
        // width and 4 of height.
        if (bytes.size() < 24) return fail("it is not a PNG file");
        const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
        if (!std::equal(kSignature, kSignature + 8, h) ||
            std::string_view(bytes.data() + 12, 4) != "IHDR")
            return fail("it is not a PNG file");
        // Each byte is widened to unsigned before shifting, so a high first byte cannot run into
        // an int's sign bit. Bytes 00 00 02 00 give 512.
        auto be32 = [](const unsigned char* p) {
            return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                   (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
        };
        std::uint32_t w = be32(h + 16), hh = be32(h + 20);
        // The upper bound is the largest 32-bit int, so the casts below keep the value.
        if (w == 0 || hh == 0 || w > 0x7fffffffu || hh > 0x7fffffffu)
            return fail("its header gives no valid size");
        width = int(w);
        height = int(hh);
        return true;
    }
    float w = 0, h = 0;
    if (!svgSize(bytes, w, h)) return fail("no SVG root with an absolute size or a viewBox");
    // Keeps the rounded values within int; the negated form also refuses NaN.
    if (!(w < 1e9f && h < 1e9f)) return fail("its size is out of range");
    // A size such as 0.3 rounds to 0 and is raised to 1, so a valid picture has at least one pixel
    // a side.
    width = std::max(1, int(std::lround(w)));
    height = std::max(1, int(std::lround(h)));
    return true;
}

const std::string& Picture::path() const {
    // An empty Picture needs a string that outlives the call, because path() returns a reference.
    static const std::string none;
    return data_ ? data_->path : none;
}

void setPictureDecoder(PictureDecoder d) {
    decoder() = std::move(d);
    // Cached sizes came from the previous decoder, so the next load of each path must measure
    // again.
    cache().clear();
}

void clearPictureCache() {
    // Pictures still held keep their data through the shared pointer; a later load makes a new
    // record with a new serial.
    cache().clear();
}

// Only successes are cached: a path that failed is looked up on disk, and logged, again at the
// next call.
Picture loadPicture(std::string_view path) {
    if (auto it = cache().find(path); it != cache().end()) return Picture(it->second);
    std::string why;
    std::string clean = normaliseAssetPath(path, &why);
    if (clean.empty()) {
        logLine("picture path \"" + std::string(path) + "\" refused: " + why);
        return {};
    }
    std::shared_ptr<PictureData> data;
    for (const char* ext : {".svg", ".png"}) {
        std::string file = contentPath("pictures/" + clean + ext);
        if (!std::filesystem::exists(file)) continue;
        // A null result moves on to the next extension, so a PNG can stand in for an SVG that
        // cannot be measured.
        data = decoder() ? decoder()(file) : headerOnly(file);
        if (data) break;
    }
    if (!data) {
        logLine("picture " + clean + " not found or unreadable");
        return {};
    }
    // The limit applies to the raster, not the nominal size: a side of 8192 passes and 8193 is
    // refused.
    if (data->rasterWidth <= 0 || data->rasterHeight <= 0 || data->rasterWidth > kMaxPictureSide ||
        data->rasterHeight > kMaxPictureSide) {
        logLine("picture " + clean + " refused: " + std::to_string(data->rasterWidth) + " x " +
                std::to_string(data->rasterHeight) + " pixels is beyond the limit of " +
                std::to_string(kMaxPictureSide) + " a side");
        return {};
    }
    // The record is still writable here; once cached it is shared as const, so its path and serial
    // must be set first.
    data->path = clean;
    data->serial = nextSerial();
    cache()[std::string(path)] = data;
    return Picture(data);
}

void FieldCodec<Picture>::decode(const Json& j, Picture& out, LoadContext& ctx) {
    // An explicit null means "no picture" and is no error, unlike a path that fails to load.
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) return decodeError(ctx, j, "a picture path");
    out = loadPicture(j.get<std::string>());
    if (!out) ctx.error("no picture '" + j.get<std::string>() + "'");
}

}  // namespace engine
