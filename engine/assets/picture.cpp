#include "engine/assets/picture.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine {
namespace {
PictureDecoder& decoder() {
    static PictureDecoder d;
    return d;
}
std::map<std::string, std::shared_ptr<const PictureData>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const PictureData>, std::less<>> c;
    return c;
}

// A size attribute as whole pixels: "..." or "1e99" is no size (0), never an exception.
int sizeAttribute(const std::string& text) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0) || v > 1e6f) return 0;
    return static_cast<int>(v);
}

// Without a decoder (a test without the platform), the size still comes from the file.
std::shared_ptr<PictureData> headerOnly(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto d = std::make_shared<PictureData>();
    d->file = file;
    if (file.size() > 4 && file.substr(file.size() - 4) == ".png") {
        unsigned char h[24] = {};
        in.read(reinterpret_cast<char*>(h), 24);
        if (in.gcount() < 24) return nullptr;
        d->width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
        d->height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
        return d;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::smatch m;
    static const std::regex viewBox(R"(viewBox\s*=\s*"\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+))");
    static const std::regex width(R"(<svg[^>]*\swidth\s*=\s*"([\d.]+))");
    static const std::regex height(R"(<svg[^>]*\sheight\s*=\s*"([\d.]+))");
    if (std::regex_search(text, m, width)) d->width = sizeAttribute(m[1]);
    if (std::regex_search(text, m, height)) d->height = sizeAttribute(m[1]);
    if ((d->width == 0 || d->height == 0) && std::regex_search(text, m, viewBox)) {
        d->width = sizeAttribute(m[1]);
        d->height = sizeAttribute(m[2]);
    }
    return d;
}
}  // namespace

const std::string& Picture::path() const {
    static const std::string none;
    return data_ ? data_->path : none;
}

void setPictureDecoder(PictureDecoder d) {
    decoder() = std::move(d);
    cache().clear();
}

void clearPictureCache() { cache().clear(); }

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
        data = decoder() ? decoder()(file) : headerOnly(file);
        if (data) break;
    }
    if (!data) {
        logLine("picture " + clean + " not found or unreadable");
        return {};
    }
    data->path = clean;
    cache()[std::string(path)] = data;
    return Picture(data);
}

void FieldCodec<Picture>::decode(const Json& j, Picture& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) return decodeError(ctx, j, "a picture path");
    out = loadPicture(j.get<std::string>());
    if (!out) ctx.error("no picture '" + j.get<std::string>() + "'");
}

}  // namespace engine
