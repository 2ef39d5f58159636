/*
 * Holds one content folder for the whole program, "content" until setContentRoot replaces it, and
 * checks relative asset paths. contentPath only joins strings, so a path that needs checking has
 * to go through normaliseAssetPath first.
 */
#include "engine/core/paths.h"

namespace engine {
namespace {
std::string& root() {
    static std::string r = "content";
    return r;
}
}  // namespace

// Trailing slashes are dropped so that contentPath does not double them; a lone "/" is kept.
void setContentRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    root() = std::move(dir);
}
const std::string& contentRoot() {
    return root();
}
std::string contentPath(std::string_view relative) {
    return root() + "/" + std::string(relative);
}

std::string normaliseAssetPath(std::string_view path, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return std::string();
    };
    if (path.empty()) return refuse("the path is empty");
    if (path.find('\0') != std::string_view::npos) return refuse("the path holds a NUL character");
    if (path.front() == '/' || path.front() == '\\') return refuse("the path is absolute");
    if (path.size() >= 2 && path[1] == ':') return refuse("the path names a drive");
    std::string out;
    size_t start = 0;
    // `<=` lets the loop see the empty segment after a trailing separator: for "a/" start reaches
    // 2, the size, and the result is "a". In "a//b" the empty segment ends before the size, so the
    // path is refused.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view seg = path.substr(start, end - start);
        if (seg.empty()) {
            if (end == path.size()) break;  // one trailing separator is harmless
            return refuse("the path has an empty folder name");
        }
        if (seg == "." || seg == "..") return refuse("the path leaves its folder");
        if (!out.empty()) out += '/';
        out += seg;
        start = end + 1;
    }
    if (out.empty()) return refuse("the path is empty");
    return out;
}

}  // namespace engine
