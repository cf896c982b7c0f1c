/*
 * Tests the registry kept in a text file in the .reg export format: reading and writing that text,
 * the file store that CRegistry and RegKey read and write through, how the file's path is found,
 * and what the install step writes. A store loads and parses the whole file into a RegDocument;
 * keys read values from it, and a write formats the whole document and replaces the file. The path
 * comes first from OV_REGISTRY_FILE, then from the installation the code runs from, then from the
 * configured prefix.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "ovbridge/CRegistry.h"
#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegTextFormat.h"
#include "ovbridge/RegistryKeys.h"

namespace {

using ov::RegDocument;
using ov::RegValue;

// Mixes CRLF and LF line ends; the second header is in lower case yet is found by the key
// constants' names, a hex value goes on over a backslash line break, and the lines from "Broken"
// on, like the deleted key and its value, must be skipped.
const char* const kFixture =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; a comment\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ovbrevinor3_x64.exe]\r\n"
    "\"Path\"=\"/opt/orvel works/brevinor3/\"\r\n"
    "\r\n"
    "[hkey_local_machine\\software\\wow6432node\\orvel works\\orvel brevinor 3\\installpath]\n"
    "@=\"C:\\\\Program Files\\\\Orvel \\\"Works\\\"\"\n"
    "\"Count\"=dword:0000002A\n"
    "\"Blob\"=hex:01,02,\\\n"
    "  ff\n"
    "\"List\"=hex(7):61,00,62,00,00\n"
    "\"Broken\"=\"no end\n"
    "\"BadHex\"=hex:1g\n"
    "\"BadDword\"=dword:123456789\n"
    "\"Unknown\"=qword:1\n"
    "\"Deleted\"=-\n"
    "garbage line\n"
    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Removed]\n"
    "\"Ignored\"=\"x\"\n";

TEST(RegTextFormat, ParsesTheExportSubsetAndSkipsMalformedLines)
{
    RegDocument doc = ov::parseRegText(kFixture);
    // Only the two kept keys: the deleted key and its value add none.
    ASSERT_EQ(doc.keys.size(), 2u);
    ov::RegKeyData* app = doc.findKey(std::string("HKEY_LOCAL_MACHINE\\") + ov::kAppPathsKey);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->values, std::vector<RegValue>{ov::stringValue("Path", "/opt/orvel works/brevinor3/")});

    ov::RegKeyData* install = doc.findKey(std::string("HKEY_LOCAL_MACHINE\\") + ov::kInstallPathKey);
    ASSERT_NE(install, nullptr);
    ASSERT_EQ(install->values.size(), 4u);
    EXPECT_EQ(install->values[0], ov::stringValue("", "C:\\Program Files\\Orvel \"Works\""));
    // dword:0000002A reads as 42, and the hex value joined over its line break gives the three
    // bytes 01, 02 and ff.
    EXPECT_EQ(install->values[1], ov::dwordValue("Count", 42));
    EXPECT_EQ(install->values[2], (RegValue{"Blob", REG_BINARY, {1, 2, 0xff}}));
    EXPECT_EQ(install->values[3], (RegValue{"List", REG_MULTI_SZ, {'a', 0, 'b', 0, 0}}));
}

TEST(RegTextFormat, FormatThenParseGivesTheSameDocument)
{
    // The values cover quotes and backslashes in names and values, a line break inside a string, a
    // string with no closing NUL, an empty binary and an expandable string; a key with no values
    // must come back too.
    RegDocument doc;
    doc.addKey("HKEY_CURRENT_USER\\SOFTWARE\\A").values = {
        ov::stringValue("", "default"),
        ov::stringValue("Quote\"And\\Slash", "va\"l\\ue"),
        ov::dwordValue("D", 0xFFFFFFFFu),
        RegValue{"Bin", REG_BINARY, {0, 1, 254, 255}},
        RegValue{"Multi", REG_MULTI_SZ, {'x', 0, 0}},
        RegValue{"LineBreak", REG_SZ, {'a', '\n', 'b', 0}},
        RegValue{"NoNul", REG_SZ, {'a', 'b'}},
        RegValue{"Empty", REG_BINARY, {}},
        RegValue{"Expand", REG_EXPAND_SZ, {'%', 0}},
    };
    doc.addKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\B");
    EXPECT_EQ(ov::parseRegText(ov::formatRegText(doc)), doc);
}

class RegFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test writes the fixture into its own folder and points the store at it through the
        // environment.
        ovtest::writeFile(file(), kFixture);
        env_.set("OV_REGISTRY_FILE", file());
    }
    std::string file() const { return dir_.str("registry.reg"); }

    ovtest::TempDir dir_;
    ovtest::EnvGuard env_;
};

TEST_F(RegFileStoreTest, TheSystemStoreIsTheFileNamedByTheEnvironment)
{
    EXPECT_EQ(ov::registryFilePath(), file());
    CRegistry reg;
    ASSERT_TRUE(reg.Open(ov::kAppPathsKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_STREQ(reg[ov::kAppPathsValue].GetText(), "/opt/orvel works/brevinor3/");
    CRegistry install;
    ASSERT_TRUE(install.Open(ov::kInstallPathKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    EXPECT_STREQ(install[ov::kDefaultValue].GetText(), "C:\\Program Files\\Orvel \"Works\"");
}

TEST_F(RegFileStoreTest, MissingOrUnreadableFileFailsToOpen)
{
    env_.set("OV_REGISTRY_FILE", dir_.str("missing.reg"));
    // A missing file, a folder and a FIFO all fail to open; reading a FIFO that waited for a
    // writer would hang the test.
    EXPECT_FALSE(CRegistry().Open(ov::kAppPathsKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    env_.set("OV_REGISTRY_FILE", dir_.str());  // a folder
    EXPECT_FALSE(CRegistry().Open(ov::kAppPathsKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
    ASSERT_EQ(::mkfifo(dir_.str("fifo").c_str(), 0600), 0);
    env_.set("OV_REGISTRY_FILE", dir_.str("fifo"));  // must not block
    EXPECT_FALSE(CRegistry().Open(ov::kAppPathsKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
}

struct InstallationCase {
    const char* codeFile;
    // An empty text means the path belongs to no installation.
    const char* registry;  // empty: no installation
};

// An installation keeps its registry file in PREFIX/etc/orvelworks beside PREFIX/bin, where the
// editor lies, and PREFIX/lib/orvelbrevinor3/plugins, where the plug-in module lies.
TEST(InstallationRegistry, IsFoundFromTheProgramOrModuleFile)
{
    // A file in PREFIX/bin or in PREFIX/lib/orvelbrevinor3/plugins gives
    // PREFIX/etc/orvelworks/registry.reg, with "." steps dropped and the root as prefix for /bin;
    // other layouts and relative or empty paths give nothing.
    const InstallationCase cases[] = {
        {"/opt/ob/bin/ovbrevinor3_x64", "/opt/ob/etc/orvelworks/registry.reg"},
        {"/opt/ob/lib/orvelbrevinor3/plugins/ovbrevinor3ps_x64.so", "/opt/ob/etc/orvelworks/registry.reg"},
        {"/home/a b/Orvel Works/bin/ovhost", "/home/a b/Orvel Works/etc/orvelworks/registry.reg"},
        {"/opt/ob/./bin/ovbrevinor3_x64", "/opt/ob/etc/orvelworks/registry.reg"},
        {"/bin/ovbrevinor3_x64", "/etc/orvelworks/registry.reg"},
        {"/opt/ob/plugins/ovbrevinor3ps_x64.so", ""},
        {"/opt/ob/lib/plugins/ovbrevinor3ps_x64.so", ""},
        {"/opt/ob/build/tests/plugin_registry_tests", ""},
        {"bin/ovbrevinor3_x64", ""},  // not a path from the root
        {"", ""},
    };
    for (const InstallationCase& c : cases) {
        SCOPED_TRACE(c.codeFile);
        EXPECT_EQ(ov::installationRegistryFile(c.codeFile), c.registry);
    }
    // For the test program itself the code file is the target of /proc/self/exe.
    EXPECT_EQ(ov::ownCodeFile(), std::filesystem::read_symlink("/proc/self/exe"));
}

// $OV_REGISTRY_FILE first, then the file of the installation the code runs from, then the file
// of the configured prefix.
TEST(InstallationRegistry, ComesAfterTheEnvironmentAndBeforeTheConfiguredFile)
{
    ovtest::TempDir prefix;
    ovtest::EnvGuard env;
    const std::string program = prefix.str("bin/ovbrevinor3_x64");
    const std::string module = prefix.str("lib/orvelbrevinor3/plugins/ovbrevinor3ps_x64.so");
    const std::string installed = prefix.str("etc/orvelworks/registry.reg");
    env.unset("OV_REGISTRY_FILE");
    // A program path with no installation behind it gives the configured file, the last fallback.
    const std::string configured = ov::registryFilePathFor("/nowhere/ovbrevinor3_x64");
    EXPECT_EQ(ov::registryFilePathFor(program), configured) << "no registry file in the installation";

    std::filesystem::create_directories(prefix.path() / "etc" / "orvelworks");
    ovtest::writeFile(installed, kFixture);
    // Once the installation's file exists, both the program and the module find it before the
    // configured one.
    EXPECT_EQ(ov::registryFilePathFor(program), installed);
    EXPECT_EQ(ov::registryFilePathFor(module), installed);
    // An empty OV_REGISTRY_FILE counts as unset.
    env.set("OV_REGISTRY_FILE", "");
    EXPECT_EQ(ov::registryFilePathFor(module), installed);
    // A set variable wins even though no file exists at that path.
    env.set("OV_REGISTRY_FILE", prefix.str("other.reg"));
    EXPECT_EQ(ov::registryFilePathFor(program), prefix.str("other.reg"));
}

// The installation writes its values through RegKey.
bool writeValue(const std::string& file, const char* key, const RegValue& value, bool create = false)
{
    // A fresh store each call, so every write starts from the file as it is now; the last argument
    // opens the key for writing.
    auto store = std::make_shared<ov::RegFileStore>(file);
    std::unique_ptr<ov::RegKey> k = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, key, create, true);
    return k && k->setValue(value);
}

TEST_F(RegFileStoreTest, WritesReplaceTheFileWholeAndKeepOtherKeys)
{
    ::chmod(file().c_str(), 0640);
    ASSERT_TRUE(writeValue(file(), ov::kAppPathsKey, ov::stringValue("Path", "/usr/lib/orvelworks/")));
    ASSERT_TRUE(writeValue(file(), ov::kAppPathsKey, ov::dwordValue("Added", 7)));
    RegDocument doc = ov::parseRegText(ovtest::readFile(file()));
    ov::RegKeyData* app = doc.findKey(std::string("HKEY_LOCAL_MACHINE\\") + ov::kAppPathsKey);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->values,
              (std::vector<RegValue>{ov::stringValue("Path", "/usr/lib/orvelworks/"), ov::dwordValue("Added", 7)}));
    // The other key keeps its four values through both writes.
    EXPECT_EQ(doc.findKey(std::string("HKEY_LOCAL_MACHINE\\") + ov::kInstallPathKey)->values.size(), 4u);

    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    std::size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST_F(RegFileStoreTest, AFailedWriteLeavesTheFile)
{
    // The key is opened while the file is still in place, so the failure below comes from writing,
    // not opening.
    auto store = std::make_shared<ov::RegFileStore>(file());
    std::unique_ptr<ov::RegKey> key = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, false, true);
    ASSERT_TRUE(key);
    const std::string before = ovtest::readFile(file());
    ov::RegFileStore elsewhere(dir_.str("no/such/folder/registry.reg"));
    EXPECT_FALSE(elsewhere.save(RegDocument{}));

    std::filesystem::rename(file(), dir_.str("moved.reg"));
    // With a folder in the file's place the write must fail and the moved file must keep its
    // bytes.
    std::filesystem::create_directory(file());  // the file's place is taken
    EXPECT_FALSE(key->setValue(ov::stringValue("Path", "/new/")));
    EXPECT_EQ(ovtest::readFile(dir_.str("moved.reg")), before);

    // A key opened for reading is never written.
    std::filesystem::remove(file());
    std::filesystem::rename(dir_.str("moved.reg"), file());
    // The last argument false opens the key for reading only, so setValue must refuse and leave
    // the file as it was.
    auto reading = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, false, false);
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->setValue(ov::stringValue("Path", "/new/")));
    EXPECT_EQ(ovtest::readFile(file()), before);
}

TEST_F(RegFileStoreTest, CreatingAKeyInAMissingFileWritesTheFile)
{
    // Without create a missing file gives no key; with it the file is written with the new key and
    // value.
    EXPECT_FALSE(writeValue(dir_.str("new.reg"), "SOFTWARE\\Orvel Works", ov::stringValue("Name", "value")));
    ASSERT_TRUE(writeValue(dir_.str("new.reg"), "SOFTWARE\\Orvel Works", ov::stringValue("Name", "value"), true));
    RegDocument doc = ov::parseRegText(ovtest::readFile(dir_.str("new.reg")));
    ASSERT_NE(doc.findKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvel Works"), nullptr);
    EXPECT_EQ(doc.findKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvel Works")->values,
              std::vector<RegValue>{ov::stringValue("Name", "value")});
}

// `cmake --install` of the registry component writes both keys, absolute folders ending in "/",
// whether the prefix is given absolute or relative to the current folder.
TEST(RegistryInstall, InstallWritesTheTwoKeys)
{
    const char* cmake = std::getenv("OV_CMAKE_COMMAND");
    const char* build = std::getenv("OV_BUILD_DIR");
    // Needs the cmake command and the build folder, which ctest supplies through the environment.
    if (!cmake || !build)
        GTEST_SKIP() << "run through ctest";
    ovtest::TempDir work;
    const std::string absolutePrefix = work.str("absolute");
    struct Case {
        const char* prefixArgument;  // as given to --install, run in `work`
        std::string prefix;          // the folder it names
    };
    for (const Case& c :
         {Case{absolutePrefix.c_str(), absolutePrefix}, Case{"sub/../relative", work.str("relative")}}) {
        SCOPED_TRACE(c.prefixArgument);
        const std::string command = "cd \"" + work.str() + "\" && \"" + cmake + "\" --install \"" + build +
                                    "\" --component registry --prefix \"" + c.prefixArgument + "\" >/dev/null";
        // std::system gives 0 only when the whole command, install included, succeeded.
        ASSERT_EQ(std::system(command.c_str()), 0);

        ovtest::EnvGuard env_;
        // Reads back the file the install wrote under its prefix.
        env_.set("OV_REGISTRY_FILE", c.prefix + "/etc/orvelworks/registry.reg");
        CRegistry app;
        ASSERT_TRUE(app.Open(ov::kAppPathsKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
        EXPECT_EQ(std::string(app[ov::kAppPathsValue].GetText()), c.prefix + "/bin/");
        CRegistry install;
        ASSERT_TRUE(install.Open(ov::kInstallPathKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE, false));
        // Both values are absolute folders under the prefix, each ending in "/".
        EXPECT_EQ(std::string(install[ov::kDefaultValue].GetText()), c.prefix + "/share/orvelbrevinor3/");
    }
}

}  // namespace
