// The registry keys the system reads, and the name the editor program has there.
#pragma once

namespace ov {

// HKEY_LOCAL_MACHINE: the editor's folder, value "Path" (ending in "/").
inline constexpr const char* kAppPathsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ovbrevinor3_x64.exe";
inline constexpr const char* kAppPathsValue = "Path";

// HKEY_LOCAL_MACHINE: the install folder as the key's default value (ending in "/"),
// used as a prefix of the presets folder and the user guide.
inline constexpr const char* kInstallPathKey = "SOFTWARE\\Wow6432Node\\Orvel Works\\Orvel Brevinor 3\\InstallPath";
inline constexpr const char* kDefaultValue = "";

}  // namespace ov
