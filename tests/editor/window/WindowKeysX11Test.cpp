// The main window's keys, Space, the history keys, the wheel over the parameter panel, a drag of
// the picture and the zoom row as the side panels move, with real X input (xdotool) on a private X
// server of 1920 x 1080, where focus, activation, X11's key repeat and the wheel's way through the
// widgets are those of a desktop; and the first run's size on that screen. Skips without an X server or xdotool.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "presets/OvPresets.h"
#include "support/Artifacts.h"
#include "support/PanelControls.h"
#include "support/WindowX11Fixture.h"
#include "window/OvImage.h"
#include "window/OvPreferencesDialog.h"
#include "window/OvSlider.h"

namespace {

using WindowKeysX11 = WindowX11Fixture;

// ---- the key table from the first moment ---------------------------------------------------------

TEST_F(WindowKeysX11, KeysWorkTheMomentTheProgramsWindowAppears)
{
    // ovbrevinor3_x64 - PHOTO as a user starts it (the test driver: the program with the window's
    // state printed at its end), no click before the keys.
    ovtest::EditorProgramStage stage(ovtest::EditorProgram::TestDrive, ovtest::EngineLibrary::Fake);
    QProcess program;
    const QString found = startProgram(stage, program);
    ASSERT_FALSE(found.isEmpty()) << "no editor window";
    // What a window manager does for a new window: it gets the keyboard.
    xdo({"windowfocus", "--sync", found});
    QTest::qWait(500);
    xdo({"key", "--delay", "300", "plus", "e"});
    QTest::qWait(1500);
    saveScreenGrab("program_window_keys");
    xdo({"key", "Escape"});
    ASSERT_TRUE(programEnded(program, kInputWaitMs));

    const QString report = QString::fromUtf8(program.readAllStandardOutput());
    const QStringList parts = report.section('\n', 0, 0).split(' ');
    ASSERT_EQ(parts.size(), 6) << report.toStdString();
    EXPECT_GT(parts[1].toDouble(), parts[3].toDouble() + 0.001) << "+ zooms in: " << report.toStdString();
    EXPECT_EQ(parts[5].toStdString(), "1") << "E opens the Edges group: " << report.toStdString();
}

// With no window manager to give it the keyboard, and the pointer away from it, the window takes
// the keyboard itself: Esc (Cancel's shortcut) ends the program.
TEST_F(WindowKeysX11, TheProgramsWindowTakesTheKeyboardItself)
{
    ovtest::EditorProgramStage stage(ovtest::EditorProgram::TestDrive, ovtest::EngineLibrary::Fake);
    xdo({"mousemove", "1900", "1060"});
    QProcess program;
    const QString found = startProgram(stage, program);
    ASSERT_FALSE(found.isEmpty()) << "no editor window";
    // On a busy machine the window takes the keyboard a while after it shows: Esc until it ends.
    // The end of a slow exit may come while the next Esc is sent.
    bool ended = false;
    for (QDeadlineTimer deadline(kInputWaitMs); !ended && !deadline.hasExpired();) {
        xdo({"key", "Escape"});
        ended = programEnded(program, 1000);
    }
    if (!ended)
        program.kill();
    EXPECT_TRUE(ended) << "Esc did not reach the window";
}

TEST_F(WindowKeysX11, ThePresetListsLettersAreTheWindowsKeys)
{
    TestImage image(320, 240);
    auto window = activeWindow(image);
    QListWidget* list = window->presets->presetList;
    for (const char* name : {"Smooth Portrait", "Sketch", "Edges Only"})
        list->addItem(name);
    list->setCurrentRow(0);
    list->setFocus();
    QTest::qWait(100);
    ASSERT_TRUE(list->hasFocus());

    const double fit = window->previewImage()->zoom;
    // S, E and A toggle their groups; + zooms; the list's current row stays.
    key("s");
    key("e");
    key("a");
    key("plus");
    EXPECT_FALSE(headerChecked(*window, "brevinorHeader"));
    EXPECT_TRUE(headerChecked(*window, "edgesHeader"));
    EXPECT_TRUE(headerChecked(*window, "adjustHeader"));
    EXPECT_GT(window->previewImage()->zoom, fit);
    EXPECT_EQ(list->currentRow(), 0);
    // The list's own keys stay.
    key("Down");
    EXPECT_EQ(list->currentRow(), 1);
}

// ---- Space -------------------------------------------------------------------------------------

TEST_F(WindowKeysX11, HeldSpaceKeepsTheOriginalWithoutAFrameOfThePreview)
{
    TestImage image(400, 300);
    auto window = activeWindow(image);
    std::vector<int> modes;
    QObject::connect(window.get(), &MyMainWindow::modeChange, window.get(),
                     [&modes](const QRect&, int mode) { modes.push_back(mode); });
    int presses = 0;
    QObject::connect(window->originalButton, &QToolButton::clicked, window.get(), [&presses] { ++presses; });

    xdo({"keydown", "space"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->viewMode() == 0; }, kInputWaitMs));
    // Held for 3 s: the server repeats the key as release and press pairs all the while.
    for (int i = 0; i < 60; ++i) {
        QTest::qWait(50);
        ASSERT_EQ(window->viewMode(), 0) << "at " << i * 50 << " ms";
    }
    saveScreenshot(*window, "main_window_space_held");
    xdo({"keyup", "space"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->viewMode() == 1; }, kInputWaitMs));

    EXPECT_GE(presses, 10) << "the key did not repeat: nothing tested";
    // Every repeated press asks for the original again; the preview is asked for once, at the end.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    EXPECT_EQ(modes, (std::vector<int>{0, 1}))
        << "the preview came back " << std::count(modes.begin(), modes.end(), 1) << " times";
    EXPECT_EQ(window->viewMode(), 1);
    EXPECT_FALSE(window->spaceHeld);
}

// A dialog of the editor over the main window, with the control that Space must reach focused.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(QAbstractButton*& control)> make;
};

const DialogCase kDialogCases[] = {
    {"preferences",
     [](QAbstractButton*& control) -> std::unique_ptr<QWidget> {
         auto dialog = std::make_unique<OvPreferencesDialog>();
         control = dialog->findChildren<QCheckBox*>().value(0);
         return dialog;
     }},
    {"message box",
     [](QAbstractButton*& control) -> std::unique_ptr<QWidget> {
         auto box = std::make_unique<QMessageBox>(QMessageBox::Information, "OrvelBrevinor", "A message",
                                                  QMessageBox::Ok | QMessageBox::Cancel);
         control = box->button(QMessageBox::Cancel);
         return box;
     }},
};

TEST_F(WindowKeysX11, SpacePressesTheFocusedControlOfADialog)
{
    TestImage image(200, 150);
    auto window = activeWindow(image);
    for (const DialogCase& c : kDialogCases) {
        SCOPED_TRACE(c.name);
        QAbstractButton* control = nullptr;
        std::unique_ptr<QWidget> dialog = c.make(control);
        ASSERT_NE(control, nullptr);
        int clicks = 0;
        QObject::connect(control, &QAbstractButton::clicked, dialog.get(), [&clicks] { ++clicks; });
        // Shown without modality, out of the way of the fixture's watcher of modal boxes: Space
        // goes by the active window, which the dialog is either way.
        dialog->setWindowModality(Qt::NonModal);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // What a window manager does for a new window: it gets the keyboard.
        xdo({"windowfocus", "--sync", QString::number(dialog->winId())});
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        control->setFocus();
        pointAt(dialog.get());
        key("space");
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(window->viewMode(), 1);
        EXPECT_FALSE(window->spaceHeld);
        dialog.reset();
        xdo({"windowfocus", "--sync", QString::number(window->winId())});
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Back in the main window Space shows the original while it is held.
    pointAt(window->previewImage());
    xdo({"keydown", "space"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->viewMode() == 0; }, kInputWaitMs));
    xdo({"keyup", "space"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->viewMode() == 1; }, kInputWaitMs));
}

// ---- the history keys in a value box ------------------------------------------------------------

TEST_F(WindowKeysX11, UndoAndRedoKeysActOnTheHistoryFromAValueBox)
{
    TestImage image(200, 150);
    auto window = activeWindow(image);
    auto* slider = window->findChild<OvSlider*>("BVSZ");
    QLineEdit* box = slider->valueEdit;
    box->setFocus();
    box->selectAll();
    QTest::qWait(100);
    ASSERT_TRUE(box->hasFocus());

    xdo({"type", "0.7"});
    key("Return");
    // Each key's effect is waited for: a busy machine serves the keys late, never out of order.
    const auto valueBecomes = [&](double value) {
        return QTest::qWaitFor([&] { return window->paramMap["BVSZ"] == value; }, kInputWaitMs);
    };
    ASSERT_TRUE(valueBecomes(0.7));
    ASSERT_EQ(slider->slider->value(), 70);

    key("ctrl+z");
    ASSERT_TRUE(valueBecomes(0.0)) << "Ctrl+Z did not undo";
    EXPECT_DOUBLE_EQ(window->paramMap["BVSZ"], 0.0);
    EXPECT_DOUBLE_EQ(window->currentParams.BVSZ, 0.0);
    EXPECT_EQ(slider->slider->value(), 0);
    EXPECT_EQ(box->text(), "0.00");
    EXPECT_TRUE(box->hasFocus());

    key("ctrl+shift+z");
    ASSERT_TRUE(valueBecomes(0.7)) << "Ctrl+Shift+Z did not redo";
    EXPECT_EQ(slider->slider->value(), 70);
    EXPECT_EQ(box->text(), "0.70");

    // Leaving the box afterwards commits what it shows: the value stays.
    pointAt(window->previewImage());
    xdo({"click", "1"});
    QTest::qWait(200);
    EXPECT_DOUBLE_EQ(window->paramMap["BVSZ"], 0.7);
}

// ---- the wheel over the parameter panel ---------------------------------------------------------

TEST_F(WindowKeysX11, TheWheelOverAnyControlScrollsThePanelAndChangesNoValue)
{
    TestImage image(200, 150);
    auto window = activeWindow(image);
    // All groups open: the panel is longer than its scroll area.
    for (const char* header : {"adjustHeader", "edgesHeader"})
        window->findChild<QAbstractButton*>(header)->click();
    QTest::qWait(200);
    auto* area = window->findChild<QScrollArea*>("paramScrollArea");
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const piParam before = window->currentParams;
    const std::size_t entries = pushes(*window);

    for (const PanelControl& c : kPanelControls) {
        SCOPED_TRACE(c.name);
        QWidget* control = findPanelControl(*window, c);
        ASSERT_NE(control, nullptr);
        bar->setValue(0);
        area->ensureWidgetVisible(control);
        QTest::qWait(100);
        const int start = bar->value();
        ASSERT_LT(start, bar->maximum()) << "no room to scroll";

        pointAt(control);
        xdo({"click", "--repeat", "3", "--delay", "100", "5"});  // wheel down
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > start; }, kInputWaitMs)) << "the panel did not scroll";
        QTest::qWait(200);
        EXPECT_FALSE(control->hasFocus()) << "the wheel focused the control";
    }
    saveScreenGrab("window_panel_after_wheel");
    EXPECT_EQ(std::memcmp(&before, &window->currentParams, sizeof before), 0);
    EXPECT_EQ(window->findChild<QComboBox*>("colorspaceCombo")->currentIndex(), 0);
    EXPECT_EQ(window->findChild<QComboBox*>("edgeTypeCombo")->currentIndex(), 0);
    EXPECT_EQ(window->findChild<OvSlider*>("DTBT")->slider->value(), 100);
    EXPECT_EQ(pushes(*window), entries);
    EXPECT_TRUE(calls().empty());
}

// ---- the picture while it is dragged -------------------------------------------------------------

// A second look applied at 100 %, the original shown, the picture dragged to the right with the real
// pointer: while the button is held, the strip that the drag uncovers shows the original, as the
// rest of the picture does, not the first look computed there at the fit factor.
TEST_F(WindowKeysX11, TheStripADragUncoversShowsTheOriginalUntilRelease)
{
    TestImage image(2400, 1800);
    auto window = activeWindow(image);  // the whole photograph computed at the fit factor
    OvImage* view = window->previewImage();
    pointAway();
    key("ctrl+alt+0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->zoom == 1.0; }, kInputWaitMs)) << "Ctrl+Alt+0 did not zoom to 100 %";
    auto* slider = window->findChild<OvSlider*>("BVSZ");
    slider->setValue(0.5);
    window->doSliderChange(slider);
    key("ctrl+1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->viewMode() == 0; }, kInputWaitMs))
        << "Ctrl+1 did not show the original";
    const QImage source = window->imageData->srcImage()->convertToFormat(QImage::Format_RGB32);
    const QRect visible = view->visibleImageRect();
    ASSERT_GE(visible.left(), 300) << "no room to drag";
    const QRect strip(visible.left() - 300, visible.top(), 300, visible.height());
    ASSERT_NE(window->imageData->viewImage()->copy(strip).convertToFormat(QImage::Format_RGB32), source.copy(strip))
        << "no earlier result there: nothing tested";

    const QPoint from = view->mapToGlobal(view->rect().center());
    xdo({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    for (int step = 1; step <= 6; ++step)
        xdo({"mousemove", QString::number(from.x() + 50 * step), QString::number(from.y())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->visibleImageRect().left() == strip.left(); }, kInputWaitMs))
        << "the drag did not pan by 300 pixels";
    QTest::qWait(300);
    const QPoint corner = view->mapToGlobal(QPoint(0, 0));
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, corner.x(), corner.y(), 300, strip.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    saveScreenGrab("window_drag_in_original");
    xdo({"mouseup", "1"});
    EXPECT_EQ(screen, source.copy(strip)) << "the uncovered strip shows an earlier result";
}

// ---- the zoom row with the side panels ----------------------------------------------------------

// The side panels' buttons clicked over a photograph far larger than the view: at the fit factor
// the view stays at fit as it grows and shrinks, the label follows its zoom, and zoom-out and Fit
// stay disabled, for both panels hidden and shown; a view zoomed in keeps its zoom, and Fit
// (Ctrl+0) has something to do.
TEST_F(WindowKeysX11, ZoomRowFollowsTheViewAsTheSidePanelsMove)
{
    TestImage image(3000, 2000);
    auto window = windowWithoutManager(image);
    OvImage* view = window->previewImage();
    const auto* label = window->findChild<QLabel*>("zoomLabel");
    const auto enabled = [&](const char* name) { return window->findChild<QPushButton*>(name)->isEnabled(); };
    const auto labelOfView = [&] { return QString("%1%").arg(view->zoom * 100, 5, 'f', 1); };
    const double fit = view->zoom;
    ASSERT_FALSE(enabled("zoomFitButton"));

    const auto expectAtFit = [&] {
        EXPECT_DOUBLE_EQ(view->zoom, view->fitZoom());
        EXPECT_EQ(label->text(), labelOfView());
        EXPECT_FALSE(enabled("zoomOutButton"));
        EXPECT_FALSE(enabled("zoomFitButton"));
    };
    // Clicks the panel's button and waits until the panel has moved and the view has taken its new
    // size.
    const auto movePanel = [&](const char* button, bool (MyMainWindow::*hidden)() const, bool hide) {
        const int width = view->width();
        clickOn(window->findChild<QWidget*>(button));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return ((*window).*hidden)() == hide && view->width() != width; }, kInputWaitMs))
            << "the panel did not move";
        QTest::qWait(300);
    };
    struct PanelClick {
        const char* button;
        bool (MyMainWindow::*hidden)() const;
        bool hide;
        const char* what;
    };
    const PanelClick clicks[] = {
        {"leftPanelButton", &MyMainWindow::leftPanelHidden, true, "presets hidden"},
        {"rightPanelButton", &MyMainWindow::rightPanelHidden, true, "controls hidden"},
        {"rightPanelButton", &MyMainWindow::rightPanelHidden, false, "controls shown"},
        {"leftPanelButton", &MyMainWindow::leftPanelHidden, false, "presets shown"},
    };
    double widest = fit;
    for (const PanelClick& click : clicks) {
        SCOPED_TRACE(click.what);
        movePanel(click.button, click.hidden, click.hide);
        widest = std::max(widest, view->zoom);
        expectAtFit();
    }
    EXPECT_GT(widest, fit + 0.01) << "the view did not grow: nothing tested";
    EXPECT_DOUBLE_EQ(view->zoom, fit);
    saveScreenGrab("zoom_row_after_panels");

    // Zoomed in, the view keeps its zoom as a panel hides; Fit brings it back.
    pointAway();
    key("plus");
    key("plus");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->zoom > 1.9 * fit; }, kInputWaitMs)) << "+ did not zoom in twice";
    const double zoomed = view->zoom;
    movePanel("leftPanelButton", &MyMainWindow::leftPanelHidden, true);
    EXPECT_DOUBLE_EQ(view->zoom, zoomed);
    EXPECT_TRUE(enabled("zoomFitButton"));
    pointAway();
    key("ctrl+0");
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->atFit(); }, kInputWaitMs)) << "Ctrl+0 did not fit";
    expectAtFit();
    saveScreenGrab("zoom_row_fit_again");
}

// ---- the first run's size ----------------------------------------------------------------------

TEST_F(WindowKeysX11, FirstRunShowsTheWholeControlsPanelWithinTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (available.width() < 1920 || available.height() < 1080)
        GTEST_SKIP() << "needs a 1920 x 1080 screen";
    TestImage image(640, 480);
    auto window = makeStandIn(image);  // the settings store is empty
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->doPreProcessing(true);
    QTest::qWait(200);
    saveScreenshot(*window, "main_window_first_run");

    auto* area = window->findChild<QScrollArea*>("paramScrollArea");
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0)
        << "the panel scrolls: window " << window->width() << " x " << window->height();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " " << window->frameGeometry().width()
        << " x " << window->frameGeometry().height();
}

}  // namespace
