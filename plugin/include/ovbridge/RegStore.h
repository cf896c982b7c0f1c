// Where the registry's keys and values are kept: a whole document loaded and saved at once.
#pragma once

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

// $OV_REGISTRY_FILE when set and not empty, else the file the installation writes.
std::string registryFilePath();

}  // namespace ov
