// Replacing a whole file so that a reader, a crash or a full disk never sees half of it: the text
// goes to a temporary file of its own in the same folder, is synced, and is renamed over the old
// file; the folder is synced after. On any failure the old file stays as it was and `problem`
// (when given) says what went wrong.
// Meets: the event log's trimming and clearing, files the app saves for the user.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

bool replaceFile(const std::filesystem::path& file, std::string_view text,
                 std::string* problem = nullptr);

}  // namespace engine
