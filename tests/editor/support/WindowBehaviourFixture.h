// The common ground of the tests of the main window's behaviour: the main-window fixture, a window
// whose update download and source copy a test can decide, and readings of the fake engine's log
// and of the parameter history.
#pragma once

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "support/MainWindowFixture.h"

// The main window with a stand-in for the update manager's download and an allocator of the source
// copy that can fail.
class StandInWindow : public MyMainWindow {
public:
    using MyMainWindow::MyMainWindow;

    bool downloadRunning = false;  // what the update manager would answer
    int downloadStops = 0;         // stops asked for
    bool copyFails = false;        // the source copy cannot be allocated

protected:
    bool updateDownloadRunning() const override { return downloadRunning; }
    void stopUpdateDownload() override
    {
        ++downloadStops;
        downloadRunning = false;
    }
    PageBytes allocateSourceCopy(std::size_t bytes) override
    {
        return copyFails ? nullptr : MyMainWindow::allocateSourceCopy(bytes);
    }
};

class WindowBehaviourFixture : public MainWindowFixture {
protected:
    std::unique_ptr<StandInWindow> makeStandIn(TestImage& image, piParam params = ov::defaultParams())
    {
        return std::make_unique<StandInWindow>(image.width(), image.height(), image.displayBits(),
                                               image.displayRowBytes(), image.rows(), image.rowBytes(),
                                               image.pixelType(), &params);
    }

    // Shown, laid out, its run started (first preview computed), the engine log cleared.
    std::unique_ptr<StandInWindow> readyWindow(TestImage& image, piParam params = ov::defaultParams())
    {
        auto window = makeStandIn(image, params);
        showLaidOut(*window);
        window->doPreProcessing(true);
        QApplication::processEvents();
        stopPendingRefresh(*window);
        engine.state().filterCalls.clear();
        engine.state().conversionCalls.clear();
        return window;
    }

    // The refresh that showing or resizing started is not the test's: on a busy machine it would
    // come due in the middle of the test, inside any event loop (a box, a wait), and compute again.
    static void stopPendingRefresh(MyMainWindow& window) { window.findChild<QTimer*>("resizeTimer")->stop(); }

    std::vector<FakeFilterCall>& calls() { return engine.state().filterCalls; }
    static std::size_t pushes(const MyMainWindow& window) { return window.imageData->history().undoCount(); }
};

// Records, at every history push the window asks for, how many engine calls had been made.
class PushRecorder {
public:
    PushRecorder(MyMainWindow& window, const std::vector<FakeFilterCall>& calls)
        : connection_(QObject::connect(&window, &MyMainWindow::requestUndoRedo, &window, [this, &calls](int cmd) {
              if (cmd == 1)
                  callsAtPush.push_back(calls.size());
          }))
    {}
    ~PushRecorder() { QObject::disconnect(connection_); }
    PushRecorder(const PushRecorder&) = delete;
    PushRecorder& operator=(const PushRecorder&) = delete;

    std::vector<std::size_t> callsAtPush;

private:
    QMetaObject::Connection connection_;
};
