/*
 * Turns the registry's App Paths entry into the editor's folder and program path: readEditorFolder
 * gives an empty string when the key opens but the value has no text, and nothing when the key
 * cannot open.
 */
#include "EditorLocation.h"

#include <climits>

#include "ovbridge/CRegistry.h"
#include "ovbridge/RegistryKeys.h"

namespace ov::plugin {

std::optional<std::string> readEditorFolder()
{
    CRegistry registry(0);
    if (!registry.Open(kAppPathsKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false))
        return std::nullopt;
    const char* text = registry[kAppPathsValue].GetText();
    return std::string(text ? text : "");
}

std::optional<EditorLocation> editorLocation(const std::string& folder)
{
    if (folder.empty() || folder.front() != '/')
        return std::nullopt;
    std::string program = folder;
    // Both "/opt/x/" and "/opt/x" give "/opt/x/ovbrevinor3_x64"; folder keeps its own form.
    if (program.back() != '/')
        program += '/';
    program += kEditorProgramName;
    return EditorLocation{folder, std::move(program)};
}

bool fitsPathLimit(const EditorLocation& location)
{
    return location.program.size() < PATH_MAX && location.folder.size() < PATH_MAX;
}

}  // namespace ov::plugin
