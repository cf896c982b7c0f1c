#include "app/EditorRun.h"

#include <new>

#include "app/OVApp.h"
#include "app/TerminationSignals.h"
#include "core/Trace.h"
#include "image/HostRowConversion.h"
#include "ovibrevinor30.h"
#include "window/MyMainWindow.h"

namespace ov {

QImage makeDisplayImage(const HostImage& image, QImage::Format format)
{
    QImage display(image.width, image.height, format);
    if (display.isNull())
        throw std::bad_alloc();
    if (image.pixelType == PS_RGB8) {
        traceAddr("OQ-Main() - rgb8ToQImage()", kBegin);
        rgb8ToQImage(image.width, image.height, image.rows, image.rowBytes, display.bits(),
                     int(display.bytesPerLine()));
        traceAddr("OQ-Main() - rgb8ToQImage() - end", display.constScanLine(0));
    } else {
        traceAddr("OQ-Main() - rgb16ToQImage()", kBegin);
        rgb16ToQImage(image.width, image.height, image.rows, image.rowBytes, display.bits(),
                      int(display.bytesPerLine()));
        traceAddr("OQ-Main() - rgb16ToQImage() - end", display.constScanLine(0));
    }
    return display;
}

RunWindow::RunWindow(OVApp& app, QImage& display, const HostImage& image, piParam params) : app_(app), params_(params)
{
    window_ = std::make_unique<MyMainWindow>(image.width, image.height, display.bits(), int(display.bytesPerLine()),
                                             image.rows, image.rowBytes, image.pixelType, &params_);
}

RunWindow::~RunWindow()
{
    // notify must never reach a window that is gone.
    app_.mainWindow = nullptr;
    window_.reset();
}

WindowOutcome RunWindow::run(bool shown, const EditorRunHooks& hooks)
{
    if (shown) {
        traceAddr("OQ-Main(), show window", kBegin);
        window_->show();
        window_->raise();
        // The window takes the keyboard itself: started by the host, it may otherwise wait for a
        // click (a window manager that keeps the host focused, or none at all) before its
        // shortcuts (Esc, Ctrl+Return) work.
        window_->activateWindow();
        traceAddr("OQ-Main(), show window", kEnd);
    }
    app_.mainWindow = window_.get();
    // A termination signal ends the run as a cancel before anything new starts.
    if (terminationRequested() || !window_->doPreProcessing(shown))
        return outcome();
    if (!shown) {
        if (!terminationRequested())
            window_->okClicked();
        return outcome();
    }
    // A failure in the run's start (the first preview) has closed the window already: an event
    // loop now would wait for a window that is gone.
    if (window_->isVisible() && !terminationRequested()) {
        traceAddr("OQ-Main(), app.exec()", kBegin);
        if (hooks.runWindowLoop)
            hooks.runWindowLoop(app_, *window_);
        else
            app_.exec();
        traceAddr("OQ-Main(), app.exec()", kEnd);
    }
    return outcome();
}

WindowOutcome RunWindow::outcome() const
{
    WindowOutcome result{window_->errorCode, window_->currentParams, window_->runFailure()};
    // A run ended by a termination signal is cancelled, whatever it computed meanwhile; a failure
    // that came first stays a failure.
    if (terminationRequested() && !result.failure)
        result.errorCode = 1;
    return result;
}

}  // namespace ov
