// The install folder from the registry file: the key's default value as a folder prefix, a key
// without a value, rewrites of the file, an unreadable file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

#include "core/InstallFolder.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"
#include "support/TestRegistryFile.h"

namespace {

// A registry file's content and what installFolder must then report.
struct FolderCase {
    const char* name;
    std::optional<QString> value;  // the key's default value; std::nullopt: no key
    bool found;
    QString folder;
};

// Backslashes become slashes and a missing final slash is added, but an empty value stays empty
// while still counting as found.
const FolderCase kFolderCases[] = {
    {"no key", std::nullopt, false, ""},
    {"empty value", QString(""), true, ""},
    {"with slash", QString("/x/y/"), true, "/x/y/"},
    {"without slash: gets one", QString("/x/y"), true, "/x/y/"},
    {"backslashes", QString("C:\\a\\"), true, "C:/a/"},
    {"backslashes without the final one", QString("C:\\a"), true, "C:/a/"},
    {"blanks and non-ASCII", QString::fromUtf8("/opt/Orvel Works/ブレビノール 3/"), true,
     QString::fromUtf8("/opt/Orvel Works/ブレビノール 3/")},
};

TEST(InstallFolder, ReadsTheKeysDefaultValueAsAFolderPrefix)
{
    for (const FolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.name);
        TestRegistryFile registry(c.value);
        // Starting found at the opposite of the expected value proves that installFolder sets it
        // either way.
        bool found = !c.found;
        EXPECT_EQ(installFolder(&found), c.folder);
        EXPECT_EQ(found, c.found);
        // Calling without the pointer gives the same folder.
        EXPECT_EQ(installFolder(), c.folder);
    }
}

TEST(InstallFolder, KeyWithoutDefaultValueIsFoundButEmpty)
{
    TestRegistryFile registry;
    registry.setInstallPathKeyWithoutValue();
    bool found = false;
    EXPECT_EQ(installFolder(&found), "");
    EXPECT_TRUE(found);
}

TEST(InstallFolder, FollowsRewritesOfTheRegistryFile)
{
    TestRegistryFile registry(QString("/first/"));
    EXPECT_EQ(installFolder(), "/first/");
    // Each call reads the file again, so a rewrite shows at once; a value without a final slash
    // gets one.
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
    // A missing file and a folder given as the file both count as no key.
    for (const QString& file : {dir.filePath("missing.reg"), dir.path()}) {
        env.set("OV_REGISTRY_FILE", file.toUtf8());
        bool found = true;
        EXPECT_EQ(installFolder(&found), "") << file.toStdString();
        EXPECT_FALSE(found) << file.toStdString();
    }
}

TEST(InstallFolder, AsInstallFolderLeavesAnEmptyValueEmpty)
{
    // An empty value gets no slash, and a lone backslash becomes one slash, not two.
    EXPECT_EQ(asInstallFolder(""), "");
    EXPECT_EQ(asInstallFolder("/"), "/");
    EXPECT_EQ(asInstallFolder("\\"), "/");
}

}  // namespace
