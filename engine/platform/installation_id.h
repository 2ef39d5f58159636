// The identifier of one installation of the app, kept in its data folder.
//
// Analytics takes the device's unique identifier as its user id, so it must be the same at every
// start of one installation and different between installations. A headless run derives it from
// its seed (repeatable traces); the window app keeps it in `installation-id` in the data folder:
// 32 lower-case hex digits, made from the system's random source the first time and read back
// after. A file that is missing, damaged or unreadable is replaced when the folder may be written;
// a read-only run (another app owns the folder) uses a fresh one for this run only.
// Meets: the host (app/app_host.h), which hands it to the device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

inline constexpr const char* kInstallationIdFileName = "installation-id";

// `entropy` gives the random bits of a new identifier.
std::string installationIdentifier(const std::filesystem::path& folder, bool mayWrite,
                                   std::uint64_t (*entropy)());

}  // namespace engine
