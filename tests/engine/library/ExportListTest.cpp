#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// The exports the library defines so far; the rest of the ten follow with their features.
const std::set<std::string> kBuiltExports = {"ovSetupLib",     "setDebugTrace",    "psC1U8toU15",
                                             "psC1U15toU8",    "PSImage2QImage",   "PSImageICC2QImage",
                                             "ovPreviewAutoLevel", "ovRGB2YCbCrAutoLevel", "ovBrevinorRGB2"};

const std::set<std::string> kAllExports = {
    "ovBrevinorRGB2",     "ovBrevinorRGB",        "PSImage2QImage", "PSImageICC2QImage", "ovPreviewAutoLevel",
    "ovRGB2YCbCrAutoLevel", "psC1U8toU15",        "psC1U15toU8",    "ovSetupLib",        "setDebugTrace"};

// Names of the symbols the library defines in its dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const std::string& library)
{
    const std::string command = std::string(OV_NM) + " -D --defined-only '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    if (!pipe)
        return names;
    char line[1024];
    while (fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name)
            names.insert(name);
    }
    return names;
}

TEST(ExportList, TheLibraryExportsExactlyTheBuiltExports)
{
    const std::set<std::string> names = definedDynamicSymbols(OV_ENGINE_LIBRARY);
    EXPECT_EQ(names, kBuiltExports);
}

TEST(ExportList, EveryBuiltExportIsOneOfTheTen)
{
    for (const std::string& name : kBuiltExports)
        EXPECT_TRUE(kAllExports.count(name)) << name;
    EXPECT_EQ(kAllExports.size(), 10u);
}

}  // namespace
