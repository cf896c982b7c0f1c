// View control of the main window: the zoom steps and controls, the resize debounce, the window's
// keys, Return and Escape, the tool-tip switch, the rule that only OK and Cancel close it, and what
// a pan uncovers.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "core/EditorSettings.h"
#include "support/MouseEvents.h"
#include "support/WindowBehaviourFixture.h"
#include "window/OvHeaderButton.h"
#include "window/OvImage.h"
#include "window/OvSlider.h"

namespace {

using WindowView = WindowBehaviourFixture;

struct ZoomControls {
    bool out, in, fit, full;
    bool operator==(const ZoomControls&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ZoomControls& c)
{
    return os << "out " << c.out << " in " << c.in << " fit " << c.fit << " 100% " << c.full;
}

ZoomControls controlsOf(const MyMainWindow& window)
{
    const auto enabled = [&](const char* name) { return window.findChild<QWidget*>(name)->isEnabled(); };
    return {enabled("zoomOutButton"), enabled("zoomInButton"), enabled("zoomFitButton"), enabled("zoom100Button")};
}

QString zoomLabel(const MyMainWindow& window) { return window.findChild<QLabel*>("zoomLabel")->text(); }

// One step of the zoom table: the zoom to start from (or keep the one reached), the action, what
// follows.
struct ZoomStep {
    double start;  // 0: the zoom the previous step reached
    void (MyMainWindow::*action)();
    double zoom;
    QString label;
    ZoomControls controls;
};

TEST_F(WindowView, ZoomsInStepsThatStopAtFullSizeAndAtFourTimes)
{
    TestImage image(3000, 2400);  // fits the view well below 0.7
    auto window = makeStandIn(image);
    showLaidOut(*window);
    OvImage* view = window->previewImage();
    ASSERT_LT(view->fitZoom(), 0.7);

    const ZoomStep steps[] = {
        {0.8, &MyMainWindow::zoomIn, 1.0, "100.0%", {true, true, true, false}},
        {0, &MyMainWindow::zoomIn, 1.41421356, "141.4%", {true, true, true, true}},
        {0, &MyMainWindow::zoomIn, 1.41421356 * 1.41421356, "200.0%", {true, true, true, true}},
        {0, &MyMainWindow::zoomIn, 2.82842712, "282.8%", {true, true, true, true}},
        // 2.82842712 x 1.41421356 = 3.99999997: zoom-in is disabled there.
        {0, &MyMainWindow::zoomIn, 3.99999997, "400.0%", {true, false, true, true}},
        {4.0, &MyMainWindow::zoomIn, 4.0, "400.0%", {true, false, true, true}},
        {1.2, &MyMainWindow::zoomOut, 1.0, "100.0%", {true, true, true, false}},
        {0, &MyMainWindow::zoomOut, 0.70710678, " 70.7%", {true, true, true, true}},
        {0, &MyMainWindow::zoom100, 1.0, "100.0%", {true, true, true, false}},
        {0, &MyMainWindow::zoom100, 1.0, "100.0%", {true, true, true, false}},
        {0,
         &MyMainWindow::zoomFit,
         view->fitZoom(),
         QString("%1%").arg(view->fitZoom() * 100, 5, 'f', 1),
         {false, true, false, true}},
        {0,
         &MyMainWindow::zoomOut,
         view->fitZoom(),
         QString("%1%").arg(view->fitZoom() * 100, 5, 'f', 1),
         {false, true, false, true}},
    };
    int row = 0;
    for (const ZoomStep& step : steps) {
        SCOPED_TRACE(row++);
        if (step.start > 0)
            view->setZoom(step.start);
        (window.get()->*step.action)();
        EXPECT_NEAR(view->zoom, step.zoom, 1e-7);
        EXPECT_EQ(zoomLabel(*window), step.label);
        EXPECT_EQ(controlsOf(*window), step.controls);
    }
    // Nothing was computed: the run has not started.
    EXPECT_TRUE(calls().empty());
}

TEST_F(WindowView, ZoomingOutOfFullSizeStopsAtTheFitFactor)
{
    QSize viewSize;
    {
        TestImage probe(40, 30);
        auto window = makeStandIn(probe);
        showLaidOut(*window);
        viewSize = window->previewImage()->size();
    }
    // Fits at 0.85.
    TestImage image(int(viewSize.width() / 0.85), int(viewSize.height() / 0.85));
    auto window = makeStandIn(image);
    showLaidOut(*window);
    OvImage* view = window->previewImage();
    const double fit = view->fitZoom();
    ASSERT_GT(fit, 0.71);
    ASSERT_LT(fit, 1.0);
    view->setZoom(1.0);
    window->zoomOut();
    EXPECT_DOUBLE_EQ(view->zoom, fit);
    EXPECT_EQ(controlsOf(*window), (ZoomControls{false, true, false, true}));
}

TEST_F(WindowView, ComputesOnceASecondAfterTheLastOfSeveralResizes)
{
    TestImage image(800, 600);
    auto window = readyWindow(image);
    // Each refresh: when it came due after the last resize, and the engine calls made by then.
    // A busy machine makes the refresh later, never sooner.
    QElapsedTimer sinceLastResize;
    std::vector<std::pair<qint64, std::size_t>> refreshes;
    QObject::connect(window->findChild<QTimer*>("resizeTimer"), &QTimer::timeout, window.get(),
                     [&] { refreshes.emplace_back(sinceLastResize.elapsed(), calls().size()); });
    for (const QSize size : {QSize(1200, 820), QSize(1240, 840), QSize(1260, 850)}) {
        sinceLastResize.start();
        window->resize(size);
        QApplication::processEvents();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refreshes.empty(); }, 30000));
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_GE(refreshes[0].first, 950);
    EXPECT_EQ(refreshes[0].second, 1u) << "computed before the refresh, or more than once in it";
    QTest::qWait(300);
    EXPECT_EQ(calls().size(), 1u);
}

// The view changes its zoom by itself as a side panel hides or shows: at the fit factor it stays
// there, whichever way its size changes; the zoom row follows at once, and only the panel click
// computes the view.
TEST_F(WindowView, ZoomRowFollowsTheViewWhenASidePanelHidesOrShows)
{
    TestImage image(3000, 2000);  // a photograph far larger than the view
    auto window = readyWindow(image);
    OvImage* view = window->previewImage();
    const double fit = view->fitZoom();
    ASSERT_DOUBLE_EQ(view->zoom, fit);
    const auto labelOfView = [&] { return QString("%1%").arg(view->zoom * 100, 5, 'f', 1); };
    const auto clickPanel = [&](const char* name) {
        window->findChild<QToolButton*>(name)->click();
        QApplication::processEvents();  // the layout settles the view's size
        // Only the click's computation is counted: a refresh that the layout's resizes started
        // would come due later in the test on a busy machine.
        stopPendingRefresh(*window);
    };
    const ZoomControls atFit{false, true, false, true};

    // Hidden presets: a larger view, a larger fit factor, the zoom with it (the first resize
    // gives the view a few pixels more than the layout leaves it, and the layout takes them back).
    clickPanel("leftPanelButton");
    EXPECT_GT(view->zoom, fit + 0.01);
    EXPECT_DOUBLE_EQ(view->zoom, view->fitZoom());
    EXPECT_EQ(zoomLabel(*window), labelOfView());
    EXPECT_EQ(controlsOf(*window), atFit);
    EXPECT_EQ(calls().size(), 1u);

    // The right panel hidden and shown again: the view grows and shrinks back, at fit all along.
    clickPanel("rightPanelButton");
    const double wide = view->zoom;
    EXPECT_DOUBLE_EQ(wide, view->fitZoom());
    EXPECT_EQ(controlsOf(*window), atFit);
    clickPanel("rightPanelButton");
    EXPECT_LT(view->zoom, wide - 0.01);
    EXPECT_DOUBLE_EQ(view->zoom, view->fitZoom());
    EXPECT_EQ(zoomLabel(*window), labelOfView());
    EXPECT_EQ(controlsOf(*window), atFit);
    EXPECT_EQ(calls().size(), 2u);

    // The presets shown again, and a larger window: at fit still; the view is computed only by the
    // panel click and the resize timer.
    clickPanel("leftPanelButton");
    EXPECT_DOUBLE_EQ(view->zoom, view->fitZoom());
    window->resize(window->width() + 200, window->height() + 100);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(view->zoom, view->fitZoom());
    EXPECT_EQ(zoomLabel(*window), labelOfView());
    EXPECT_EQ(controlsOf(*window), atFit);
    EXPECT_EQ(calls().size(), 2u);
    window->zoomFit();  // nothing to do
    EXPECT_EQ(calls().size(), 2u);

    // Zoomed in, the view keeps its zoom as the right panel hides: zoom-out and Fit have something
    // to do.
    window->zoomIn();
    const double zoomed = view->zoom;
    clickPanel("rightPanelButton");
    EXPECT_DOUBLE_EQ(view->zoom, zoomed);
    EXPECT_GT(view->zoom, view->fitZoom() + 0.01);
    EXPECT_EQ(zoomLabel(*window), labelOfView());
    EXPECT_EQ(controlsOf(*window), (ZoomControls{true, true, true, true}));
    window->zoomFit();
    EXPECT_DOUBLE_EQ(view->zoom, view->fitZoom());
    EXPECT_EQ(controlsOf(*window), atFit);
}

// A key pressed in the window and what it did.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<bool(const MyMainWindow&, double zoomBefore)> effect;
    const char* what;
};

bool headerChecked(const MyMainWindow& w, const char* name) { return w.findChild<OvHeaderButton*>(name)->isChecked(); }

TEST_F(WindowView, AnswersItsKeys)
{
    TestImage image(1600, 1200);
    const auto zoomedIn = [](const MyMainWindow& w, double before) { return w.previewImage()->zoom > before; };
    const auto zoomedOut = [](const MyMainWindow& w, double before) { return w.previewImage()->zoom < before; };
    const KeyCase cases[] = {
        {Qt::Key_1, Qt::NoModifier, [](const MyMainWindow& w, double) { return w.viewMode() == 0; }, "1 original"},
        {Qt::Key_Space, Qt::NoModifier, [](const MyMainWindow& w, double) { return w.viewMode() == 0; },
         "Space original"},
        {Qt::Key_2, Qt::NoModifier, [](const MyMainWindow& w, double) { return w.viewMode() == 1; }, "2 preview"},
        {Qt::Key_Plus, Qt::NoModifier, zoomedIn, "+ zooms in"},
        {Qt::Key_Equal, Qt::NoModifier, zoomedIn, "= zooms in"},
        {Qt::Key_Minus, Qt::NoModifier, zoomedOut, "- zooms out"},
        {Qt::Key_A, Qt::NoModifier, [](const MyMainWindow& w, double) { return headerChecked(w, "adjustHeader"); },
         "A opens Adjust"},
        {Qt::Key_A, Qt::ShiftModifier, [](const MyMainWindow& w, double) { return !headerChecked(w, "adjustHeader"); },
         "Shift+A closes it"},
        {Qt::Key_E, Qt::ShiftModifier, [](const MyMainWindow& w, double) { return headerChecked(w, "edgesHeader"); },
         "Shift+E opens Edges"},
        {Qt::Key_S, Qt::NoModifier,
         [](const MyMainWindow& w, double) { return !headerChecked(w, "brevinorHeader") && w.snapshotCount() == 0; },
         "S closes Brevinor, no snapshot"},
    };
    auto window = readyWindow(image);
    window->previewImage()->setZoom(0.5);
    ASSERT_TRUE(headerChecked(*window, "brevinorHeader"));
    ASSERT_FALSE(headerChecked(*window, "adjustHeader"));
    for (const KeyCase& entry : cases) {
        SCOPED_TRACE(entry.what);
        const double zoomBefore = window->previewImage()->zoom;
        QTest::keyClick(window.get(), entry.key, entry.modifiers);
        EXPECT_TRUE(entry.effect(*window, zoomBefore));
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(WindowView, ReturnInASliderBoxTakesTheValueAndKeepsTheWindowOpen)
{
    TestImage image(160, 120);
    auto window = readyWindow(image);
    auto* slider = window->findChild<OvSlider*>("BVSZ");
    QSignalSpy changed(slider, &OvSlider::sliderChanged);
    std::vector<std::unique_ptr<QSignalSpy>> buttons;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        buttons.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));

    slider->valueEdit->setFocus();
    slider->valueEdit->clear();
    QTest::keyClicks(slider->valueEdit, "0.4");
    QTest::keyClick(slider->valueEdit, Qt::Key_Return);
    QTest::keyClick(slider->valueEdit, Qt::Key_Enter);

    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(window->currentParams.BVSZ, 0.4);
    for (const auto& spy : buttons)
        EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->errorCode, -1);
}

TEST_F(WindowView, EscapeCancelsThroughItsShortcutFromAnyWidget)
{
    TestImage image(160, 120);
    for (const char* focus : {"BVSZ", "edgeTypeCombo", "okButton"}) {
        SCOPED_TRACE(focus);
        auto window = readyWindow(image);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget* target = window->findChild<QWidget*>(focus);
        if (auto* slider = qobject_cast<OvSlider*>(target))
            target = slider->valueEdit;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // A button's shortcut clicks it a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
        EXPECT_EQ(window->errorCode, 1);
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(WindowView, ClosesOnlyThroughOkOrCancel)
{
    TestImage image(160, 120);
    auto window = readyWindow(image);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    static_cast<QDialog*>(window.get())->reject();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->closeAllowed());
    window->okClicked();
    EXPECT_TRUE(window->closeAllowed());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->errorCode, 0);
}

TEST_F(WindowView, SwitchesToolTipsAtTheNextToolTipEvent)
{
    TestImage image(160, 120);
    auto window = readyWindow(image);
    auto* ok = window->findChild<QPushButton*>("okButton");
    const auto askToolTip = [&] {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000)) << "the last tool tip is hidden";
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), ok->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(ok, &help);
        return QToolTip::isVisible() && QToolTip::text() == ok->toolTip();
    };
    auto settings = settingsHome.settings();
    settings->setValue(kEnableTooltipKey, 0);
    settings->sync();
    EXPECT_FALSE(askToolTip());
    settings->setValue(kEnableTooltipKey, 1);
    settings->sync();
    EXPECT_TRUE(askToolTip());
    QToolTip::hideText();
}

TEST_F(WindowView, ImageToolsSetTheViewsToolAndCursor)
{
    TestImage image(160, 120);
    auto window = readyWindow(image);
    window->selectToolButtonClicked();
    EXPECT_EQ(window->toolMode(), 3);
    EXPECT_EQ(window->previewImage()->toolMode, 3);
    EXPECT_EQ(window->previewImage()->cursor().shape(), Qt::CrossCursor);
    // The original shows with the hand; the preview gets the chosen tool back.
    window->originalButton->click();
    EXPECT_EQ(window->previewImage()->toolMode, 4);
    window->previewButton->click();
    EXPECT_EQ(window->previewImage()->toolMode, 3);
    window->handToolButtonClicked();
    EXPECT_EQ(window->toolMode(), 4);
    EXPECT_EQ(window->previewImage()->cursor().shape(), Qt::OpenHandCursor);
}

// ---- the picture while it is panned --------------------------------------------------------------

// A pan at 100 % of a photograph larger than the view, after the whole of it was computed at the fit
// factor: the view chosen, whether a second look was applied at 100 % first, the way of the pan
// (a drag on the picture, which shows the original while the button is held, or the navigator),
// and what the strip that the pan uncovers must show meanwhile.
struct PanCase {
    const char* name;
    bool secondLook;
    int view;  // 0 original, 1 preview
    bool byHand;
    bool stripKeepsResult;  // the first result stays (it is one of the current parameters), else the original
};

const PanCase kPanCases[] = {
    {"drag in the original after a second look", true, 0, true, false},
    {"drag in the preview after a second look", true, 1, true, false},
    {"drag in the original, one look", false, 0, true, false},
    {"navigator in the original after a second look", true, 0, false, false},
    // No result of the second look there yet: the original rather than the first look.
    {"navigator in the preview after a second look", true, 1, false, false},
    {"navigator in the preview, one look", false, 1, false, true},
};

TEST_F(WindowView, TheStripAPanUncoversShowsTheChosenViewNeverAnEarlierResult)
{
    TestImage image(2400, 1800);
    for (const PanCase& c : kPanCases) {
        SCOPED_TRACE(c.name);
        auto window = readyWindow(image);  // the whole photograph computed at the fit factor
        OvImage* view = window->previewImage();
        window->zoom100();
        if (c.secondLook) {
            auto* slider = window->findChild<OvSlider*>("BVSZ");
            slider->setValue(0.5);
            window->doSliderChange(slider);
        }
        if (c.view == 0)
            window->originalButton->click();
        const QImage& shown = *window->imageData->viewImage();
        const QImage& source = *window->imageData->srcImage();
        const QRect visible = view->visibleImageRect();
        ASSERT_GE(visible.left(), 300) << "no room to pan";
        // Panned 300 pixels to the right: the 300 columns left of the visible region come into view.
        const QRect strip(visible.left() - 300, visible.top(), 300, visible.height());
        const QImage firstResult = shown.copy(strip);
        ASSERT_NE(firstResult, source.copy(strip)) << "no result there: nothing tested";

        const QPoint from = view->rect().center();
        if (c.byHand) {
            sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            sendMouse(view, QEvent::MouseMove, from + QPoint(300, 0), Qt::NoButton, Qt::LeftButton);
        } else {
            view->updateOrigPositionWithOffset(QPoint(300, 0));
        }
        ASSERT_EQ(view->visibleImageRect().left(), strip.left());
        // What the widget paints now, the strip at its left edge.
        const QImage painted = view->grab(QRect(0, 0, 300, strip.height())).toImage().convertToFormat(shown.format());
        EXPECT_EQ(painted, shown.copy(strip)) << "the view did not paint its image";
        if (c.stripKeepsResult) {
            EXPECT_EQ(shown.copy(strip), firstResult);
        } else {
            EXPECT_EQ(shown.copy(strip), source.copy(strip)) << "the strip shows an earlier result";
        }
        if (c.byHand)
            sendMouse(view, QEvent::MouseButtonRelease, from + QPoint(300, 0), Qt::LeftButton, Qt::NoButton);
    }
}

}  // namespace
