// A registry file of the test's own in a temporary folder, found through OV_REGISTRY_FILE for the
// fixture's lifetime; it holds the install-folder key with the given default value, or no such
// key at all.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>

#include "support/ScopedEnv.h"

class TestRegistryFile {
public:
    // With std::nullopt the file holds no install-folder key.
    explicit TestRegistryFile(const std::optional<QString>& installPath = std::nullopt);
    TestRegistryFile(const TestRegistryFile&) = delete;
    TestRegistryFile& operator=(const TestRegistryFile&) = delete;

    // Rewrites the file: the install-folder key with this default value, or none for std::nullopt.
    void setInstallPath(const std::optional<QString>& installPath);
    // Rewrites the file with the install-folder key but without a default value.
    void setInstallPathKeyWithoutValue();

    QString path() const { return dir_.filePath("registry.reg"); }

private:
    void write(const std::optional<QString>& installPath, bool withKey);

    QTemporaryDir dir_;
    ScopedEnv env_;
};
