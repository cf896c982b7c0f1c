/*
 * Stores a registry document in a text file and chooses which file to use. load and save read and
 * write the whole file through the text-format parser and formatter. The path comes from the first
 * that applies of three sources. First is OV_REGISTRY_FILE from the environment. Second is an
 * existing registry.reg under etc/orvelworks of the installation prefix worked out from this
 * binary's own folder. Last is a fixed default.
 */
#include "ovbridge/RegFileStore.h"

#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

#include "ovbridge/RegTextFormat.h"
#include "ovbridge/TextFile.h"

#ifndef OV_REGISTRY_DEFAULT_FILE
// Each of these paths can be overridden when building.
#define OV_REGISTRY_DEFAULT_FILE "/etc/orvelworks/registry.reg"
#endif
#ifndef OV_EDITOR_INSTALL_SUBDIR
#define OV_EDITOR_INSTALL_SUBDIR "bin"
#endif
#ifndef OV_PLUGIN_INSTALL_SUBDIR
#define OV_PLUGIN_INSTALL_SUBDIR "lib/orvelbrevinor3/plugins"
#endif

namespace ov {
namespace {

namespace fs = std::filesystem;

// The prefix below which folder is the relative folder: "/opt/ob" for "/opt/ob/bin" and "bin".
std::optional<fs::path> prefixBelow(const fs::path& folder, const fs::path& relative)
{
    // Only a non-empty relative path and an absolute folder can be matched.
    const fs::path inside = relative.lexically_normal();
    if (inside.empty() || inside.is_absolute() || !folder.is_absolute())
        return std::nullopt;
    std::vector<fs::path> parts;
    for (const fs::path& part : inside)
        if (!part.empty() && part != ".")
            parts.push_back(part);
    fs::path at = folder.lexically_normal();
    if (at.filename().empty())
        at = at.parent_path();  // a trailing "/"
    // Walks the parts from the last one, stripping one folder name per part. For
    // "/opt/ob/lib/x/plugins" and "lib/x/plugins" this strips plugins, x and lib and returns
    // "/opt/ob". A mismatch, or reaching the root before all parts match, fails.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (at.filename() != *part || at == at.root_path())
            return std::nullopt;
        at = at.parent_path();
    }
    return parts.empty() ? std::nullopt : std::optional(at);
}

}  // namespace

RegLoad RegFileStore::load(RegDocument& document) const
{
    // The document is cleared first, so a failed load leaves it empty.
    document = {};
    std::string text;
    if (const int err = readTextFile(path_, text))
        return err == ENOENT ? RegLoad::Missing : RegLoad::Failed;
    document = parseRegText(text);
    return RegLoad::Loaded;
}

// replaceTextFile reports success with 0.
bool RegFileStore::save(const RegDocument& document) { return replaceTextFile(path_, formatRegText(document)) == 0; }

std::string installationRegistryFile(const std::filesystem::path& codeFile)
{
    const fs::path folder = codeFile.parent_path();
    // The editor's folder is tried before the plugin folder. The first prefix found wins, whether
    // or not its file exists.
    for (const char* relative : {OV_EDITOR_INSTALL_SUBDIR, OV_PLUGIN_INSTALL_SUBDIR}) {
        if (const std::optional<fs::path> prefix = prefixBelow(folder, relative))
            return (*prefix / "etc" / "orvelworks" / "registry.reg").string();
    }
    return {};
}

std::filesystem::path ownCodeFile()
{
    Dl_info info{};
    link_map* map = nullptr;
    // With RTLD_DL_LINKMAP, dladdr1 finds the link map of the object that contains this function.
    // A shared library therefore gets its own path rather than the host program's.
    if (::dladdr1(reinterpret_cast<void*>(&ownCodeFile), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) &&
        map && map->l_name && *map->l_name) {
        std::error_code ec;
        // A relative name is resolved against the current directory, and symlinks in its existing
        // parts are resolved. Any error gives an empty path.
        const fs::path file = fs::weakly_canonical(fs::absolute(map->l_name, ec), ec);
        return ec ? fs::path() : file;
    }
    // The program itself: its link map has no name.
    std::error_code ec;
    // An empty path comes back when /proc/self/exe cannot be read.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program;
}

std::string registryFilePathFor(const std::filesystem::path& codeFile)
{
    const char* fromEnv = std::getenv("OV_REGISTRY_FILE");
    if (fromEnv && *fromEnv)
        return fromEnv;
    const std::string installed = installationRegistryFile(codeFile);
    std::error_code ec;
    // The installed file is used only when it exists; an error from exists counts as absent.
    if (!installed.empty() && fs::exists(installed, ec))
        return installed;
    return OV_REGISTRY_DEFAULT_FILE;
}

std::string registryFilePath() { return registryFilePathFor(ownCodeFile()); }

// Each call creates a new store for the path resolved at that moment.
std::shared_ptr<RegStore> systemRegistryStore() { return std::make_shared<RegFileStore>(registryFilePath()); }

}  // namespace ov
