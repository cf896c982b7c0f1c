// The run of the main window: its start, the progress display, and its end through OK (the whole
// image into the host rows) and Cancel, with the download question, the one-shot end and the
// flag that keeps everything else out of OK's engine call.
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <thread>

#include "hostrows/HostRowLayout.h"
#include "image/HostRowConversion.h"
#include "support/TestLocale.h"
#include "support/WindowBehaviourFixture.h"
#include "window/OvSlider.h"

namespace {

using WindowRun = WindowBehaviourFixture;

constexpr uchar kPadding = 0xA5;  // the bytes between a row's pixels and the next row
constexpr uchar kBehind = 0x5A;   // the bytes after the last row

// Host rows as the plug-in hands them over: rows with the host stride, 64 bytes and 16 guard
// bytes behind them, and the display copy main makes of them.
class HostImage {
public:
    // The stride comes from ov::rowBytesFor with 3 bytes a pixel for type 1 and 6 for any other
    // type. The buffer holds height rows plus 64 + 16 more bytes, all first set to kBehind. Each
    // row is then filled with kPadding before its pixel samples are written, so only the bytes
    // after the last row keep kBehind.
    HostImage(int width, int height, int pixelType)
        : width_(width), height_(height), pixelType_(pixelType),
          rowBytes_(int(ov::rowBytesFor(width, pixelType == 1 ? 3 : 6))),
          bytes_(std::size_t(rowBytes_) * height + 64 + 16, kBehind), display_(width, height, QImage::Format_ARGB32)
    {
        const int pixelBytes = pixelType == 1 ? 3 : 6;
        for (int y = 0; y < height; ++y) {
            uchar* row = bytes_.data() + std::ptrdiff_t(y) * rowBytes_;
            std::memset(row, kPadding, std::size_t(rowBytes_));
            for (int s = 0; s < width * 3; ++s) {
                // Samples follow (y*31 + s*7), taken modulo 256 for 8 bits or modulo 32769 for 16
                // bits. For example, y = 1 and s = 2 give 45. The 16-bit range 0..32768 keeps the
                // expected 32768 - in from going below zero.
                const int v = (y * 31 + s * 7) % (pixelType == 1 ? 256 : 32769);
                if (pixelType == 1) {
                    row[s] = uchar(v);
                } else {
                    // Each 16-bit sample is copied in native byte order to offset 2*s, so a 16-bit
                    // row uses width*6 bytes.
                    const std::uint16_t sample = std::uint16_t(v);
                    std::memcpy(row + 2 * s, &sample, 2);
                }
            }
            (void)pixelBytes;
        }
        // The ARGB32 display copy is made from the host rows before the snapshot. window() then
        // hands its bits to the window alongside the rows.
        if (pixelType == 1)
            rgb8ToQImage(width, height, rows(), rowBytes_, display_.bits(), int(display_.bytesPerLine()));
        else
            rgb16ToQImage(width, height, rows(), rowBytes_, display_.bits(), int(display_.bytesPerLine()));
        // The snapshot is taken after the rows and display are set up. It is what unchanged() and
        // expectFilteredOnce compare against.
        original_ = bytes_;
    }

    uchar* rows() { return bytes_.data(); }
    int rowBytes() const { return rowBytes_; }
    const std::vector<uchar>& bytes() const { return bytes_; }
    const std::vector<uchar>& original() const { return original_; }

    // The window receives pointers into the display image and byte buffer that this HostImage
    // owns.
    std::unique_ptr<StandInWindow> window(piParam params = ov::defaultParams())
    {
        return std::make_unique<StandInWindow>(width_, height_, display_.bits(), int(display_.bytesPerLine()), rows(),
                                               rowBytes_, pixelType_, &params);
    }

    // The fake engine's result (the inverted source) in every pixel byte; everything else as it
    // was.
    void expectFilteredOnce() const
    {
        // Three samples a pixel: 8-bit rows hold width*3 bytes, 16-bit rows twice that.
        const int samples = width_ * 3;
        for (int y = 0; y < height_; ++y) {
            const std::size_t row = std::size_t(y) * rowBytes_;
            for (int s = 0; s < samples; ++s) {
                if (pixelType_ == 1) {
                    ASSERT_EQ(bytes_[row + s], 255 - original_[row + s]) << y << " " << s;
                } else {
                    std::uint16_t in, out;
                    std::memcpy(&in, &original_[row + 2 * s], 2);
                    std::memcpy(&out, &bytes_[row + 2 * s], 2);
                    ASSERT_EQ(out, 32768 - in) << y << " " << s;
                }
            }
            // The bytes between the pixel data and the stride must keep kPadding. For example,
            // width 10 of type 1 gives 30 pixel bytes in a 32-byte stride, leaving bytes 30 and 31
            // untouched.
            const std::size_t pixelBytes = std::size_t(samples) * (pixelType_ == 1 ? 1 : 2);
            for (std::size_t b = row + pixelBytes; b < row + std::size_t(rowBytes_); ++b)
                ASSERT_EQ(bytes_[b], kPadding) << y;
        }
        // The 64 + 16 bytes after the last row must still hold kBehind, so no write ran past the
        // image.
        for (std::size_t b = std::size_t(rowBytes_) * height_; b < bytes_.size(); ++b)
            ASSERT_EQ(bytes_[b], kBehind) << b;
    }

    // Compares every byte, padding and trailing bytes included.
    bool unchanged() const { return bytes_ == original_; }

private:
    int width_, height_, pixelType_, rowBytes_;
    std::vector<uchar> bytes_;
    std::vector<uchar> original_;
    QImage display_;
};

TEST_F(WindowRun, OkWritesTheResultIntoTheHostRowsAndNothingElse)
{
    struct Case {
        int width, pixelType, rowBytes;
    };
    // Each stride in the table is the next multiple of 16 above the pixel bytes. So 3 bytes give
    // 16, 48 give 64, 303 give 304 and 606 give 608. Every case therefore has padding in each row.
    const Case cases[] = {{1, 1, 16}, {10, 1, 32}, {16, 1, 64},  {101, 1, 304},
                          {1, 3, 16}, {10, 3, 64}, {16, 3, 112}, {101, 3, 608}};
    for (const Case& entry : cases) {
        // Each width and type is run both with a shown window and with a hidden one passed to
        // doPreProcessing(false).
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << entry.width << " px, type " << entry.pixelType << (shown ? " shown" : ""));
            HostImage host(entry.width, 5, entry.pixelType);
            ASSERT_EQ(host.rowBytes(), entry.rowBytes);
            auto window = host.window();
            if (shown)
                showLaidOut(*window);
            ASSERT_TRUE(window->doPreProcessing(shown));
            // The start may already have computed a preview, so the log is cleared to count only
            // OK's engine call.
            calls().clear();

            window->okClicked();

            ASSERT_EQ(calls().size(), 1u);
            const PSFilterJob& job = calls()[0].job;
            EXPECT_EQ(job.width, entry.width);
            EXPECT_EQ(job.height, 5);
            EXPECT_EQ(job.dec, 1);
            EXPECT_EQ(job.srcRowBytes, entry.rowBytes);
            EXPECT_EQ(job.dstRowBytes, entry.rowBytes);
            EXPECT_EQ(job.dst, host.rows());
            // The engine reads from a separate copy of the source while it writes into the host
            // rows.
            EXPECT_NE(job.src, host.rows());
            EXPECT_NE(job.progress, nullptr);
            host.expectFilteredOnce();
            EXPECT_EQ(window->errorCode, 0);
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(window->closeAllowed());
        }
    }
}

TEST_F(WindowRun, TurnsTheEngineResultIntoTheErrorCode)
{
    // Pairs of engine result and expected errorCode: 1 gives 0, 0 gives 1, and any negative result
    // gives -1.
    const std::pair<int, int> cases[] = {{1, 0}, {0, 1}, {-4, -1}, {-1000, -1}};
    for (const auto& [result, errorCode] : cases) {
        SCOPED_TRACE(result);
        HostImage host(12, 4, 1);
        auto window = host.window();
        showLaidOut(*window);
        window->doPreProcessing(true);
        engine.state().filterResult = result;
        window->okClicked();
        EXPECT_EQ(window->errorCode, errorCode);
        EXPECT_FALSE(window->isVisible());
        // The rows change only when the engine reports 1; any other result leaves them as they
        // were.
        EXPECT_EQ(host.unchanged(), result != 1);
        // Restored so the next case starts from a succeeding engine.
        engine.state().filterResult = 1;
    }
}

TEST_F(WindowRun, WithoutRoomForTheSourceCopyEndsAsAFailureWithoutTouchingTheRows)
{
    HostImage host(12, 4, 3);
    auto window = host.window();
    showLaidOut(*window);
    window->doPreProcessing(true);
    calls().clear();
    // With the source copy failing, OK must not reach the engine at all and ends with -1.
    window->copyFails = true;
    window->okClicked();
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(host.unchanged());
    EXPECT_EQ(window->errorCode, -1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowRun, CancelLeavesTheRows)
{
    HostImage host(10, 6, 1);
    auto window = host.window();
    showLaidOut(*window);
    window->doPreProcessing(true);
    calls().clear();
    window->cancelClicked();
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(host.unchanged());
    // Cancel ends the run with errorCode 1 and no engine call.
    EXPECT_EQ(window->errorCode, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowRun, EndsOnceWhateverComesAfterOk)
{
    using Second = std::function<void(MyMainWindow&)>;
    // Each second action comes after OK has already ended the run.
    const std::pair<const char*, Second> seconds[] = {
        {"ok", [](MyMainWindow& w) { w.okClicked(); }},
        {"cancel", [](MyMainWindow& w) { w.cancelClicked(); }},
        {"Ctrl+Return", [](MyMainWindow& w) { QTest::keyClick(&w, Qt::Key_Return, Qt::ControlModifier); }},
    };
    for (const auto& [name, second] : seconds) {
        SCOPED_TRACE(name);
        HostImage host(16, 5, 3);
        auto window = host.window();
        showLaidOut(*window);
        window->doPreProcessing(true);
        calls().clear();
        window->okClicked();
        window->show();  // as if the deferred press reached a window still there
        second(*window);
        // The wait lets the shortcut's delayed click arrive before the counts are checked.
        QTest::qWait(250);  // a shortcut clicks its button a moment later
        // Still one call and errorCode 0, so the second action neither computed again nor replaced
        // the outcome.
        EXPECT_EQ(calls().size(), 1u);
        host.expectFilteredOnce();
        EXPECT_EQ(window->errorCode, 0);
    }
}

TEST_F(WindowRun, ARefreshDueAfterTheRunHasEndedComputesNothing)
{
    // On a busy machine the resize timer can come due while the window closes: an engine call then
    // would be wasted, and its failure would replace the run's outcome.
    using End = std::function<void(MyMainWindow&)>;
    const std::pair<const char*, End> ends[] = {
        {"ok", [](MyMainWindow& w) { w.okClicked(); }},
        {"cancel", [](MyMainWindow& w) { w.cancelClicked(); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        TestImage image(40, 30);
        auto window = readyWindow(image);
        end(*window);
        const std::size_t callsAtEnd = calls().size();
        const int errorCode = window->errorCode;
        const std::size_t boxesAtEnd = boxes.seen().size();
        // After the end, the engine is made to fail. Any late call would then show as a changed
        // errorCode, a run failure or a new box.
        engine.state().filterResult = OV_RESULT_FAILURE;

        auto* refresh = window->findChild<QTimer*>("resizeTimer");
        // Starting the timer at 0 makes the refresh come due at once. The wait allows up to 30 s
        // for it on a busy machine.
        refresh->start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !refresh->isActive(); }, 30000));
        QApplication::processEvents();

        EXPECT_EQ(calls().size(), callsAtEnd);
        EXPECT_EQ(window->errorCode, errorCode);
        EXPECT_FALSE(window->runFailure().has_value());
        EXPECT_EQ(boxes.seen().size(), boxesAtEnd);
        // The succeeding engine result is restored for the next end.
        engine.state().filterResult = OV_RESULT_DONE;
    }
}

TEST_F(WindowRun, CancelEndsOnceToo)
{
    HostImage host(16, 5, 1);
    auto window = host.window();
    showLaidOut(*window);
    window->doPreProcessing(true);
    calls().clear();
    window->cancelClicked();
    // OK after Cancel is ignored: no call, rows intact, errorCode still 1.
    window->okClicked();
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(host.unchanged());
    EXPECT_EQ(window->errorCode, 1);
}

TEST_F(WindowRun, NothingElseRunsInsideOksComputation)
{
    HostImage host(64, 48, 1);
    auto window = host.window();
    showLaidOut(*window);
    window->doPreProcessing(true);
    calls().clear();
    // One call lasts 300 ms and reports progress six times. The single shots at 20 to 80 ms
    // therefore all fall inside OK's computation.
    engine.state().callDurationMs = 300;
    engine.state().progressReports = 6;

    // Timers are served while the engine runs: a resize refresh, a view switch, a Cancel (as an
    // update box's loop would run it) and a slider change all come due inside the computation.
    window->findChild<QTimer*>("resizeTimer")->start(0);
    QTimer::singleShot(20, window.get(), [&] { window->originalButton->click(); });
    QTimer::singleShot(40, window.get(), [&] { window->cancelClicked(); });
    QTimer::singleShot(60, window.get(), [&] { window->doSliderChange(window->findChild<OvSlider*>("DK")); });
    bool sawFlag = false;
    // Read at 80 ms, while the engine is still running.
    QTimer::singleShot(80, window.get(), [&] { sawFlag = window->finalRunning(); });

    window->okClicked();

    ASSERT_EQ(calls().size(), 1u);
    // Depth 1 and the test's own thread: no engine call was nested inside OK's, and the call was
    // not moved elsewhere.
    EXPECT_EQ(calls()[0].depth, 1);
    EXPECT_EQ(calls()[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(sawFlag);
    EXPECT_FALSE(window->finalRunning());
    host.expectFilteredOnce();
    // The Cancel at 40 ms did not replace the outcome.
    EXPECT_EQ(window->errorCode, 0);
    // The original-button click at 20 ms had no effect: the view stays on the preview.
    EXPECT_EQ(window->viewMode(), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowRun, AsksBeforeEndingWhileAnUpdateDownloads)
{
    OV_NOT_IN_JAPANESE_LOCALE();
    HostImage host(10, 4, 1);
    auto window = host.window();
    showLaidOut(*window);
    window->doPreProcessing(true);
    // The boxes' event loops serve timers: the refresh that showing started is not this test's.
    stopPendingRefresh(*window);
    calls().clear();
    // With a download marked running, each end first asks the question.
    window->downloadRunning = true;

    // No: the run goes on as if nothing was pressed.
    boxes.expect(ModalWatcher::press(QMessageBox::No));
    window->okClicked();
    ASSERT_EQ(boxes.seen().size(), 1u);
    const SeenBox& box = boxes.seen()[0];
    EXPECT_EQ(box.text, "Downloading updates");
    EXPECT_FALSE(box.hasParent);
    EXPECT_EQ(box.buttons.size(), 2);
    if (QLocale::system().language() == QLocale::English || QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(box.informativeText,
                  "The plug-in is downloading updates, exiting the plug-in now will abort the download.\n"
                  "Do you want to stop the download and exit the plug-in now?");
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(window->downloadStops, 0);
    EXPECT_TRUE(window->isVisible());
    // No answers leave errorCode at -1, the value before any end, and the window open.
    EXPECT_EQ(window->errorCode, -1);
    EXPECT_TRUE(host.unchanged());

    boxes.expect(ModalWatcher::press(QMessageBox::No));
    window->cancelClicked();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->errorCode, -1);

    // Yes: the download stops, then the result is computed.
    boxes.expect(ModalWatcher::press(QMessageBox::Yes));
    window->okClicked();
    // Each of the three presses asked once.
    EXPECT_EQ(boxes.seen().size(), 3u);
    // Yes stops the download once before the engine runs.
    EXPECT_EQ(window->downloadStops, 1);
    EXPECT_EQ(calls().size(), 1u);
    host.expectFilteredOnce();
    EXPECT_EQ(window->errorCode, 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowRun, NeverAsksInTheJapaneseLocale)
{
    // In this locale the question is never asked, even with a download running.
    OV_ONLY_IN_JAPANESE_LOCALE();
    HostImage host(10, 4, 1);
    auto window = host.window();
    showLaidOut(*window);
    window->doPreProcessing(true);
    calls().clear();
    window->downloadRunning = true;
    const std::size_t seen = boxes.seen().size();
    window->okClicked();
    EXPECT_EQ(boxes.seen().size(), seen);
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(window->errorCode, 0);
}

TEST_F(WindowRun, EndsWithoutAQuestionWhileTheUpdateManagerDownloadsNothing)
{
    TestImage image(30, 20);
    auto window = makeWindow(image);
    showLaidOut(*window);
    window->doPreProcessing(true);
    const std::size_t seen = boxes.seen().size();
    window->okClicked();
    // With nothing downloading, no box appears and OK ends normally.
    EXPECT_EQ(boxes.seen().size(), seen);
    EXPECT_EQ(window->errorCode, 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowRun, StartsWithoutComputingWhenNotShown)
{
    TestImage image(90, 60);
    auto window = makeStandIn(image);
    // A hidden start readies the view without a preview or any colour conversion. OK still makes
    // its one engine call.
    ASSERT_TRUE(window->doPreProcessing(false));
    EXPECT_TRUE(window->viewReady());
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(engine.state().conversionCalls.empty());
    window->okClicked();
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(window->errorCode, 0);
}

TEST_F(WindowRun, OnlyAShownWindowKeepsItsSettings)
{
    // The user's layout from an earlier run.
    const QByteArray userGeometry = [&] {
        TestImage image(40, 30);
        auto window = makeStandIn(image);
        // A shown run with its own geometry and an opened Edges panel, saved when Cancel ends it.
        window->setGeometry(40, 30, 1100, 800);
        window->show();
        QApplication::processEvents();
        window->findChild<QAbstractButton*>("edgesHeader")->click();
        window->cancelClicked();
        return settingsHome.settings()->value("geometry").toByteArray();
    }();
    ASSERT_FALSE(userGeometry.isEmpty());

    // A replay: the window is never shown, OK runs at once. Then a cancelled hidden run.
    for (const bool ok : {true, false}) {
        TestImage image(90, 60);
        auto window = makeStandIn(image);
        // A panel change in a hidden run must not be saved. brevinorSliders stays true afterwards,
        // as it was before the click.
        window->findChild<QAbstractButton*>("brevinorHeader")->click();
        ASSERT_TRUE(window->doPreProcessing(false));
        if (ok)
            window->okClicked();
        else
            window->cancelClicked();
        const auto settings = settingsHome.settings();
        // Neither a hidden OK nor a hidden Cancel overwrote the geometry or the panel states.
        EXPECT_EQ(settings->value("geometry").toByteArray(), userGeometry) << ok;
        EXPECT_TRUE(settings->value("brevinorSliders").toBool()) << ok;
        EXPECT_TRUE(settings->value("edgesSliders").toBool()) << ok;
    }
}

TEST_F(WindowRun, StartsWithOnePreviewAfterTheColourSetup)
{
    TestImage image(90, 60);
    auto window = makeStandIn(image);
    showLaidOut(*window);
    ASSERT_TRUE(window->doPreProcessing(true));
    EXPECT_TRUE(window->viewReady());
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].depth, 1);
    ASSERT_FALSE(engine.state().conversionCalls.empty());
    // The first conversion manages the whole source.
    EXPECT_EQ(engine.state().conversionCalls[0].image.width, 90);
    EXPECT_EQ(engine.state().conversionCalls[0].image.height, 60);
    const QByteArray trace = traceDevice->contents();
    const qsizetype setup = trace.indexOf("OQ-OvImageData::setup(), PS2QImage()");
    const qsizetype preview = trace.indexOf("OQ-MyImageData::procImData()");
    ASSERT_GE(setup, 0);
    // The trace must show the colour setup before the first preview.
    EXPECT_GT(preview, setup);
    if (isJapaneseLocale()) {
        // In the Japanese locale no update manager is created.
        EXPECT_EQ(window->updateManager, nullptr);
    }
}

// One showProgress(done, total) call and its expected effect: visibility, the bar's maximum and
// the label text.
struct ProgressStep {
    int done, total;
    bool visible;
    int maximum;  // -1: not looked at
    QString label;
};

TEST_F(WindowRun, ShowsProgressRuns)
{
    TestImage image(40, 30);
    auto window = makeStandIn(image);
    window->show();
    auto* bar = window->findChild<QProgressBar*>("progressBar");
    auto* label = window->findChild<QLabel*>("progressLabel");
    const std::vector<std::pair<QString, std::vector<ProgressStep>>> runs = {
        {"a", {{0, 10000, true, 10000, "a"}, {5000, 10000, true, 10000, "a"}, {100, 100, false, 10000, "a"}}},
        {"flash", {{0, 0, false, 0, "flash"}}},
        {"first", {{1, 4, true, 4, "first"}, {2, 50, true, 4, "first"}, {4, 4, false, 4, "first"}}},
    };
    for (const auto& [text, steps] : runs) {
        SCOPED_TRACE(text.toStdString());
        int n = 0;
        for (const ProgressStep& step : steps) {
            SCOPED_TRACE(n++);
            // A second caller's text does not replace the running one's.
            window->setProgressText(n == 1 ? text : QString("other"));
            window->showProgress(step.done, step.total);
            EXPECT_EQ(bar->isVisible(), step.visible);
            EXPECT_EQ(label->isVisible(), step.visible);
            EXPECT_EQ(bar->maximum(), step.maximum);
            EXPECT_EQ(label->text(), step.label);
            // progressActive follows the bar's visibility on every step.
            EXPECT_EQ(window->progressActive(), step.visible);
        }
    }
}

}  // namespace
