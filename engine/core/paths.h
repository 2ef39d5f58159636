// Where the content lives. Every asset path of the engine is relative to this folder.
#pragma once

#include <string>
#include <string_view>

namespace engine {

void setContentRoot(std::string dir);
const std::string& contentRoot();
// contentRoot() + "/" + relative
std::string contentPath(std::string_view relative);

// Checks a relative asset path given by content or by an outside caller: "\" and "/" both separate
// folders; empty segments, "." and ".." segments, absolute paths, drive letters and NUL characters
// are refused. Returns the normalised path with "/" separators, or "" (and `why`) when refused.
std::string normaliseAssetPath(std::string_view path, std::string* why = nullptr);

}  // namespace engine
