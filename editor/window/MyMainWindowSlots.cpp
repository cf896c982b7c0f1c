// The main window's slots and event handlers: view and zoom control, history, parameters, run
// start and progress, settings, OK and Cancel.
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

// ---- view control, tools and keys -------------------------------------------------------------

void MyMainWindow::zoomIn() {}

void MyMainWindow::zoomOut() {}

void MyMainWindow::zoom100() {}

void MyMainWindow::zoomFit() {}

// Enables all four zoom buttons, then disables those with no effect: out and fit at or below the
// fit zoom, in at 4.0, and 100% at 1.0, each with a small tolerance so rounding does not leave a
// button on. With fit 0.5 and zoom 0.5, out and fit go grey.
void MyMainWindow::handleResizeTimerEvent()
{
    const double fit = previewImage_->fitZoom();
    const double zoom = previewImage_->zoom;
    for (QPushButton* button : {zoomOutButton_, zoomInButton_, zoomFitButton_, zoom100Button_})
        button->setEnabled(true);
    if (zoom <= fit + 0.00001) {
        zoomOutButton_->setEnabled(false);
        zoomFitButton_->setEnabled(false);
    }
    if (zoom >= 3.9999)
        zoomInButton_->setEnabled(false);
    if (zoom >= 0.999 && zoom <= 1.001)
        zoom100Button_->setEnabled(false);
    // Five characters wide with one decimal: a zoom of 0.5 shows as " 50.0%".
    zoomLabel_->setText(QString("%1%").arg(zoom * 100, 5, 'f', 1));
    doViewChanged();
}

// Does nothing until doPreProcessing has set viewReady_ and imageData exists; view mode 1
// recomputes from currentParams, mode 0 asks for the visible part of the image through
// requestUpdate, and any other mode does nothing.
void MyMainWindow::doViewChanged()
{
    traceAddr("OQ-MainWindow::doViewChanged()", kBegin);
    if (viewReady_ && imageData) {
        if (viewMode_ == 1) {
            imageData->doParamChanged(&currentParams);
        } else if (viewMode_ == 0) {
            emit requestUpdate(previewImage_->visibleImageRect());
        }
    }
    traceValue("OQ-MainWindow::doViewChanged() - end", viewReady_);
}

void MyMainWindow::previewButtonClicked(int id) {}

void MyMainWindow::doDisplayOriginal(bool mousePressed) {}

void MyMainWindow::selectToolButtonClicked() {}

void MyMainWindow::handToolButtonClicked() {}

bool MyMainWindow::event(QEvent* event) { return QDialog::event(event); }

bool MyMainWindow::eventFilter(QObject* watched, QEvent* event) { return QDialog::eventFilter(watched, event); }

void MyMainWindow::keyPressEvent(QKeyEvent* event)
{
    // Not the dialog's handling: Enter and Escape do nothing here.
    QWidget::keyPressEvent(event);
}

void MyMainWindow::keyReleaseEvent(QKeyEvent* event) { QDialog::keyReleaseEvent(event); }

// Each resize restarts the one-second timer, so a drag made of many resizes leaves a single
// timeout after the last one.
void MyMainWindow::resizeEvent(QResizeEvent* event)
{
    if (resizeTimer_->isActive())
        resizeTimer_->stop();
    resizeTimer_->start(1000);
    QDialog::resizeEvent(event);
}

// Every close is refused until a path sets closeAllowed_ before calling close(), as
// doPreProcessing and failRun do; the title bar's close button alone does nothing.
void MyMainWindow::closeEvent(QCloseEvent* event)
{
    if (closeAllowed_) {
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- undo, redo and snapshots -----------------------------------------------------------------

void MyMainWindow::setEnableUndoReDo(int histStatus)
{
    // Bit 1 of the history status allows undo and bit 2 allows redo: 3 enables both, 2 only redo.
    histStatus_ = histStatus;
    updateUndoRedoState();
}

void MyMainWindow::updateUndoRedoState()
{
    // Without an active preview both buttons stay off and the image's tool mode is forced to 4;
    // toolMode_ is kept, so it returns once the preview is active again.
    if (previewActive_) {
        undoButton_->setEnabled(histStatus_ & 1);
        redoButton_->setEnabled(histStatus_ & 2);
        previewImage_->toolMode = toolMode_;
    } else {
        undoButton_->setEnabled(false);
        redoButton_->setEnabled(false);
        previewImage_->toolMode = 4;
    }
}

void MyMainWindow::undoToolButtonClicked() {}

void MyMainWindow::redoToolButtonClicked() {}

void MyMainWindow::captureSnapshot() {}

void MyMainWindow::gotoPrevSnap() {}

void MyMainWindow::gotoNextSnap() {}

// ---- parameters -------------------------------------------------------------------------------

void MyMainWindow::setParams(const piParam& params)
{
    // Goes through the map: table values into paramMap, then into currentParams, then onto the
    // widgets.
    for (const ov::ParamSpec& entry : ov::kParamTable)
        paramMap[entry.code] = ov::paramValue(params, entry);
    updateParamsFromMap();
    updateWidgetsFromMap();
}

void MyMainWindow::initParams(const piParam& params)
{
    setParams(params);
    emit requestUndoRedo(1);
}

void MyMainWindow::updateParamsFromMap()
{
    for (const ov::ParamSpec& entry : ov::kParamTable) {
        const double value = paramMap[entry.code];
        if (entry.isInt()) {
            // The conversion truncates toward zero: 2.7 gives 2 and -0.5 gives 0.
            currentParams.*entry.intField = std::int32_t(value);
        } else {
            currentParams.*entry.realField = value;
        }
    }
}

void MyMainWindow::updateWidgetsFromMap()
{
    // QButtonGroup::button returns null for an id it lacks, so a mode outside 0..2 leaves the
    // radios as they are.
    QAbstractButton* mode = modeButtons_->button(int(paramMap["OMD"]));
    if (mode)
        mode->setChecked(true);
    colorspaceCombo_->setCurrentIndex(int(paramMap["SCS"]));
    for (OvSlider* slider : sliders_)
        slider->setValue(paramMap[slider->name()]);
    edgeTypeCombo_->setCurrentIndex(int(paramMap["DMD"]));
    inverseColorCheck_->setChecked(paramMap["DINV"] != 0);
}

void MyMainWindow::resetParamMap()
{
    // Goes through setParams, so the widgets show the defaults as well before the history request.
    setParams(ov::defaultParams());
    emit requestUndoRedo(1);
}

void MyMainWindow::genRandParams(piParam& params) {}

void MyMainWindow::doSliderChange(OvSlider* slider) {}

void MyMainWindow::doModeChange(int id) {}

void MyMainWindow::doDINVchkChange(bool checked) {}

void MyMainWindow::doDMDChange(int idx) {}

void MyMainWindow::doSCSChange(int idx) {}

void MyMainWindow::applyPreset(QListWidgetItem* item) {}

void MyMainWindow::doResetAll() {}

void MyMainWindow::doRandParams() {}

// ---- run start and progress -------------------------------------------------------------------

bool MyMainWindow::doPreProcessing(bool shown)
{
    traceAddr("OQ-MainWindow::doPreProcessing()", kBegin);
    if (shown && updateManager)
        updateManager->autoUpd_Check(true);
    // A source that is not ready ends the run as cancelled (errorCode 1) and returns false; the
    // caller must not go on.
    if (!imageData->isReady()) {
        errorCode = 1;
        closeAllowed_ = true;
        close();
        return false;
    }
    // Thumbnails are made only for a shown window whose left panel is not recorded as hidden in
    // the default QSettings.
    if (shown && !QSettings().value("leftPanelHidden", false).toBool())
        presets->generateThumbnails(true);
    // Set even for a window never shown, so later doViewChanged calls do their work.
    viewReady_ = true;
    if (shown) {
        imageData->setup();
        doViewChanged();
    }
    return true;
}

void MyMainWindow::showProgress(int done, int total)
{
    // The first call of a computation shows the bar with range 0..total; later calls only move it,
    // and the call reaching total hides it and clears the flag. With total 10, calls 1 to 10 show
    // progress and the tenth hides it.
    if (!progressActive_) {
        progressActive_ = true;
        progressBar_->setRange(0, total);
        progressBar_->show();
        progressLabel_->setText(progressText);
        progressLabel_->show();
    }
    progressBar_->setValue(done);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (done >= total) {
        progressActive_ = false;
        progressBar_->hide();
        progressLabel_->hide();
    }
}

void MyMainWindow::failRun(const std::optional<QString>& thrownText)
{
    // An empty optional is accepted and stored as it is; the close goes through because
    // closeAllowed_ is set first.
    runFailure_ = thrownText;
    closeAllowed_ = true;
    close();
}

// ---- OK and Cancel ----------------------------------------------------------------------------

void MyMainWindow::okClicked() {}

void MyMainWindow::cancelClicked() {}

// Always lets OK or Cancel go on.
bool MyMainWindow::checkDownloadOnExit() { return true; }
