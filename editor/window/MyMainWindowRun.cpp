// The frame of a run: its start (update check, thumbnails, first preview), the progress display,
// and its end through OK (the whole image into the host rows) or Cancel.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

#include <new>

#include "core/FlagScope.h"
#include "core/SystemLocale.h"
#include "core/Trace.h"
#include "core/UnattendedBoxes.h"
#include "image/MyImageData.h"
#include "ovibrevinor30.h"
#include "presets/OvPresets.h"
#include "update/OvUpdateManager.h"
#include "window/MyMainWindow.h"

namespace {

// The run's outcome for main: 0 done, 1 cancelled, -1 failed.
int errorCodeFor(int engineResult)
{
    switch (engineResult) {
    case OV_RESULT_DONE:
        return 0;
    case OV_RESULT_CANCELLED:
        return 1;
    default:
        return -1;
    }
}

constexpr char kCopyFailed[] = "source copy not allocated";

}  // namespace

bool MyMainWindow::doPreProcessing(bool shown)
{
    traceAddr("OQ-MainWindow::doPreProcessing()", kBegin);
    // The window has an update manager only outside the ja_JP locale.
    if (shown && updateManager)
        updateManager->autoUpd_Check(true);
    if (!imageData->isReady()) {
        errorCode = 1;
        closeAllowed_ = true;
        close();
        return false;
    }
    // The thumbnails are made from the display copy as main converted it, before setup manages
    // its colours for the monitor; they are shown unmanaged, as they were made.
    if (shown && !leftPanelHidden_)
        presets->generateThumbnails(true);
    viewReady_ = true;
    if (shown) {
        imageData->setup();
        doViewChanged();
    }
    return true;
}

void MyMainWindow::showProgress(int done, int total)
{
    if (!progressActive_) {
        progressActive_ = true;
        progressBar_->setRange(0, total);
        progressBar_->show();
        progressLabel_->setText(progressText);
        progressLabel_->show();
    }
    progressBar_->setValue(done);
    // Repaints, timers and network replies; clicks and keys wait until the computation is over.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (done >= total) {
        progressActive_ = false;
        progressBar_->hide();
        progressLabel_->hide();
    }
}

void MyMainWindow::failRun(const std::optional<QString>& thrownText)
{
    runFailure_ = thrownText;
    closeAllowed_ = true;
    close();
}

bool MyMainWindow::updateDownloadRunning() const { return updateManager && updateManager->downloadInProgress(); }

void MyMainWindow::stopUpdateDownload()
{
    if (updateManager)
        updateManager->autoUpd_cancelled();
}

PageBytes MyMainWindow::allocateSourceCopy(std::size_t bytes) { return allocatePageBytes(bytes); }

bool MyMainWindow::checkDownloadOnExit()
{
    if (isJapaneseLocale() || !updateDownloadRunning())
        return true;
    QMessageBox box;
    box.setIconPixmap(QPixmap(":/resources/myApp_icon.png"));
    box.setText("Downloading updates");
    box.setInformativeText(tr("The plug-in is downloading updates, exiting the plug-in now will abort the "
                              "download.\nDo you want to stop the download and exit the plug-in now?"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    if (box.standardButton(execMessageBox(box)) != QMessageBox::Yes)
        return false;
    stopUpdateDownload();
    return true;
}

void MyMainWindow::okClicked()
{
    // Once OK or Cancel has begun, a deferred second press (delivered after the computation)
    // must neither filter the result again nor throw it away.
    if (closingStarted_)
        return;
    traceAddr("OQ-MainWindow::okClicked()", kBegin);
    if (!checkDownloadOnExit())
        return;
    closingStarted_ = true;

    const int width = imageData->srcImage()->width();
    const int height = imageData->srcImage()->height();
    // The engine reads the copy while it writes the result into the host rows.
    const std::size_t copyBytes = (std::size_t(height) + 1) * std::size_t(hostRowBytes_);
    PageBytes source = allocateSourceCopy(copyBytes);
    if (!source) {
        traceAddr("OQ-MainWindow::okClicked()", kCopyFailed);
        errorCode = -1;
    } else {
        imageData->getInRectData(QRect(0, 0, width, height), 1, source.get(), hostRowBytes_);
        int result = OV_RESULT_FAILURE;
        {
            ov::FlagScope running(finalRunning_);
            result = imageData->procImData(&currentParams, hostPixelType_, width, height, source.get(), hostRowBytes_,
                                           hostRows_, hostRowBytes_, 1, modeValue(ProgressDisplay::On), 0.0f);
        }
        errorCode = errorCodeFor(result);
        source.reset();
    }
    saveWindowSettings();
    closeAllowed_ = true;
    close();
}

void MyMainWindow::cancelClicked()
{
    if (closingStarted_)
        return;
    if (!checkDownloadOnExit())
        return;
    closingStarted_ = true;
    saveWindowSettings();
    errorCode = 1;
    closeAllowed_ = true;
    close();
}
