// The editor program for tests: runEditor as ovbrevinor3_x64 runs it, with the two things a test
// cannot do through a real screen replaced.
//
// - Every fatal-error box prints one line on standard output, "FATAL <main text> | <detail>",
//   and is answered with Cancel.
// - The shown window's run is scripted by OV_TESTDRIVE_WINDOW: "ok" clicks OK, "cancel" clicks
//   Cancel, once the event loop runs; "wait" leaves the window waiting (for a signal, say). OV_TESTDRIVE_RESULT_AT_OK, when set, becomes the fake
//   engine's result (OV_FAKE_ENGINE_RESULT) right before OK, so that only OK's computation fails.
//   "report" leaves the window to the user (real input) and, once it is closed, prints what the
//   window showed last: "ZOOM <zoom> FIT <fit factor> EDGES <0|1>". Before that, as its event
//   loop starts, it prints "AT <name> <x> <y>", where on the screen the centre of the window's
//   widget lies, for every object name in OV_TESTDRIVE_LOCATE (names separated by commas), and
//   while it runs "WHATSTHIS 1" and "WHATSTHIS 0" as the program enters and leaves What's This?
//   mode: a test of the keys there has the evidence that a key was served.
//   OV_TESTDRIVE_BEFORE_OK, when set, is a shell command run right before OK (while the window is
//   open), for changes to the image file behind the window's back.
//   Before it acts, the run prints "PRESETS <n>", the number of rows of the preset list.
//   "out-of-memory" ends the window's run as an allocation that fails there does (std::bad_alloc).
// - Every other message box prints "BOX <text>" and is closed.
#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPoint>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/EditorMain.h"
#include "app/OVApp.h"
#include "core/FatalErrorBox.h"
#include "presets/OvPresets.h"
#include "window/MyMainWindow.h"
#include "window/OvImage.h"

namespace {

FatalChoice printFatalLine(QMessageBox& box)
{
    const QString detail = box.informativeText().section("<p>", 0, 0);
    std::printf("FATAL %s | %s\n", box.text().toUtf8().constData(), detail.toUtf8().constData());
    std::fflush(stdout);
    return FatalChoice::Cancel;
}

void printWindowState(const MyMainWindow& window)
{
    const auto* edges = window.findChild<const QAbstractButton*>("edgesHeader");
    std::printf("ZOOM %g FIT %g EDGES %d\n", window.previewImage()->zoom, window.previewImage()->fitZoom(),
                edges && edges->isChecked() ? 1 : 0);
    std::fflush(stdout);
}

// "AT <name> <x> <y>" for the widgets that OV_TESTDRIVE_LOCATE names; none for a name the window
// does not hold.
void printLocations(const MyMainWindow& window)
{
    for (const QString& name : qEnvironmentVariable("OV_TESTDRIVE_LOCATE").split(',', Qt::SkipEmptyParts)) {
        const auto* widget = window.findChild<const QWidget*>(name);
        if (!widget)
            continue;
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        std::printf("AT %s %d %d\n", name.toUtf8().constData(), at.x(), at.y());
    }
    std::fflush(stdout);
}

// Prints "WHATSTHIS 1" and "WHATSTHIS 0" as the application enters and leaves What's This? mode
// (the events go to every top-level widget; each change is printed once).
class WhatsThisReport : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::EnterWhatsThisMode || type == QEvent::LeaveWhatsThisMode) &&
            (type == QEvent::EnterWhatsThisMode) != inMode_) {
            inMode_ = !inMode_;
            std::printf("WHATSTHIS %d\n", inMode_ ? 1 : 0);
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool inMode_ = false;
};

// Closes the message boxes that a run shows besides the fatal-error box, printing their texts.
void closeMessageBoxes()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        std::printf("BOX %s\n", box->text().toUtf8().constData());
        std::fflush(stdout);
        box->done(QMessageBox::Cancel);
    });
    timer->start(20);
}
Q_COREAPP_STARTUP_FUNCTION(closeMessageBoxes)

void scriptedWindowLoop(OVApp& app, MyMainWindow& window)
{
    const QByteArray action = qgetenv("OV_TESTDRIVE_WINDOW");
    if (action == "out-of-memory")
        throw std::bad_alloc();
    if (action == "report") {
        QTimer::singleShot(0, &window, [&window] { printLocations(window); });
        WhatsThisReport whatsThis;
        app.installEventFilter(&whatsThis);
        app.exec();
        app.removeEventFilter(&whatsThis);
        printWindowState(window);
        return;
    }
    QTimer::singleShot(0, &window, [&window, action] {
        std::printf("PRESETS %d\n", window.presets ? window.presets->presetList->count() : -1);
        std::fflush(stdout);
        if (action == "wait")
            return;
        if (action == "cancel") {
            window.cancelClicked();
            return;
        }
        if (qEnvironmentVariableIsSet("OV_TESTDRIVE_RESULT_AT_OK"))
            qputenv("OV_FAKE_ENGINE_RESULT", qgetenv("OV_TESTDRIVE_RESULT_AT_OK"));
        if (qEnvironmentVariableIsSet("OV_TESTDRIVE_BEFORE_OK") &&
            std::system(qgetenv("OV_TESTDRIVE_BEFORE_OK").constData()) != 0)
            std::fprintf(stderr, "OV_TESTDRIVE_BEFORE_OK failed\n");
        if (action == "ok-overrun")
            qputenv("OV_FAKE_ENGINE_OVERRUN", "1");
        window.okClicked();
    });
    app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    FatalErrorHooks hooks;
    hooks.runBox = printFatalLine;
    setFatalErrorHooks(hooks);
    return runEditor(argc, argv, EditorRunHooks{scriptedWindowLoop});
}
