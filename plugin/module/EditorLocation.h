// Where the editor program lies: the folder of the registry's App Paths entry.
#pragma once

#include <optional>
#include <string>

namespace ov::plugin {

inline constexpr const char* kEditorProgramName = "ovbrevinor3_x64";

struct EditorLocation {
    std::string folder;   // the working directory of the editor
    std::string program;  // folder + "/" + kEditorProgramName
};

// The App Paths "Path" value; empty when the key cannot be read.
std::optional<std::string> readEditorFolder();

// The location for a folder from the registry. Empty for a folder that is empty or
// relative: it would start a program from wherever the host happens to be.
std::optional<EditorLocation> editorLocation(const std::string& folder);

// Whether the program path fits the system's path limit.
bool fitsPathLimit(const EditorLocation& location);

}  // namespace ov::plugin
