// Where the registry's keys and values are kept: a whole document loaded and saved at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ovbridge/RegDocument.h"

namespace ov {

enum class RegLoad {
    Loaded,   // the document was read
    Missing,  // there is no store yet: an empty document
    Failed,   // the store exists but cannot be read
};

class RegStore {
public:
    virtual ~RegStore() = default;
    virtual RegLoad load(RegDocument& document) const = 0;
    // Replaces the whole store; false when it cannot be written (nothing changed then).
    virtual bool save(const RegDocument& document) = 0;
};

// The store the plug-in module and the editor read: the file registryFilePath() names.
std::shared_ptr<RegStore> systemRegistryStore();

// The registry file: $OV_REGISTRY_FILE when set and not empty; else the registry file of the
// installation this code runs from (see installationRegistryFile), when that file exists; else
// the file that an installation into the configured prefix writes. The plug-in module and the
// editor both find theirs so, each from its own file.
std::string registryFilePath();

// registryFilePath as seen from the code file codeFile (a program or a plug-in module).
std::string registryFilePathFor(const std::filesystem::path& codeFile);

// The registry file of the installation holding codeFile: PREFIX/etc/orvelworks/registry.reg
// when codeFile lies in PREFIX's editor folder (PREFIX/bin) or plug-in folder
// (PREFIX/lib/orvelbrevinor3/plugins); empty for a file elsewhere.
std::string installationRegistryFile(const std::filesystem::path& codeFile);

// The file of the running code that holds this function: the plug-in module when it is linked
// into one, else the program. Empty when the system does not tell.
std::filesystem::path ownCodeFile();

}  // namespace ov
