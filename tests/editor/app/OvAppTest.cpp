// The editor's application object: Space held shows the original (also against the mouse
// gesture on the image and X11's auto-repeat), and the tool-tip switch for every widget.
#include <QAbstractButton>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "app/OVApp.h"
#include "core/EditorSettings.h"
#include "support/WindowBehaviourFixture.h"
#include "window/OvImage.h"
#include "window/OvSlider.h"

namespace {

class OvAppHook : public WindowBehaviourFixture {
protected:
    void SetUp() override
    {
        app = qobject_cast<OVApp*>(QCoreApplication::instance());
        ASSERT_NE(app, nullptr);
    }
    void TearDown() override
    {
        if (app)
            app->mainWindow = nullptr;
    }

    static void sendKey(QWidget* to, QEvent::Type type, bool autoRepeat = false)
    {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, " ", autoRepeat);
        QApplication::sendEvent(to, &key);
    }

    OVApp* app = nullptr;
};

TEST_F(OvAppHook, SpaceShowsTheOriginalWhileHeldWhateverTheMouseDoes)
{
    TestImage image(400, 300);
    auto window = readyWindow(image);
    app->mainWindow = window.get();
    // An entry to undo, so that the history buttons have something to show.
    window->findChild<QAbstractButton*>("modeBaseRadio")->click();
    ASSERT_TRUE(window->findChild<QWidget*>("undoButton")->isEnabled());
    OvImage* view = window->previewImage();
    const QPoint centre = view->rect().center();

    QTest::keyPress(window.get(), Qt::Key_Space);
    EXPECT_EQ(window->viewMode(), 0);
    EXPECT_TRUE(window->spaceHeld);
    EXPECT_FALSE(window->findChild<QWidget*>("undoButton")->isEnabled());

    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(window->viewMode(), 0);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(window->viewMode(), 0);  // the mouse does not bring the preview back

    QTest::keyRelease(window.get(), Qt::Key_Space);
    EXPECT_EQ(window->viewMode(), 1);
    EXPECT_FALSE(window->spaceHeld);
    EXPECT_TRUE(window->previewButton->isChecked());
    EXPECT_TRUE(window->findChild<QWidget*>("undoButton")->isEnabled());

    // Without Space the gesture alone switches both ways.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(window->viewMode(), 0);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(window->viewMode(), 1);
}

// Without a window manager that activates it (the X focus following the pointer) the window
// gets its keys while the system names no active window: Space still brings the preview back.
TEST_F(OvAppHook, SpaceWorksInTheWindowWhileNoWindowIsActive)
{
    TestImage image(200, 150);
    auto window = readyWindow(image);
    app->mainWindow = window.get();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    QTest::keyPress(window.get(), Qt::Key_Space);
    EXPECT_EQ(window->viewMode(), 0);
    EXPECT_TRUE(window->spaceHeld);
    QTest::keyRelease(window.get(), Qt::Key_Space);
    EXPECT_EQ(window->viewMode(), 1);
    EXPECT_FALSE(window->spaceHeld);
}

TEST_F(OvAppHook, HeldSpaceRepeatsWithoutFlipping)
{
    TestImage image(200, 150);
    auto window = readyWindow(image);
    app->mainWindow = window.get();
    QWidget* focus = window->findChild<OvSlider*>("DK")->valueEdit;

    sendKey(focus, QEvent::KeyPress);
    for (int i = 0; i < 5; ++i) {
        sendKey(focus, QEvent::KeyRelease, true);
        EXPECT_EQ(window->viewMode(), 0) << i;
        sendKey(focus, QEvent::KeyPress, true);
        EXPECT_EQ(window->viewMode(), 0) << i;
        EXPECT_TRUE(window->spaceHeld);
    }
    sendKey(focus, QEvent::KeyRelease);
    EXPECT_EQ(window->viewMode(), 1);
    EXPECT_FALSE(window->spaceHeld);
    // No Space reached the value box.
    EXPECT_FALSE(window->findChild<OvSlider*>("DK")->valueEdit->text().contains(' '));
}

TEST_F(OvAppHook, LeavesSpaceAloneWhenTheWindowSaysSo)
{
    TestImage image(200, 150);
    auto window = readyWindow(image);
    app->mainWindow = window.get();
    window->setSpaceKeyShowsOriginal(false);
    auto* box = window->findChild<OvSlider*>("DK")->valueEdit;
    box->clear();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->text(), " ");
    EXPECT_FALSE(window->spaceHeld);
    EXPECT_EQ(window->viewMode(), 1);
}

TEST_F(OvAppHook, SwitchesToolTipsForEveryWidget)
{
    TestImage image(200, 150);
    auto window = readyWindow(image);
    QLabel plain("plain");
    plain.setToolTip("a tip");
    plain.show();
    const auto tipShown = [&] {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000)) << "the last tool tip is hidden";
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), plain.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&plain, &help);
        return QToolTip::isVisible() && QToolTip::text() == "a tip";
    };
    auto settings = settingsHome.settings();
    settings->setValue(kEnableTooltipKey, 0);
    settings->sync();
    EXPECT_TRUE(tipShown());  // no window yet: the hook passes everything on
    app->mainWindow = window.get();
    EXPECT_FALSE(tipShown());
    settings->setValue(kEnableTooltipKey, 1);
    settings->sync();
    EXPECT_TRUE(tipShown());
    QToolTip::hideText();
}

}  // namespace
