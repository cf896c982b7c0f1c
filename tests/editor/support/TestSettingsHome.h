// The editor's settings store in a temporary folder for the fixture's lifetime: XDG_CONFIG_HOME
// points there, QSettings' user paths too (QSettings keeps the paths it computed first, so the
// variable alone would not move an already used store), and the application carries the editor's
// organisation and application names, so that a default-constructed QSettings opens it.
//
// The store starts with "ENABLE_AUTOUPD" = 0: a shown main window would otherwise start the
// automatic update check, which goes to the network.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "support/ScopedEnv.h"

class TestSettingsHome {
public:
    static constexpr char kOrganization[] = "OrvelWorks";
    static constexpr char kApplication[] = "orvelbrevinor3";

    // autoUpdate false writes "ENABLE_AUTOUPD" = 0; true leaves the setting out (enabled).
    explicit TestSettingsHome(bool autoUpdate = false);
    ~TestSettingsHome();
    TestSettingsHome(const TestSettingsHome&) = delete;
    TestSettingsHome& operator=(const TestSettingsHome&) = delete;

    // The editor's store ("OrvelWorks", "orvelbrevinor3") in the temporary folder.
    std::unique_ptr<QSettings> settings() const;
    QString configHome() const { return dir_.path(); }
    // The store's file.
    QString settingsFile() const;

private:
    QTemporaryDir dir_;
    ScopedEnv env_;
    QString oldOrganization_;
    QString oldApplication_;
};
