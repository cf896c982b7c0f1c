// The common ground of the window tests with real X input (xdotool) on a private X server without a
// window manager, under OVApp: xdotool runs, keys and pointer moves, the main window shown as a
// window manager shows it or as the program shows it without one, editor programs started in a
// stage, and grabs of the whole screen. Skips without an X server or xdotool.
#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/EditorProgramStage.h"
#include "app/OVApp.h"
#include "support/ScopedTranslation.h"
#include "support/TestLocale.h"
#include "support/WindowBehaviourFixture.h"

// Writes a grab of the whole screen (windows of other programs included) to the artifacts.
inline void saveScreenGrab(const QString& name)
{
    const QString folder = qEnvironmentVariable("OV_ARTIFACTS_DIR");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString run = testLocaleRun().isEmpty() ? QStringLiteral("C") : testLocaleRun();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + "_" + run + ".png"));
}

class WindowX11Fixture : public WindowBehaviourFixture {
protected:
    // How long a test waits for the window to take its input: only a failure waits that long.
    static constexpr int kInputWaitMs = 30000;

    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server";
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        if (xdotool_.isEmpty())
            GTEST_SKIP() << "needs xdotool";
        app = qobject_cast<OVApp*>(QCoreApplication::instance());
        ASSERT_NE(app, nullptr);
        translation.emplace();
    }
    void TearDown() override
    {
        if (app)
            app->mainWindow = nullptr;
    }

    // Runs xdotool with the arguments to its end, then serves the events it caused: a round trip
    // to the X server brings every event sent before it into the queue, however busy the machine.
    void xdo(const QStringList& arguments)
    {
        QProcess run;
        run.start(xdotool_, arguments);
        ASSERT_TRUE(run.waitForFinished(60000)) << arguments.join(' ').toStdString();
        ASSERT_EQ(run.exitCode(), 0) << arguments.join(' ').toStdString() << ": " << run.readAllStandardError().data();
        QGuiApplication::sync();
    }
    void key(const QString& keys)
    {
        xdo({"key", keys});
        QTest::qWait(150);
    }

    // A ready window, shown at the top left of the screen, the main window of the application and
    // the active window (as a window manager makes a new window), the pointer over its preview.
    std::unique_ptr<StandInWindow> activeWindow(TestImage& image)
    {
        auto window = readyWindow(image);
        window->move(0, 0);
        app->mainWindow = window.get();
        xdo({"windowfocus", "--sync", QString::number(window->winId())});
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kInputWaitMs));
        pointAt(window->previewImage());
        return window;
    }
    // A ready window as the program shows it where no window manager runs: at the top left, the
    // main window of the application, taking the keyboard itself; the pointer off every window, so
    // that no key reaches a window only for lying under it.
    std::unique_ptr<StandInWindow> windowWithoutManager(TestImage& image)
    {
        auto window = readyWindow(image);
        window->move(0, 0);
        app->mainWindow = window.get();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kInputWaitMs));
        pointAway();
        return window;
    }
    void pointAt(QWidget* widget)
    {
        // No --sync: it waits for a movement that never comes when the pointer is there already.
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        xdo({"mousemove", QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(150);
    }
    // The bottom right corner of the 1920 x 1080 screen, where no window of the tests lies.
    void pointAway()
    {
        xdo({"mousemove", "1900", "1060"});
        QTest::qWait(150);
    }
    void clickOn(QWidget* widget)
    {
        pointAt(widget);
        xdo({"click", "1"});
        QTest::qWait(150);
    }

    static bool headerChecked(const MyMainWindow& window, const char* name)
    {
        return window.findChild<QAbstractButton*>(name)->isChecked();
    }

    // The id of the first visible window of the editor program once one shows (within 30 s);
    // empty when none does.
    QString findProgramWindow() { return searchProgramWindows({"--sync"}).section('\n', 0, 0); }
    // The ids of the program's visible windows now (the main window, and a list or menu while one
    // is open), one a line; empty for none.
    QString programWindows() { return searchProgramWindows({}); }

    // Starts ovbrevinor3_x64 - PHOTO (the bundled photograph) in the stage and returns its
    // window's id once the window shows; empty when none shows.
    QString startProgram(ovtest::EditorProgramStage& stage, QProcess& program)
    {
        const std::string photo = stage.file("photo.png").string();
        std::filesystem::copy_file(qEnvironmentVariable("OV_SOURCE_DIR").toStdString() + "/samples/astronaut.png",
                                   photo);
        stage.env().set("OV_TESTDRIVE_WINDOW", "report");
        program.setWorkingDirectory(QString::fromStdString(stage.folder().string()));
        program.start(QString::fromStdString((stage.folder() / "ovbrevinor3_x64").string()),
                      {"-", QString::fromStdString(photo)});
        if (!program.waitForStarted())
            return {};
        return findProgramWindow();
    }

    // Waits up to ms for the program's end: true once it has ended, also when it ended before
    // the call. (QProcess::waitForFinished answers false for a program that is over already, as
    // one is whose end the event processing of xdo() has taken in.)
    static bool programEnded(QProcess& program, int ms)
    {
        return program.state() == QProcess::NotRunning || program.waitForFinished(ms) ||
               program.state() == QProcess::NotRunning;
    }

    QString searchProgramWindows(QStringList options)
    {
        QProcess search;
        search.start(xdotool_,
                     QStringList{"search"} + options + QStringList{"--onlyvisible", "--classname", "ovbrevinor3_x64"});
        if (!search.waitForFinished(30000)) {
            search.kill();
            search.waitForFinished();
            return {};
        }
        return QString::fromLatin1(search.readAllStandardOutput()).trimmed();
    }

    QString xdotool_;
    OVApp* app = nullptr;
    std::optional<ScopedTranslation> translation;  // the window's texts in the run's locale
};
