/*
 * Checks how installFolder turns the install-path key's default value in a test registry file into
 * a folder prefix, and how it reports through its optional flag whether the key was there. The
 * cases cover a missing key, a key without a value, rewrites of the file between calls and files
 * that cannot be read. The last test checks asInstallFolder, which shapes a value into that
 * prefix, on its own.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

#include "core/InstallFolder.h"
#include "support/ScopedEnv.h"
#include "support/TestRegistryFile.h"

namespace {

// One row: the value written, then the flag and the folder installFolder must give.
struct FolderCase {
    const char* name;
    std::optional<QString> value;  // the key's default value; std::nullopt: no key
    bool found;
    QString folder;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class InstallFolderFromRegistry : public testing::TestWithParam<FolderCase> {};

TEST_P(InstallFolderFromRegistry, ReadsTheKeysDefaultValueAsAFolderPrefix)
{
    const FolderCase c = GetParam();
    TestRegistryFile registry(c.value);
    // The flag starts as the opposite of the expected one, so the check proves that installFolder
    // set it.
    bool found = !c.found;
    EXPECT_EQ(installFolder(&found), c.folder);
    EXPECT_EQ(found, c.found);
    // Called without the flag, it must give the same folder.
    EXPECT_EQ(installFolder(), c.folder);
}

// Example: "C:\\a" has its backslashes turned into slashes, giving "C:/a", and then gains a final
// slash, giving "C:/a/". An empty value is found, yet stays "".
INSTANTIATE_TEST_SUITE_P(Values, InstallFolderFromRegistry,
                         testing::Values(FolderCase{"NoKey", std::nullopt, false, ""},
                                         FolderCase{"EmptyValue", QString(""), true, ""},
                                         FolderCase{"WithSlash", QString("/x/y/"), true, "/x/y/"},
                                         FolderCase{"WithoutSlashGetsOne", QString("/x/y"), true, "/x/y/"},
                                         FolderCase{"Backslashes", QString("C:\\a\\"), true, "C:/a/"},
                                         FolderCase{"BackslashesWithoutFinalOne", QString("C:\\a"), true, "C:/a/"},
                                         FolderCase{"BlanksAndNonAscii",
                                                    QString::fromUtf8("/opt/Orvel Works/ブレビノール 3/"), true,
                                                    QString::fromUtf8("/opt/Orvel Works/ブレビノール 3/")}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(InstallFolder, KeyWithoutDefaultValueIsFoundButEmpty)
{
    TestRegistryFile registry;
    // Unlike NoKey, the key exists here, so found is true though the folder is empty.
    registry.setInstallPathKeyWithoutValue();
    bool found = false;
    EXPECT_EQ(installFolder(&found), "");
    EXPECT_TRUE(found);
}

// Each call reads the file as it stands now: "/second" gains its slash, and a removed key reads as
// not found.
TEST(InstallFolder, FollowsRewritesOfTheRegistryFile)
{
    TestRegistryFile registry(QString("/first/"));
    EXPECT_EQ(installFolder(), "/first/");
    registry.setInstallPath(QString("/second"));
    EXPECT_EQ(installFolder(), "/second/");
    registry.setInstallPath(std::nullopt);
    bool found = true;
    EXPECT_EQ(installFolder(&found), "");
    EXPECT_FALSE(found);
}

TEST(InstallFolder, UnreadableRegistryFileIsNotFound)
{
    QTemporaryDir dir;
    ScopedEnv env;
    // A missing file and a folder in place of the file both read as no key.
    for (const QString& file : {dir.filePath("missing.reg"), dir.path()}) {
        env.set("OV_REGISTRY_FILE", file.toUtf8());
        bool found = true;
        EXPECT_EQ(installFolder(&found), "") << file.toStdString();
        EXPECT_FALSE(found) << file.toStdString();
    }
}

TEST(InstallFolder, AsInstallFolderLeavesAnEmptyValueEmpty)
{
    // An empty value does not become "/", and a lone backslash becomes one slash with none added.
    EXPECT_EQ(asInstallFolder(""), "");
    EXPECT_EQ(asInstallFolder("/"), "/");
    EXPECT_EQ(asInstallFolder("\\"), "/");
}

}  // namespace
