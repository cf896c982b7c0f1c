// The editor's settings store in a temporary folder.
#include "support/TestSettingsHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

namespace {

// Both formats are moved, so the store lands in the temporary folder whichever of the two formats
// QSettings uses for it.
void setUserSettingsPath(const QString& path)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

}  // namespace

// The old names are read in the initialiser list, before the body overwrites them, so the
// destructor can put them back.
TestSettingsHome::TestSettingsHome(bool autoUpdate)
    : oldOrganization_(QCoreApplication::organizationName()), oldApplication_(QCoreApplication::applicationName())
{
    EXPECT_TRUE(dir_.isValid());
    env_.set("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    setUserSettingsPath(dir_.path());
    QCoreApplication::setOrganizationName(kOrganization);
    QCoreApplication::setApplicationName(kApplication);
    // sync writes the value to the file now, so a window built later reads it; the status check
    // fails the test if the write went wrong.
    if (!autoUpdate) {
        std::unique_ptr<QSettings> store = settings();
        store->setValue("ENABLE_AUTOUPD", 0);
        store->sync();
        EXPECT_EQ(store->status(), QSettings::NoError);
    }
}

TestSettingsHome::~TestSettingsHome()
{
    QCoreApplication::setOrganizationName(oldOrganization_);
    QCoreApplication::setApplicationName(oldApplication_);
    // The environment is restored first, so that the default path is the one it gives again.
    env_.restore();
    setUserSettingsPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

// A new QSettings for each call, opened by the editor's names, so it sees what other stores have
// synced to the temporary folder.
std::unique_ptr<QSettings> TestSettingsHome::settings() const
{
    return std::make_unique<QSettings>(kOrganization, kApplication);
}

QString TestSettingsHome::settingsFile() const { return settings()->fileName(); }
