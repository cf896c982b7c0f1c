// What the preview shows and when it is refreshed: the zoom row (built here) with its steps, the
// resize debounce, the switch between the original and the processed view, the image tool, the window's
// keys, the tool-tip switch and the rule that the window closes only through OK or Cancel.
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include "core/EditorSettings.h"
#include "core/Trace.h"
#include "image/MyImageData.h"
#include "presets/OvPresets.h"
#include "window/MyMainWindow.h"
#include "window/OvHeaderButton.h"
#include "window/OvImage.h"
#include "window/WindowWidgets.h"

using windowwidgets::named;
using windowwidgets::pointFont;

namespace {

constexpr double kZoomStep = 1.41421356;
// The zoom-in button is disabled from here on: the steps reach the largest zoom only up to
// rounding (2.82842712 x 1.41421356 = 3.99999997).
constexpr double kZoomInLimit = OvImage::kMaxZoom - 1e-4;
constexpr int kResizeSettleMs = 1000;

// A key that a list view takes for its type-ahead search: printable text without Ctrl, Alt or
// Meta.
bool isLetterSearchKey(const QKeyEvent& key)
{
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

void MyMainWindow::setupZoomRow()
{
    zoomRow_ = named(new QFrame(this), "zoomRow");
    zoomRow_->setFrameShape(QFrame::NoFrame);
    zoomRow_->setFixedSize(240, 24);
    zoomRow_->setWhatsThis(tr("The Zoom tools allow you to zoom in and out of specific areas of your image to allow "
                              "for more precise selections."));
    // The row keeps its fixed 240 x 24 (a fixed-size constraint on the layout would shrink it to
    // the buttons and the label); the label takes the room after the buttons.
    auto* row = new QHBoxLayout(zoomRow_);
    row->setContentsMargins(0, 0, 0, 0);

    struct ZoomButton {
        QPushButton*& button;
        const char* name;
        const char* icon;
        QString toolTip;
        const char* shortcut;
    };
    const ZoomButton buttons[] = {
        {zoomOutButton_, "zoomOutButton", ":/resources/zoomout.png", tr("(-) Zoom out of the image."), "Ctrl+-"},
        {zoomInButton_, "zoomInButton", ":/resources/zoomin.png", tr("(+) Zoom into the image."), "Ctrl+="},
        {zoomFitButton_, "zoomFitButton", ":/resources/zoomfit.png", tr("(Ctrl-0) Fit image to window."), "Ctrl+0"},
        {zoom100Button_, "zoom100Button", ":/resources/zoom11.png", tr("(Ctrl-Alt-0) Zoom to 100%"), "Ctrl+Alt+0"},
    };
    for (const ZoomButton& entry : buttons) {
        QPushButton* button = named(new QPushButton(this), entry.name);
        button->installEventFilter(this);
        button->setFixedSize(24, 24);
        button->setIcon(QIcon(entry.icon));
        button->setIconSize(QSize(22, 22));
        button->setToolTip(entry.toolTip);
        button->setShortcut(QKeySequence(entry.shortcut));
        button->setEnabled(false);
        row->addWidget(button);
        entry.button = button;
    }
    zoomLabel_ = named(new QLabel(this), "zoomLabel");
    zoomLabel_->setFont(pointFont(zoomLabel_->font(), 9));
    row->addWidget(zoomLabel_);
}

void MyMainWindow::connectZoomRow()
{
    connect(zoomInButton_, &QPushButton::clicked, this, &MyMainWindow::zoomIn);
    connect(zoomOutButton_, &QPushButton::clicked, this, &MyMainWindow::zoomOut);
    connect(zoomFitButton_, &QPushButton::clicked, this, &MyMainWindow::zoomFit);
    connect(zoom100Button_, &QPushButton::clicked, this, &MyMainWindow::zoom100);
    // The view changes its zoom by itself too (at the fit factor a resize moves the zoom with it):
    // the row follows every change, whoever made it, without computing the view.
    connect(previewImage_, &OvImage::zoomOrFitChanged, this, &MyMainWindow::updateZoomControls);
}

void MyMainWindow::zoomIn()
{
    const double zoom = previewImage_->zoom;
    if (zoom >= OvImage::kMaxZoom)
        return;
    double next = zoom * kZoomStep;
    if (zoom < 1.0 && next > 1.0)
        next = 1.0;  // a step across 100 % stops there
    previewImage_->setZoom(next);
    handleResizeTimerEvent();
}

void MyMainWindow::zoomOut()
{
    const double zoom = previewImage_->zoom;
    if (zoom <= previewImage_->fitZoom())
        return;
    double next = zoom / kZoomStep;
    if (zoom > 1.0 && next < 1.0)
        next = 1.0;
    previewImage_->setZoom(next);  // raised to the fit factor when below it
    handleResizeTimerEvent();
}

void MyMainWindow::zoom100()
{
    const double zoom = previewImage_->zoom;
    if (zoom < 0.999 || zoom > 1.001) {
        previewImage_->setZoom(1.0);
        handleResizeTimerEvent();
    }
}

void MyMainWindow::zoomFit()
{
    const double zoom = previewImage_->zoom;
    const double fit = previewImage_->fitZoom();
    if (zoom - 0.001 > fit || fit > zoom + 0.001) {
        previewImage_->setZoom(0);  // the view takes the fit factor
        handleResizeTimerEvent();
    }
}

void MyMainWindow::handleResizeTimerEvent()
{
    updateZoomControls();
    doViewChanged();
}

void MyMainWindow::updateZoomControls()
{
    const double fit = previewImage_->fitZoom();
    const double zoom = previewImage_->zoom;
    for (QPushButton* button : {zoomOutButton_, zoomInButton_, zoomFitButton_, zoom100Button_})
        button->setEnabled(true);
    if (zoom <= fit + 0.00001) {
        zoomOutButton_->setEnabled(false);
        zoomFitButton_->setEnabled(false);
    }
    if (zoom >= kZoomInLimit)
        zoomInButton_->setEnabled(false);
    if (zoom >= 0.999 && zoom <= 1.001)
        zoom100Button_->setEnabled(false);
    zoomLabel_->setText(QString("%1%").arg(zoom * 100, 5, 'f', 1));
}

void MyMainWindow::resizeEvent(QResizeEvent* event)
{
    // One refresh a second after the last resize of a series.
    if (resizeTimer_->isActive())
        resizeTimer_->stop();
    resizeTimer_->start(kResizeSettleMs);
    QDialog::resizeEvent(event);
}

void MyMainWindow::doViewChanged()
{
    traceAddr("OQ-MainWindow::doViewChanged()", kBegin);
    // Once OK or Cancel has begun, the run is over: a refresh that comes due then (OK's computation
    // serves timers, and the resize timer may still run when the window closes) would start another
    // engine call, whose failure would replace the run's outcome.
    if (viewReady_ && imageData && !closingStarted_) {
        if (viewMode_ == modeValue(ViewMode::Preview)) {
            imageData->doParamChanged(&currentParams);
        } else if (viewMode_ == modeValue(ViewMode::Original)) {
            emit requestUpdate(previewImage_->visibleImageRect());
        }
    }
    traceValue("OQ-MainWindow::doViewChanged() - end", viewReady_);
}

void MyMainWindow::previewButtonClicked(int id)
{
    if (finalRunning_)
        return;
    // Space shows the original: releasing the mouse does not bring the preview back.
    if (spaceHeld && mouseShowsOriginal_)
        return;
    const QRect visible = previewImage_->visibleImageRect();
    previewActive_ = true;
    viewMode_ = id;
    if (id == modeValue(ViewMode::Preview)) {
        emit modeChange(visible, modeValue(ViewMode::Preview));
        updateUndoRedoState();
    } else if (id == modeValue(ViewMode::Original)) {
        emit modeChange(visible, modeValue(ViewMode::Original));
        previewActive_ = false;
        updateUndoRedoState();
    }
}

void MyMainWindow::doDisplayOriginal(bool mousePressed)
{
    if (mousePressed)
        originalButton->click();
    else
        previewButton->click();
    mouseShowsOriginal_ = mousePressed;
}

void MyMainWindow::holdSpaceForOriginal()
{
    originalButton->click();
    spaceHeld = true;
}

void MyMainWindow::releaseSpaceForPreview()
{
    previewButton->click();
    spaceHeld = false;
}

void MyMainWindow::selectToolButtonClicked()
{
    previewImage_->unsetCursor();
    toolMode_ = OvImage::RegionTool;
    previewImage_->toolMode = OvImage::RegionTool;
    previewImage_->setCursor(Qt::CrossCursor);
}

void MyMainWindow::handToolButtonClicked()
{
    previewImage_->unsetCursor();
    toolMode_ = OvImage::HandTool;
    previewImage_->toolMode = OvImage::HandTool;
    previewImage_->setCursor(Qt::OpenHandCursor);
}

void MyMainWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_1:
        originalButton->click();
        break;
    case Qt::Key_2:
        previewButton->click();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomIn();
        break;
    case Qt::Key_Minus:
        zoomOut();
        break;
    case Qt::Key_A:
        adjustHeader_->click();
        break;
    case Qt::Key_E:
        edgesHeader_->click();
        break;
    case Qt::Key_S:
        brevinorHeader_->click();
        break;
    default:
        // Not the dialog's handling: Return must not press a default button (a slider's value
        // box passes it on after taking the value), Escape must not reject the dialog.
        QWidget::keyPressEvent(event);
        break;
    }
}

void MyMainWindow::keyReleaseEvent(QKeyEvent* event) { QWidget::keyReleaseEvent(event); }

bool MyMainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Show)
        wasShown_ = true;
    return QDialog::event(event);
}

void MyMainWindow::closeEvent(QCloseEvent* event)
{
    if (closeAllowed_) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool MyMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (isSuppressedToolTip(event))
        return true;
    // The preset list's type-ahead search would take the window's keys (1, 2, +, -, A, E, S) and
    // select a preset without applying it: such keys are the window's.
    // (The list is compared by its address: while the panel is being destroyed it is no panel any more.)
    if (watched == presetListFiltered_ && event->type() == QEvent::KeyPress &&
        isLetterSearchKey(*static_cast<QKeyEvent*>(event))) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
