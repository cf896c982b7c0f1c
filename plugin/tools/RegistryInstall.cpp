// Writes the two registry keys of an installation into a registry file, keeping
// whatever else the file holds:
//   ov_registry_install <registry file> <editor folder> <install folder>
// Both folders are stored absolute (a relative one, as `cmake --install --prefix build/install`
// gives it, is taken from the current folder, as the installation's files are) and ending in "/":
// the editor and the plug-in module read them from other folders.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegistryKeys.h"

namespace {

std::string asFolder(const std::string& given)
{
    std::string path = std::filesystem::absolute(given).lexically_normal().string();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

bool writeValue(const std::shared_ptr<ov::RegStore>& store, const char* key, const char* name, const std::string& value)
{
    std::unique_ptr<ov::RegKey> k = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, key, true, true);
    return k && k->setValue(ov::stringValue(name, value));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <registry file> <editor folder> <install folder>\n", argv[0]);
        return 2;
    }
    auto store = std::make_shared<ov::RegFileStore>(argv[1]);
    if (!writeValue(store, ov::kAppPathsKey, ov::kAppPathsValue, asFolder(argv[2])) ||
        !writeValue(store, ov::kInstallPathKey, ov::kDefaultValue, asFolder(argv[3]))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
