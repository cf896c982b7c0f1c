/*
 * Checks that the engine library defines exactly the ten expected names in its dynamic symbol
 * table. It runs the nm tool chosen at build time on the library and compares the set of names it
 * prints with the fixed list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// The ten exports of the engine, and nothing else.
const std::set<std::string> kAllExports = {
    "ovBrevinorRGB2",       "ovBrevinorRGB", "PSImage2QImage", "PSImageICC2QImage", "ovPreviewAutoLevel",
    "ovRGB2YCbCrAutoLevel", "psC1U8toU15",   "psC1U15toU8",    "ovSetupLib",        "setDebugTrace"};

// Names of the symbols the library defines in its dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const std::string& library)
{
    // The path sits in single quotes so that a path containing spaces stays one argument to the
    // shell.
    const std::string command = std::string(OV_NM) + " -D --defined-only '" + library + "'";
    // pclose is the deleter, so the pipe is closed on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    if (!pipe)
        return names;
    char line[1024];
    while (fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        // Each output line is address, kind letter and name; a line with fewer than three fields
        // is skipped.
        if (fields >> address >> kind >> name)
            names.insert(name);
    }
    return names;
}

TEST(ExportList, TheLibraryExportsExactlyTheTenExports)
{
    EXPECT_EQ(kAllExports.size(), 10u);
    EXPECT_EQ(definedDynamicSymbols(OV_ENGINE_LIBRARY), kAllExports);
}

}  // namespace
