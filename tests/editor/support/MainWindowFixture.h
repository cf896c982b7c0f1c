// The common ground of the main-window tests: a private settings store with the automatic update
// check off, a private registry file with the install folder, the fake engine as imProc, a trace,
// and a presser for the modal boxes the window shows while it is built.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>

#include "core/Trace.h"
#include "ovbridge/ParamsTable.h"
#include "ovbridge/RegFileStore.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegistryKeys.h"
#include "support/FakeEngineBinding.h"
#include "support/TestImage.h"
#include "window/MyMainWindow.h"

// Presses OK on every modal message box that comes up while it lives, and records its text.
class ModalBoxPresser {
public:
    ModalBoxPresser()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
            } else {
                box->reject();
            }
        });
        timer.start();
    }

    QStringList texts;

private:
    QTimer timer;
};

class MainWindowFixture : public testing::Test {
protected:
    MainWindowFixture()
    {
        QCoreApplication::setOrganizationName("OrvelWorks");
        QCoreApplication::setApplicationName("orvelbrevinor3");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath("config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath("config"));
        QSettings().setValue("ENABLE_AUTOUPD", 0);
        previousRegistry = qgetenv("OV_REGISTRY_FILE");
        hadRegistry = qEnvironmentVariableIsSet("OV_REGISTRY_FILE");
        writeInstallPath("/opt/orvelworks/brevinor3/");
    }
    ~MainWindowFixture() override
    {
        if (hadRegistry) {
            qputenv("OV_REGISTRY_FILE", previousRegistry);
        } else {
            qunsetenv("OV_REGISTRY_FILE");
        }
    }

    // The install folder as the registry's "InstallPath" default value; std::nullopt: no key.
    void writeInstallPath(const std::optional<std::string>& folder)
    {
        const QString file = home.filePath("registry.reg");
        QFile::remove(file);
        qputenv("OV_REGISTRY_FILE", file.toLocal8Bit());
        auto store = std::make_shared<ov::RegFileStore>(file.toStdString());
        auto key = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvel Works\\Other", true, true);
        ASSERT_TRUE(key);
        if (!folder)
            return;
        auto install = ov::RegKey::open(store, HKEY_LOCAL_MACHINE, ov::kInstallPathKey, true, true);
        ASSERT_TRUE(install);
        ASSERT_TRUE(install->setValue(ov::stringValue(ov::kDefaultValue, *folder)));
    }

    std::unique_ptr<MyMainWindow> makeWindow(TestImage& image, piParam params = ov::defaultParams())
    {
        return std::make_unique<MyMainWindow>(image.width(), image.height(), image.displayBits(),
                                              image.displayRowBytes(), image.rows(), image.rowBytes(),
                                              image.pixelType(), &params);
    }

    // Shows the window at a usual size and lets the zoom controls follow the laid-out view, as
    // the resize timer does a second after the last resize.
    static void showLaidOut(MyMainWindow& window, QSize size = QSize(1280, 860))
    {
        window.resize(size);
        window.show();
        QApplication::processEvents();
        window.handleResizeTimerEvent();
    }

    static bool japanese() { return QLocale::system().name() == "ja_JP"; }

    QTemporaryDir home;
    ScopedTrace trace;
    FakeEngineBinding engine;

private:
    QByteArray previousRegistry;
    bool hadRegistry = false;
};
