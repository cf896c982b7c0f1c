// Where the keyboard goes, with real X input (xdotool) on a private X server without a window
// manager: Escape in an open list or menu closes only that popup, in the window and in the editor
// program that a host runs; a dialog or message box that closes gives the main window its keys
// back. Skips without an X server or xdotool.
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QProcess>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "presets/OvPresets.h"
#include "support/WindowX11Fixture.h"

namespace {

class WindowFocusX11 : public WindowX11Fixture {
protected:
    // Clicks the control and, once a popup is open, presses Escape (screen grab name: the screen
    // with the popup open, or empty). False when no popup opened. The keys go their own way: a
    // menu runs an event loop of its own until it closes.
    bool openAndEscape(QWidget* control, const QString& grabName)
    {
        QProcess click;
        QProcess escape;
        bool opened = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (opened || !popup)
                return;
            opened = true;
            // Drawn on the screen before it goes.
            (void)QTest::qWaitForWindowExposed(popup);
            QTest::qWait(200);
            if (!grabName.isEmpty())
                saveScreenGrab(grabName);
            escape.start(xdotool_, {"key", "Escape"});
        });
        watch.start();
        const QPoint at = control->mapToGlobal(control->rect().center());
        click.start(xdotool_, {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        const bool closed = QTest::qWaitFor(
            [&] { return opened && escape.state() == QProcess::NotRunning && !QApplication::activePopupWidget(); },
            kInputWaitMs);
        watch.stop();
        click.waitForFinished();
        escape.waitForFinished();
        return opened && closed;
    }
};

// ---- Escape in an open list or menu ---------------------------------------------------------------

// A control of the window that opens a popup when clicked.
struct PopupCase {
    const char* name;
    const char* control;
    const char* header;  // the header whose group must be open first, or null
    const char* grab;    // the screen grab with the popup open, or empty
};

const PopupCase kPopupCases[] = {
    {"Colorspace list", "colorspaceCombo", nullptr, "window_colorspace_list_open"},
    {"Edge Type list", "edgeTypeCombo", "edgesHeader", ""},
    {"options menu", "menuButton", nullptr, "window_options_menu_open"},
};

TEST_F(WindowFocusX11, EscapeInAnOpenListOrMenuClosesOnlyThePopup)
{
    TestImage image(320, 240);
    auto window = windowWithoutManager(image);
    for (const PopupCase& c : kPopupCases) {
        SCOPED_TRACE(c.name);
        if (c.header && !headerChecked(*window, c.header))
            window->findChild<QAbstractButton*>(c.header)->click();
        QWidget* control = window->findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);
        QTest::qWait(100);  // the panel's layout takes the opened group
        window->findChild<QScrollArea*>("paramScrollArea")->ensureWidgetVisible(control);
        QTest::qWait(100);
        auto* combo = qobject_cast<QComboBox*>(control);
        const int index = combo ? combo->currentIndex() : -1;

        EXPECT_TRUE(openAndEscape(control, c.grab)) << "no popup opened, or it stayed open";
        QTest::qWait(300);
        EXPECT_TRUE(window->isVisible()) << "Escape ended the run";
        EXPECT_EQ(window->errorCode, -1);
        if (combo) {
            EXPECT_EQ(combo->currentIndex(), index);
        }
        EXPECT_TRUE(calls().empty()) << "a parameter changed";
    }
    saveScreenGrab("window_after_escape_in_popups");

    // With nothing open, Escape is Cancel's.
    pointAway();
    key("Escape");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kInputWaitMs));
    EXPECT_EQ(window->errorCode, 1);
}

// Reads the process's standard output until a line starts with prefix (within 30 s); the line.
std::optional<QString> waitForLine(QProcess& process, const QString& prefix, QString& output)
{
    QDeadlineTimer deadline(30000);
    for (;;) {
        for (const QString& line : output.split('\n'))
            if (line.startsWith(prefix))
                return line.trimmed();
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return std::nullopt;
        process.waitForReadyRead(200);
        output += QString::fromUtf8(process.readAllStandardOutput());
    }
}

int countLines(const QString& text) { return text.isEmpty() ? 0 : int(text.count('\n')) + 1; }

// The editor program run by a host (ovhost --ui, the plug-in module, the test driver of the editor
// program in host mode): Escape in the Colorspace list opened with the mouse closes the list and
// the run goes on; the next Escape cancels it, and the host writes nothing.
TEST_F(WindowFocusX11, EscapeInTheColorspaceListKeepsTheHostsRunGoing)
{
    ovtest::EditorProgramStage stage(ovtest::EditorProgram::TestDrive, ovtest::EngineLibrary::Fake);
    const std::string photo = stage.file("photo.png").string();
    std::filesystem::copy_file(qEnvironmentVariable("OV_SOURCE_DIR").toStdString() + "/samples/astronaut.png", photo);
    const std::string result = stage.file("result.png").string();
    stage.env().set("OV_TESTDRIVE_WINDOW", "report");
    stage.env().set("OV_TESTDRIVE_LOCATE", "colorspaceCombo");
    pointAway();

    const QString bin = qEnvironmentVariable("OV_BIN_DIR");
    QProcess host;
    host.start(bin + "/ovhost", {"--module", bin + "/ovbrevinor3ps_x64.so", "--ui", QString::fromStdString(photo),
                                 QString::fromStdString(result)});
    ASSERT_TRUE(host.waitForStarted());
    // The run must not outlive the test, whatever happens to the keys.
    struct EndHost {
        QProcess& host;
        ~EndHost()
        {
            if (host.state() != QProcess::NotRunning) {
                host.kill();
                host.waitForFinished();
            }
        }
    } endHost{host};

    ASSERT_FALSE(findProgramWindow().isEmpty()) << "no editor window";
    QString output;
    const std::optional<QString> at = waitForLine(host, "AT colorspaceCombo ", output);
    ASSERT_TRUE(at) << output.toStdString();
    const QStringList where = at->split(' ');
    ASSERT_EQ(where.size(), 4) << at->toStdString();
    QTest::qWait(500);

    xdo({"mousemove", where[2], where[3], "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return countLines(programWindows()) == 2; }, kInputWaitMs)) << "no list opened";
    saveScreenGrab("program_colorspace_list_open");
    pointAway();
    key("Escape");
    EXPECT_TRUE(QTest::qWaitFor([&] { return countLines(programWindows()) == 1; }, kInputWaitMs)) << "the list stays";
    QTest::qWait(1000);
    ASSERT_EQ(host.state(), QProcess::Running) << "Escape in the list ended the run";
    saveScreenGrab("program_colorspace_list_closed");

    key("Escape");
    // (The host may have ended while the key was served already.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.state() == QProcess::NotRunning; }, 30000))
        << "the second Escape did not cancel";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 1) << "not cancelled: " << host.readAllStandardError().toStdString();
    EXPECT_FALSE(std::filesystem::exists(result));
}

// ---- the keyboard after a dialog -----------------------------------------------------------------

// A dialog or message box the window opens: open runs it and returns once it is closed.
struct DialogCase {
    const char* name;
    std::function<void(MyMainWindow&)> open;
};

const DialogCase kDialogCases[] = {
    {"preferences", [](MyMainWindow& window) { window.doPreferences(); }},
    {"save preset", [](MyMainWindow& window) { window.presets->doSavePreset(); }},
    {"about box", [](MyMainWindow& window) { window.doAbout(); }},
    {"message box without a parent",
     [](MyMainWindow&) { QMessageBox::information(nullptr, "OrvelBrevinor", "A message", QMessageBox::Ok); }},
};

TEST_F(WindowFocusX11, TheWindowsKeysWorkAgainOnceADialogCloses)
{
    TestImage image(320, 240);
    auto window = windowWithoutManager(image);
    for (const DialogCase& c : kDialogCases) {
        SCOPED_TRACE(c.name);
        // The user closes the dialog with Escape once it has the keyboard. Should it never get the
        // keyboard, the test closes it after a while.
        QProcess escape;
        bool dialogHadKeyboard = false;
        boxes.expect([&](QWidget* dialog) {
            dialogHadKeyboard = QTest::qWaitForWindowActive(dialog, kInputWaitMs);
            escape.start(xdotool_, {"key", "Escape"});
        });
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        fallback.start(2 * kInputWaitMs);
        c.open(*window);
        fallback.stop();
        escape.waitForFinished(kInputWaitMs);
        EXPECT_TRUE(dialogHadKeyboard);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kInputWaitMs));

        const bool adjustOpen = headerChecked(*window, "adjustHeader");
        key("a");
        EXPECT_NE(headerChecked(*window, "adjustHeader"), adjustOpen) << "A did not reach the window";
    }
    // Escape, Cancel's shortcut, ends the run.
    key("Escape");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kInputWaitMs));
    EXPECT_EQ(window->errorCode, 1);
}

}  // namespace
