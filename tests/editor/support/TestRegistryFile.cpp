// A registry file of the test's own, found through OV_REGISTRY_FILE.
#include "support/TestRegistryFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegistryKeys.h"

// The variable is set before the first write and stays set for the object's lifetime; env_
// restores its earlier value when the object goes.
TestRegistryFile::TestRegistryFile(const std::optional<QString>& installPath)
{
    EXPECT_TRUE(dir_.isValid());
    env_.set("OV_REGISTRY_FILE", QFile::encodeName(path()));
    setInstallPath(installPath);
}

void TestRegistryFile::setInstallPath(const std::optional<QString>& installPath)
{
    write(installPath, installPath.has_value());
}

void TestRegistryFile::setInstallPathKeyWithoutValue() { write(std::nullopt, true); }

void TestRegistryFile::write(const std::optional<QString>& installPath, bool withKey)
{
    // Removing the file first makes each rewrite start empty, so a key from an earlier write
    // cannot survive.
    QFile::remove(path());
    // Another key, so that the file exists and is not empty even without the install folder.
    auto store = std::make_shared<ov::RegFileStore>(QFile::encodeName(path()).toStdString());
    auto other = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kAppPathsKey, true, true);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->setValue(ov::stringValue(ov::kAppPathsValue, "/opt/other/")));
    // withKey false leaves only the other key; withKey true without a path writes the
    // install-folder key with no default value.
    if (!withKey)
        return;
    auto key = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kInstallPathKey, true, true);
    ASSERT_TRUE(key);
    if (installPath) {
        ASSERT_TRUE(key->setValue(ov::stringValue(ov::kDefaultValue, installPath->toStdString())));
    }
}
