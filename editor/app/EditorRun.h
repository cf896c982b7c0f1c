// What both run modes share: the application with its hooks, the display image made from host
// rows, and the main window's lifetime.
#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

#include "app/EditorMain.h"
#include "ovbridge/PiParam.h"

class MyMainWindow;
class OVApp;

namespace ov {

// Host rows described for the display image and the main window.
struct HostImage {
    int width = 0;
    int height = 0;
    uchar* rows = nullptr;
    int rowBytes = 0;
    int pixelType = 0;  // PS_RGB8 or PS_RGB16
};

// The 32-bit display image of the host rows (B, G, R, 255 per pixel). Throws std::bad_alloc when
// it cannot be allocated.
QImage makeDisplayImage(const HostImage& image, QImage::Format format);

// How the window's run ended.
struct WindowOutcome {
    int errorCode = -1;  // the window's errorCode: 0 done, 1 cancelled, other values failed
    piParam params{};    // the window's currentParams at the end
    // Set when the run ended through a failure inside the window: its thrown text, or none for a
    // failure without one.
    std::optional<std::optional<QString>> failure;
};

// The main window of one run over the display image and the host rows. The application's pointer
// to it is set while the window runs and cleared before the window is destroyed.
class RunWindow {
public:
    RunWindow(OVApp& app, QImage& display, const HostImage& image, piParam params);
    ~RunWindow();
    RunWindow(const RunWindow&) = delete;
    RunWindow& operator=(const RunWindow&) = delete;

    // Shows and raises the window (when shown), runs its start and then either the event loop
    // (shown) or OK at once (not shown). After a termination signal (TerminationSignals) nothing
    // new starts and the outcome is a cancel, unless the run had failed already.
    WindowOutcome run(bool shown, const EditorRunHooks& hooks);
    MyMainWindow& window() { return *window_; }

private:
    WindowOutcome outcome() const;

    OVApp& app_;
    piParam params_;
    std::unique_ptr<MyMainWindow> window_;
};

}  // namespace ov
