// The main window's options menu (preferences, update check, user guide, web links, about box),
// its settings kept between runs, and the two arrow buttons that hide and show the side panels.
#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>
#include <QWhatsThis>

#include <algorithm>

#include "core/DesktopOpen.h"
#include "core/EditorSettings.h"
#include "core/EditorVersion.h"
#include "core/InstallFolder.h"
#include "core/SystemLocale.h"
#include "core/UnattendedBoxes.h"
#include "core/WebLinks.h"
#include "presets/OvPresets.h"
#include "update/OvUpdateManager.h"
#include "window/MyMainWindow.h"
#include "window/OvHeaderButton.h"
#include "window/OvImage.h"
#include "window/OvPreferencesDialog.h"
#include "window/WindowWidgets.h"

using windowwidgets::named;

namespace {

// The splitter's widgets: the presets panel, the preview, the parameter panel.
constexpr int kLeftPanel = 0;
constexpr int kRightPanel = 2;

// What the image widget grows by when a panel is hidden, beyond the panel's own width.
constexpr int kHiddenPanelExtra = 5;

// The room the window manager's frame and title bar take around the window.
constexpr QSize kWindowFrameRoom(16, 64);

// The user guide's address below the install folder (as installFolder gives it: slashes only,
// used as a prefix). An empty or relative folder is taken from the root, so that a missing key
// gives "file:///Docs/UsersGuide.pdf".
QUrl userGuideUrl(const QString& folder, bool japanese)
{
    QString path =
        folder + (japanese ? QStringLiteral("Docs/UsersGuide_jp.pdf") : QStringLiteral("Docs/UsersGuide.pdf"));
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return QUrl::fromLocalFile(path);
}

void openWebLink(WebLink link) { openOnDesktop(webLinkUrl(link, isJapaneseLocale())); }

}  // namespace

// ---- options menu -----------------------------------------------------------------------------

void MyMainWindow::setupOptionsMenu()
{
    const auto action = [this](const QString& text, const char* name, void (MyMainWindow::*slot)()) {
        auto* created = named(new QAction(text, this), name);
        connect(created, &QAction::triggered, this, slot);
        return created;
    };
    preferencesAction_ = action(tr("Preferences..."), "preferencesAction", &MyMainWindow::doPreferences);
    if (!isJapaneseLocale())
        checkUpdateAction_ = action(tr("Check for Update..."), "checkUpdateAction", &MyMainWindow::checkForUpdate);
    userGuideAction_ = action(tr("Users Guide..."), "userGuideAction", &MyMainWindow::getUserGuide);
    supportAction_ = action(tr("Tech Support..."), "supportAction", &MyMainWindow::goToSupportUrl);
    productAction_ = action(tr("Product Info..."), "productAction", &MyMainWindow::goToProductUrl);
    galleryAction_ = action(tr("Gallery ..."), "galleryAction", &MyMainWindow::goToGalleryUrl);
    forumAction_ = action(tr("MyOrvel ..."), "forumAction", &MyMainWindow::goToForumUrl);
    tutorialAction_ = action(tr("Tutorials ..."), "tutorialAction", &MyMainWindow::goToTutorialUrl);
    aboutAction_ = action(tr("About..."), "aboutAction", &MyMainWindow::doAbout);

    optionsMenu_->addAction(preferencesAction_);
    if (checkUpdateAction_)
        optionsMenu_->addAction(checkUpdateAction_);
    optionsMenu_->addSeparator();
    optionsMenu_->addAction(named(QWhatsThis::createAction(this), "whatsThisAction"));
    optionsMenu_->addAction(userGuideAction_);
    optionsMenu_->addAction(supportAction_);
    optionsMenu_->addAction(productAction_);
    optionsMenu_->addAction(galleryAction_);
    optionsMenu_->addAction(forumAction_);
    optionsMenu_->addAction(tutorialAction_);
    optionsMenu_->addAction(aboutAction_);
}

void MyMainWindow::doPreferences()
{
    // The dialog writes its settings itself; the window reads them where they are used.
    OvPreferencesDialog dialog;
    execDialog(dialog);
}

void MyMainWindow::checkForUpdate()
{
    if (updateManager)
        updateManager->autoUpd_Check(false);
}

void MyMainWindow::getUserGuide()
{
    bool found = false;
    const QString folder = installFolder(&found);
    if (!found)
        showInformation("OrvelBrevinor", tr("Cannot find User's Guide"));
    openOnDesktop(userGuideUrl(folder, isJapaneseLocale()));
}

void MyMainWindow::goToSupportUrl() { openWebLink(WebLink::Support); }

void MyMainWindow::goToProductUrl() { openWebLink(WebLink::Product); }

void MyMainWindow::goToGalleryUrl() { openWebLink(WebLink::Gallery); }

void MyMainWindow::goToForumUrl() { openWebLink(WebLink::Forum); }

void MyMainWindow::goToTutorialUrl() { openWebLink(WebLink::Tutorial); }

void MyMainWindow::doAbout()
{
    showAbout(this, tr("About Orvel Brevinor"),
              tr("<h3>Orvel Brevinor V%1</h3>"
                 "<p>Orvel Brevinor reduces a photograph to flat, uniform regions: it removes features "
                 "smaller than the size you choose, can bring back chosen details, and can draw colour "
                 "or mono edges over the result.</p>"
                 "<p>Copyright &copy; Orvel Works. All rights reserved.</p>")
                  .arg(ov::kEditorVersion));
}

// ---- settings kept between runs ---------------------------------------------------------------

void MyMainWindow::saveWindowSettings()
{
    // A replay's hidden window has a geometry and panels nobody chose.
    if (!wasShown_)
        return;
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    settings.setValue("geometry", saveGeometry());
    settings.setValue("brevinorSliders", brevinorHeader_->isChecked());
    settings.setValue("adjustSliders", adjustHeader_->isChecked());
    settings.setValue("edgesSliders", edgesHeader_->isChecked());
    settings.setValue("rightPanelHidden", rightPanelHidden_);
    settings.setValue("leftPanelHidden", leftPanelHidden_);
}

void MyMainWindow::restoreWindowSettings()
{
    const QSettings settings(kSettingsOrganization, kSettingsApplication);
    const QByteArray geometry = settings.value("geometry").toByteArray();
    const bool restored = !geometry.isEmpty() && restoreGeometry(geometry);
    // The headers start closed: each click opens its group.
    if (settings.value("brevinorSliders", true).toBool())
        brevinorHeader_->click();
    if (settings.value("adjustSliders", false).toBool())
        adjustHeader_->click();
    if (settings.value("edgesSliders", false).toBool())
        edgesHeader_->click();
    // The window is not ready yet: hiding a panel computes nothing here.
    if (settings.value("rightPanelHidden", false).toBool())
        moveRightSplitter();
    if (settings.value("leftPanelHidden", false).toBool())
        moveLeftSplitter();
    if (!restored)
        resizeForFirstRun();
}

void MyMainWindow::resizeForFirstRun()
{
    // At its size hint the window shows a few sliders: the right panel grows by the part of the
    // parameter panel that the scroll area's hint leaves out, and the window with it, as far as
    // the screen allows (the window frame's room kept). Shown unmoved, the dialog is centred on
    // the screen. Sizes come from hints only: the children of a window never shown have none yet.
    QSize size = sizeHint();
    const int panelNeeds = paramPanel_->sizeHint().height() + 2 * paramScrollArea_->frameWidth();
    const int rightNeeds = splitter_->widget(kRightPanel)->sizeHint().height() +
                           std::max(0, panelNeeds - paramScrollArea_->sizeHint().height());
    size.setHeight(std::max(size.height(), size.height() - splitter_->sizeHint().height() + rightNeeds));
    if (const QScreen* at = screen())
        size = size.boundedTo(at->availableGeometry().size() - kWindowFrameRoom);
    resize(size);
}

// ---- side panels ------------------------------------------------------------------------------
// The arrows point the way the panel will move: towards the window's edge while it is shown,
// back inwards while it is hidden.

void MyMainWindow::moveLeftSplitter()
{
    QWidget* panel = splitter_->widget(kLeftPanel);
    if (leftPanelHidden_) {
        panel->show();
        leftPanelButton_->setArrowType(Qt::LeftArrow);
        leftPanelHidden_ = false;
        // Thumbnails wait for the first view; after it, the ones missing are made now.
        if (viewReady_)
            presets->generateThumbnails(true);
        return;
    }
    panel->hide();
    leftPanelButton_->setArrowType(Qt::RightArrow);
    leftPanelHidden_ = true;
    previewImage_->resize(previewImage_->width() + panel->width() + kHiddenPanelExtra, previewImage_->height());
    doViewChanged();
}

void MyMainWindow::moveRightSplitter()
{
    QWidget* panel = splitter_->widget(kRightPanel);
    if (rightPanelHidden_) {
        panel->show();
        rightPanelButton_->setArrowType(Qt::RightArrow);
        rightPanelHidden_ = false;
        return;
    }
    panel->hide();
    rightPanelButton_->setArrowType(Qt::LeftArrow);
    rightPanelHidden_ = true;
    previewImage_->resize(previewImage_->width() + panel->width() + kHiddenPanelExtra, previewImage_->height());
    doViewChanged();
}
