/*
 * Reads the stored identifier and returns it if it is well formed; otherwise makes a new one and
 * tries to store it. A failed save is logged but never stops the caller from getting an
 * identifier, which then lasts for this run only.
 */
#include "engine/platform/installation_id.h"

#include <cstdio>
#include <fstream>

#include "engine/assets/file_context.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Upper-case digits are refused too, so the accepted form is exactly what the "%016llx" below
// prints.
bool isIdentifier(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string installationIdentifier(const std::filesystem::path& folder, bool mayWrite,
                                   std::uint64_t (*entropy)()) {
    const std::filesystem::path file = folder / kInstallationIdFileName;
    std::string text;
    // The limit of 256 bytes leaves room for the 32 digits and line endings, while a much larger
    // file is not taken as an identifier.
    if (assets::readRegularFile(file.string(), 256, text, nullptr) == assets::FileRead::Ok) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (isIdentifier(text)) return text;
    }
    std::string id;
    // Two 64-bit values of 16 padded digits each make the 32.
    for (int i = 0; i < 2; ++i) {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(entropy()));
        id += buf;
    }
    if (!mayWrite) return id;
    // Written beside and renamed over, so a crash never leaves half an identifier.
    const std::filesystem::path temp = folder / (std::string(kInstallationIdFileName) + ".tmp");
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        if (!out.flush()) {
            logLine("device: cannot write " + file.string() + "; the analytics user id is new");
            return id;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        logLine("device: cannot write " + file.string() + "; the analytics user id is new");
    }
    return id;
}

}  // namespace engine
