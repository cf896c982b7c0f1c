// Where the keyboard goes, with real X input (xdotool) on a private X server without a window
// manager: Escape in an open list or menu closes only that popup, and Escape in What's This? only
// leaves it, in the window and in the editor program that a host runs; a dialog or message box
// that closes gives the main window its keys back, unless the user works in another program.
// Skips without an X server or xdotool.
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWhatsThis>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "presets/OvPresets.h"
#include "support/WindowX11Fixture.h"
#include "window/OvSlider.h"

namespace {

// xdotool's arguments for a click of the button at the point of the screen, or at the widget's
// centre.
QStringList clickArguments(QPoint at, int button)
{
    return {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", QString::number(button)};
}
QStringList clickArguments(QWidget* widget, int button)
{
    return clickArguments(widget->mapToGlobal(widget->rect().center()), button);
}

class WindowFocusX11 : public WindowX11Fixture {
public:
    // For the tables of ways into a popup or a mode.
    using WindowX11Fixture::key;
    using WindowX11Fixture::pointAt;

protected:
    // Runs xdotool with opening and, once a popup is open and drawn, xdotool with what closing gives
    // for it (keys or a click that close it). False when no popup opened, or it stayed open. The
    // two runs go their own way: a popup runs an event loop of its own until it closes.
    bool throughPopup(const QStringList& opening, const std::function<QStringList(QWidget& popup)>& closing)
    {
        QProcess open;
        QProcess close;
        QPointer<QWidget> popup;
        bool opened = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (opened || !QApplication::activePopupWidget())
                return;
            opened = true;
            popup = QApplication::activePopupWidget();
            // Drawn on the screen before it goes.
            (void)QTest::qWaitForWindowExposed(popup);
            QTest::qWait(200);
            close.start(xdotool_, closing(*popup));
        });
        watch.start();
        open.start(xdotool_, opening);
        const bool closed = QTest::qWaitFor(
            [&] { return opened && close.state() == QProcess::NotRunning && (!popup || !popup->isVisible()); },
            kInputWaitMs);
        watch.stop();
        open.waitForFinished();
        close.waitForFinished();
        return opened && closed;
    }

    // Clicks the control and, once a popup is open, presses Escape (screen grab name: the screen
    // with the popup open, or empty). False when no popup opened, or it stayed open.
    bool openAndEscape(QWidget* control, const QString& grabName)
    {
        return throughPopup(clickArguments(control, 1), [&](QWidget&) {
            if (!grabName.isEmpty())
                saveScreenGrab(grabName);
            return QStringList{"key", "Escape"};
        });
    }

public:
    // Runs xdotool with opening (which opens a menu) and, once the menu is open, clicks the entry
    // that entry picks among its actions. False when no menu with that entry opened, or it stayed
    // open.
    bool chooseFromMenu(const QStringList& opening, const std::function<QAction*(QMenu&)>& entry)
    {
        bool found = false;
        const bool closed = throughPopup(opening, [&](QWidget& popup) {
            auto* menu = qobject_cast<QMenu*>(&popup);
            QAction* action = menu ? entry(*menu) : nullptr;
            found = action != nullptr;
            if (!found)
                return QStringList{"key", "Escape"};
            return clickArguments(menu->mapToGlobal(menu->actionGeometry(action).center()), 1);
        });
        return found && closed;
    }

protected:
    // Escape, with nothing open, cancels the host's run: the host ends with 1 and writes nothing.
    template <class Run>
    void expectEscapeCancels(Run& run)
    {
        key("Escape");
        // (The host may have ended while the key was served already.)
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.host.state() == QProcess::NotRunning; }, kInputWaitMs))
            << "Escape did not cancel";
        EXPECT_EQ(run.host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.host.exitCode(), 1) << "not cancelled: " << run.host.readAllStandardError().toStdString();
        EXPECT_FALSE(run.resultWritten());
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
// program in host mode), with the screen positions of some of its widgets; the run ends with the
// test, whatever happens to the keys.
class HostUiRun {
public:
    // located: the object names of the widgets whose positions are wanted.
    explicit HostUiRun(const QString& located)
        : stage_(ovtest::EditorProgram::TestDrive, ovtest::EngineLibrary::Fake),
          result_(stage_.file("result.png").string())
    {
        const std::string photo = stage_.file("photo.png").string();
        std::filesystem::copy_file(qEnvironmentVariable("OV_SOURCE_DIR").toStdString() + "/samples/astronaut.png",
                                   photo);
        stage_.env().set("OV_TESTDRIVE_WINDOW", "report");
        stage_.env().set("OV_TESTDRIVE_LOCATE", located.toStdString());
        const QString bin = qEnvironmentVariable("OV_BIN_DIR");
        host.start(bin + "/ovhost", {"--module", bin + "/ovbrevinor3ps_x64.so", "--ui", QString::fromStdString(photo),
                                     QString::fromStdString(result_)});
    }
    ~HostUiRun()
    {
        if (host.state() != QProcess::NotRunning) {
            host.kill();
            host.waitForFinished();
        }
    }
    HostUiRun(const HostUiRun&) = delete;
    HostUiRun& operator=(const HostUiRun&) = delete;

    // The program's first line of output that starts with prefix, once it comes (within 30 s);
    // none when the run ends, or the time passes, without.
    std::optional<QString> line(const QString& prefix) { return waitForLine(host, prefix, output_); }

    // The screen position of the named widget (within 30 s), as the arguments of xdotool mousemove.
    std::optional<QStringList> position(const QString& name)
    {
        const std::optional<QString> at = waitForLine(host, "AT " + name + " ", output_);
        if (!at || at->split(' ').size() != 4)
            return std::nullopt;
        return at->split(' ').mid(2);
    }
    const std::string& output() const
    {
        outputText_ = output_.toStdString();
        return outputText_;
    }
    bool resultWritten() const { return std::filesystem::exists(result_); }

    QProcess host;

private:
    ovtest::EditorProgramStage stage_;
    std::string result_;
    QString output_;
    mutable std::string outputText_;
};

// Escape in the Colorspace list opened with the mouse closes the list and the run goes on; the
// next Escape cancels it, and the host writes nothing.
TEST_F(WindowFocusX11, EscapeInTheColorspaceListKeepsTheHostsRunGoing)
{
    pointAway();
    HostUiRun run("colorspaceCombo");
    ASSERT_TRUE(run.host.waitForStarted());
    ASSERT_FALSE(findProgramWindow().isEmpty()) << "no editor window";
    const std::optional<QStringList> where = run.position("colorspaceCombo");
    ASSERT_TRUE(where) << run.output();
    QTest::qWait(500);

    xdo(QStringList{"mousemove"} + *where + QStringList{"click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return countLines(programWindows()) == 2; }, kInputWaitMs)) << "no list opened";
    saveScreenGrab("program_colorspace_list_open");
    pointAway();
    key("Escape");
    EXPECT_TRUE(QTest::qWaitFor([&] { return countLines(programWindows()) == 1; }, kInputWaitMs)) << "the list stays";
    QTest::qWait(1000);
    ASSERT_EQ(run.host.state(), QProcess::Running) << "Escape in the list ended the run";
    saveScreenGrab("program_colorspace_list_closed");

    expectEscapeCancels(run);
}

// Shift+F1 with the pointer over the picture, then Escape: the run goes on; the next Escape cancels.
TEST_F(WindowFocusX11, EscapeInWhatsThisModeKeepsTheHostsRunGoing)
{
    pointAway();
    HostUiRun run("previewImage_p");
    ASSERT_TRUE(run.host.waitForStarted());
    const QString window = findProgramWindow();
    ASSERT_FALSE(window.isEmpty()) << "no editor window";
    const std::optional<QStringList> where = run.position("previewImage_p");
    ASSERT_TRUE(where) << run.output();
    QTest::qWait(500);

    xdo(QStringList{"mousemove"} + *where);
    xdo({"windowfocus", "--sync", window});
    key("shift+F1");
    ASSERT_TRUE(run.line("WHATSTHIS 1")) << "Shift+F1 did not start What's This? mode: " << run.output();
    saveScreenGrab("program_whats_this_mode");
    key("Escape");
    // The mode left tells that the program has served the key; had the key reached Cancel's
    // shortcut, the run would have ended instead.
    const bool left = run.line("WHATSTHIS 0").has_value();
    ASSERT_EQ(run.host.state(), QProcess::Running) << "Escape in What's This? mode ended the run";
    ASSERT_TRUE(left) << "Escape did not leave What's This? mode: " << run.output();

    expectEscapeCancels(run);
}

// ---- Escape in What's This? mode ----------------------------------------------------------------

// A way into What's This?, with the pointer over the picture at its end.
struct WhatsThisWay {
    const char* name;
    std::function<bool(WindowFocusX11&, MyMainWindow&)> enter;  // false when the way failed
    bool mode;       // What's This? mode (else the help text of the picture shows at once)
    bool letterKey;  // a single letter, which a value box with the keyboard takes as typing
};

QAction* whatsThisEntry(QMenu& menu)
{
    for (QAction* action : menu.actions())
        if (action->objectName() == "whatsThisAction" || menu.actions().size() == 1)
            return action;
    return nullptr;
}

const WhatsThisWay kWhatsThisWays[] = {
    {"Menu... button",
     [](WindowFocusX11& test, MyMainWindow& window) {
         return test.chooseFromMenu(clickArguments(window.findChild<QWidget*>("menuButton"), 1), whatsThisEntry);
     },
     true, false},
    {"the menu's key O",
     [](WindowFocusX11& test, MyMainWindow&) {
         return test.chooseFromMenu({"key", "o"}, whatsThisEntry);
     },
     true, true},
    {"Shift+F1",
     [](WindowFocusX11& test, MyMainWindow& window) {
         test.pointAt(window.previewImage());
         test.key("shift+F1");
         return true;
     },
     true, false},
    // The window's context menu over a part that explains itself: its one entry shows the text.
    {"context menu",
     [](WindowFocusX11& test, MyMainWindow& window) {
         return test.chooseFromMenu(clickArguments(window.previewImage(), 3), whatsThisEntry);
     },
     false, false},
};

// Where the keyboard is when Escape comes: no widget of the window, or a slider's value box.
struct FocusCase {
    const char* name;
    std::function<void(MyMainWindow&)> focus;
    bool typing;
};

const FocusCase kFocusCases[] = {
    {"the window", [](MyMainWindow& window) { window.setFocus(); }, false},
    {"a value box", [](MyMainWindow& window) { window.findChild<OvSlider*>("BVSZ")->valueEdit->setFocus(); }, true},
};

TEST_F(WindowFocusX11, EscapeInWhatsThisLeavesItAndTheNextEscapeCancels)
{
    TestImage image(320, 240);
    for (const FocusCase& focus : kFocusCases) {
        for (const WhatsThisWay& way : kWhatsThisWays) {
            if (way.letterKey && focus.typing)
                continue;
            SCOPED_TRACE(std::string(way.name) + ", focus in " + focus.name);
            auto window = windowWithoutManager(image);
            focus.focus(*window);
            QTest::qWait(100);

            ASSERT_TRUE(way.enter(*this, *window)) << "the way in failed";
            // (A click on the picture finishes an edit of the value box, as leaving the box does.)
            const std::size_t engineCalls = calls().size();
            pointAt(window->previewImage());
            if (way.mode) {
                ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
            } else {
                ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kInputWaitMs))
                    << "no text shows";
            }
            if (&focus == &kFocusCases[0])
                saveScreenGrab(QString("window_whats_this_%1").arg(way.mode ? "mode" : "text"));

            key("Escape");
            QTest::qWait(300);
            EXPECT_TRUE(window->isVisible()) << "Escape ended the run";
            EXPECT_EQ(window->errorCode, -1);
            EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            if (QWhatsThis::inWhatsThisMode())
                QWhatsThis::leaveWhatsThisMode();

            key("Escape");
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kInputWaitMs))
                << "the next Escape did not cancel";
            EXPECT_EQ(window->errorCode, 1);
            EXPECT_EQ(calls().size(), engineCalls) << "a parameter changed";
        }
    }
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

// The user works in another program (its window has the keyboard) when a dialog of the editor closes
// by itself, as a download's does: the keyboard stays with the other program.
TEST_F(WindowFocusX11, ADialogClosingWhileAnotherProgramIsInUseLeavesTheKeyboardThere)
{
    const QString xmessage = QStandardPaths::findExecutable("xmessage");
    if (xmessage.isEmpty())
        GTEST_SKIP() << "needs xmessage, another program with a window";
    TestImage image(320, 240);
    auto window = windowWithoutManager(image);
    QDialog dialog(window.get());
    dialog.setWindowTitle("Downloading");
    dialog.resize(300, 100);
    dialog.move(400, 300);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    QProcess other;
    other.start(xmessage, {"-geometry", "+900+500", "-title", "another program", "Another program"});
    ASSERT_TRUE(other.waitForStarted());
    struct EndOther {
        QProcess& other;
        ~EndOther()
        {
            other.kill();
            other.waitForFinished();
        }
    } endOther{other};
    QProcess search;
    search.start(xdotool_, {"search", "--sync", "--onlyvisible", "--name", "another program"});
    ASSERT_TRUE(search.waitForFinished(30000));
    const QString otherWindow = QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0).trimmed();
    ASSERT_FALSE(otherWindow.isEmpty()) << "the other program shows no window";
    xdo({"windowfocus", "--sync", otherWindow});
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, kInputWaitMs))
        << "the editor is still active";

    dialog.hide();
    QTest::qWait(1000);
    saveScreenGrab("window_dialog_closed_behind_another_program");

    QProcess focused;
    focused.start(xdotool_, {"getwindowfocus"});
    ASSERT_TRUE(focused.waitForFinished(20000));
    EXPECT_EQ(QString::fromLatin1(focused.readAllStandardOutput()).trimmed(), otherWindow)
        << "the editor took the keyboard";
    EXPECT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_FALSE(window->isActiveWindow());
}

}  // namespace
