// The main window's menu entries, links, window settings and side panels.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include "core/Trace.h"
#include "image/MyImageData.h"
#include "ovbridge/ParamsTable.h"
#include "presets/OvPresets.h"
#include "update/OvUpdateManager.h"
#include "window/MyMainWindow.h"
#include "window/OvHeaderButton.h"
#include "window/OvImage.h"
#include "window/OvSlider.h"

// ---- menus, links, settings and panels --------------------------------------------------------

void MyMainWindow::doPreferences() {}

void MyMainWindow::checkForUpdate() {}

void MyMainWindow::getUserGuide() {}

void MyMainWindow::goToSupportUrl() {}

void MyMainWindow::goToProductUrl() {}

void MyMainWindow::goToGalleryUrl() {}

void MyMainWindow::goToForumUrl() {}

void MyMainWindow::goToTutorialUrl() {}

void MyMainWindow::doAbout() {}

void MyMainWindow::saveWindowSettings() {}

void MyMainWindow::restoreWindowSettings()
{
    QSettings settings;
    const QByteArray geometry = settings.value("geometry").toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    if (settings.value("brevinorSliders", true).toBool())
        brevinorHeader_->click();
    if (settings.value("adjustSliders", false).toBool())
        adjustHeader_->click();
    if (settings.value("edgesSliders", false).toBool())
        edgesHeader_->click();
    if (settings.value("rightPanelHidden", false).toBool())
        moveRightSplitter();
    if (settings.value("leftPanelHidden", false).toBool())
        moveLeftSplitter();
}

void MyMainWindow::moveLeftSplitter() {}

void MyMainWindow::moveRightSplitter() {}
