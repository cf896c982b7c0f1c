// The common ground of the main-window tests: a private settings store with the automatic update
// check off, a private registry file with the install folder, a modal-box watcher for the boxes
// the window shows while it is built, a trace and the fake engine as imProc.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "core/SystemLocale.h"
#include "core/Trace.h"
#include "ovbridge/ParamsTable.h"
#include "support/FakeEngineBinding.h"
#include "support/ModalWatcher.h"
#include "support/TestImage.h"
#include "support/TestRegistryFile.h"
#include "support/TestSettingsHome.h"
#include "window/MyMainWindow.h"

class MainWindowFixture : public testing::Test {
protected:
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

    TestSettingsHome settingsHome;
    TestRegistryFile registry{QString("/opt/orvelworks/brevinor3/")};
    ModalWatcher boxes;
    ScopedTrace trace;
    FakeEngineBinding engine;
};
