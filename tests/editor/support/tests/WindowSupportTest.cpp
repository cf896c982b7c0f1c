// The window-test harness itself: the test main's platform, the locale runs, the settings and
// registry fixtures, the modal-box watcher and the URL capture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include "core/SystemLocale.h"
#include "support/ModalWatcher.h"
#include "support/QtPrinters.h"
#include "support/TestLocale.h"
#include "support/TestRegistryFile.h"
#include "support/TestSettingsHome.h"
#include "support/UrlCapture.h"

namespace {

// The window tests run without a display, so the test main must have picked the offscreen platform
// before any widget is made.
TEST(WindowTestMain, RunsOnTheOffscreenPlatform) { EXPECT_EQ(QGuiApplication::platformName(), "offscreen"); }

TEST(WindowTestLocale, EachRunSeesItsOwnLocale)
{
    const QString run = testLocaleRun();
    // An empty run name means the test was started outside the two CTest locale runs; the case
    // skips instead of failing, because the locale is then whatever the machine has.
    if (run.isEmpty())
        GTEST_SKIP() << "run outside CTest's two locale runs";
    // Only the C and ja runs are known; any other value stops the case before the locale check and
    // prints what was set.
    ASSERT_TRUE(run == "C" || run == "ja") << "OV_TEST_LOCALE = " << run.toStdString();
    // The editor's own Japanese test must agree with the run, and the system locale name is
    // printed to show which side disagrees.
    EXPECT_EQ(isJapaneseLocale(), run == "ja") << QLocale::system().name().toStdString();
}

TEST(WindowTestLocale, JapaneseCasesSkipOutsideTheirLocale)
{
    // The macro skips the whole case outside the Japanese run, so the checks below only ever meet
    // the ja_JP locale; an empty run name is not refused here.
    OV_ONLY_IN_JAPANESE_LOCALE();
    EXPECT_EQ(QLocale::system().name(), "ja_JP");
    EXPECT_NE(testLocaleRun(), "C");
}

TEST(WindowTestLocale, OtherCasesSkipInTheJapaneseLocale)
{
    // The mirror of the case above: skipped in the Japanese run, so these checks only meet other
    // locales.
    OV_NOT_IN_JAPANESE_LOCALE();
    EXPECT_NE(QLocale::system().name(), "ja_JP");
    EXPECT_NE(testLocaleRun(), "ja");
}

TEST(TestSettingsHome, DefaultStoreLiesInTheTemporaryFolderWithoutAutomaticUpdates)
{
    // Kept to prove that the fixture puts the variable back when it goes out of scope.
    const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
    QString folder;
    {
        TestSettingsHome home;
        folder = home.configHome();
        EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), QFile::encodeName(folder));
        // A default-constructed QSettings must resolve under the fixture's folder, which it does
        // only because the fixture changed XDG_CONFIG_HOME first.
        QSettings settings;  // as the editor opens it
        EXPECT_TRUE(settings.fileName().startsWith(folder + "/")) << settings.fileName().toStdString();
        EXPECT_EQ(settings.fileName(), home.settingsFile());
        // Value and presence are both checked: a missing key would also read as 0, so contains()
        // shows the fixture really stored automatic updates as off.
        EXPECT_EQ(settings.value("ENABLE_AUTOUPD").toInt(), 0);
        EXPECT_TRUE(settings.contains("ENABLE_AUTOUPD"));
        settings.setValue("ENABLE_TOOLTIP", 0);
        // sync() forces the write, so the file's existence and the second reader below both see
        // the value set through this object.
        settings.sync();
        EXPECT_TRUE(QFileInfo::exists(home.settingsFile()));
        EXPECT_EQ(home.settings()->value("ENABLE_TOOLTIP").toInt(), 0);
    }
    // After the fixture's scope the variable is restored, its folder is deleted, and a store
    // opened by explicit organization and application names lies elsewhere.
    EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), configBefore);
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_FALSE(QSettings("OrvelWorks", "orvelbrevinor3").fileName().startsWith(folder));
}

TEST(TestSettingsHome, EachFixtureStartsEmptyAndCanLeaveUpdatesEnabled)
{
    {
        TestSettingsHome home;
        // Written into the first fixture's store, which is deleted with it; the second fixture
        // must not see it.
        home.settings()->setValue("NAME", "left over");
    }
    // The true argument leaves the automatic-update key unstored, unlike the default fixture used
    // above.
    TestSettingsHome home(true);
    QSettings settings;
    EXPECT_FALSE(settings.contains("ENABLE_AUTOUPD"));
    EXPECT_FALSE(settings.contains("NAME"));
}

TEST(TestRegistryFile, PointsTheRegistryAtItsFileWhileItLives)
{
    const QByteArray before = qgetenv("OV_REGISTRY_FILE");
    QString path;
    {
        TestRegistryFile registry(QString("/x/y/"));
        path = registry.path();
        // While the fixture lives, the variable holds the encoded path of a file it created; both
        // are gone once it is destroyed.
        EXPECT_EQ(qgetenv("OV_REGISTRY_FILE"), QFile::encodeName(path));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_EQ(qgetenv("OV_REGISTRY_FILE"), before);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ModalWatcher, RecordsAnInformationBoxAndPressesItsOnlyButton)
{
    ModalWatcher watcher;
    // The watcher answers the box, so this call returns without a user; with nothing scripted it
    // presses the box's only button, OK.
    const auto answer = QMessageBox::information(nullptr, "OrvelBrevinor", "Cannot find User's Guide");
    EXPECT_EQ(answer, QMessageBox::Ok);
    ASSERT_EQ(watcher.seen().size(), 1u);
    const SeenBox& box = watcher.seen()[0];
    EXPECT_EQ(box.className, "QMessageBox");
    EXPECT_EQ(box.title, "OrvelBrevinor");
    EXPECT_EQ(box.text, "Cannot find User's Guide");
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_FALSE(box.hasParent);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
}

TEST(ModalWatcher, AnswersBoxesInTurnThenFallsBack)
{
    // The constructor's answer is the fallback; expect() queues answers used one per box in order,
    // so the three boxes get No, Yes, then the fallback Cancel.
    ModalWatcher watcher(ModalWatcher::press(QMessageBox::Cancel));
    watcher.expect(ModalWatcher::press(QMessageBox::No));
    watcher.expect(ModalWatcher::pressText("Yes"));
    const auto buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    EXPECT_EQ(QMessageBox::question(nullptr, "t", "first", buttons), QMessageBox::No);
    EXPECT_EQ(QMessageBox::question(nullptr, "t", "second", buttons), QMessageBox::Yes);
    EXPECT_EQ(QMessageBox::question(nullptr, "t", "third", buttons), QMessageBox::Cancel);
    ASSERT_EQ(watcher.seen().size(), 3u);
    EXPECT_EQ(watcher.seen()[1].text, "second");
    EXPECT_EQ(watcher.seen()[2].buttons.size(), 3);
}

TEST(ModalWatcher, PressesOwnButtonsByTextAndRejectsOtherDialogs)
{
    ModalWatcher watcher;
    QMessageBox box(QMessageBox::Warning, "", "Error Code: 2002");
    box.setInformativeText("detail");
    QPushButton* dump = box.addButton("&Dump Trace", QMessageBox::ActionRole);
    box.addButton(QMessageBox::Cancel);
    // The button's label carries an ampersand mnemonic, yet the text match still finds it, as the
    // clicked-button check shows.
    watcher.expect(ModalWatcher::pressText("Dump Trace"));
    box.exec();
    EXPECT_EQ(box.clickedButton(), static_cast<QAbstractButton*>(dump));
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(watcher.seen()[0].informativeText, "detail");

    QDialog dialog;
    dialog.setWindowTitle("Preferences");
    // A dialog that is not a message box gets no scripted press: it is rejected, though still
    // recorded with its class and title.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(watcher.seen().size(), 2u);
    EXPECT_EQ(watcher.seen()[1].className, "QDialog");
    EXPECT_EQ(watcher.seen()[1].title, "Preferences");
}

TEST(ModalWatcher, WaitsForABoxOpenedLater)
{
    ModalWatcher watcher;
    // The box opens from the event loop 50 ms later, so waitForBoxes has to spin the loop until it
    // is seen.
    QTimer::singleShot(50, [] { QMessageBox::information(nullptr, "later", "shown from the event loop"); });
    ASSERT_TRUE(watcher.waitForBoxes(1));
    EXPECT_EQ(watcher.seen()[0].title, "later");
    // No second box ever comes, so the short 100 ms wait returns false instead of blocking.
    EXPECT_FALSE(watcher.waitForBoxes(2, 100));
}

TEST(UrlCapture, CatchesWebAndFileAddresses)
{
    UrlCapture capture;
    // Web and local-file addresses alike are taken: openUrl reports success for each, and the
    // capture keeps them in call order.
    const QList<QUrl> urls = {QUrl("http://www.example.invalid/support"), QUrl("https://example.invalid/a?b=c"),
                              QUrl::fromLocalFile("/opt/ov/Docs/UsersGuide.pdf")};
    for (const QUrl& url : urls)
        EXPECT_TRUE(QDesktopServices::openUrl(url));
    EXPECT_EQ(capture.urls(), urls);
    capture.clear();
    EXPECT_TRUE(capture.urls().isEmpty());
}

TEST(UrlCapture, EveryCaptureHasItsOwnList)
{
    {
        // Each capture starts empty and ends with its scope, so the second one never sees the
        // first one's address.
        UrlCapture first;
        QDesktopServices::openUrl(QUrl("http://one.invalid/"));
        EXPECT_EQ(first.urls().size(), 1);
    }
    UrlCapture second;
    QDesktopServices::openUrl(QUrl("http://two.invalid/"));
    EXPECT_EQ(second.urls(), QList<QUrl>{QUrl("http://two.invalid/")});
}

}  // namespace
