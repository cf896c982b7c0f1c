#include "ovbridge/RegFileStore.h"

#include <cerrno>
#include <cstdlib>

#include "ovbridge/RegTextFormat.h"
#include "ovbridge/TextFile.h"

#ifndef OV_REGISTRY_DEFAULT_FILE
#define OV_REGISTRY_DEFAULT_FILE "/etc/orvelworks/registry.reg"
#endif

namespace ov {

RegLoad RegFileStore::load(RegDocument& document) const
{
    document = {};
    std::string text;
    if (const int err = readTextFile(path_, text))
        return err == ENOENT ? RegLoad::Missing : RegLoad::Failed;
    document = parseRegText(text);
    return RegLoad::Loaded;
}

bool RegFileStore::save(const RegDocument& document) { return replaceTextFile(path_, formatRegText(document)) == 0; }

std::string registryFilePath()
{
    const char* fromEnv = std::getenv("OV_REGISTRY_FILE");
    if (fromEnv && *fromEnv)
        return fromEnv;
    return OV_REGISTRY_DEFAULT_FILE;
}

std::shared_ptr<RegStore> systemRegistryStore() { return std::make_shared<RegFileStore>(registryFilePath()); }

}  // namespace ov
