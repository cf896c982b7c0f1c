#include "app/OVApp.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QTimer>
#include <QWhatsThis>
#include <QWindow>

#include "core/EditorSettings.h"
#include "platform/KeyState.h"
#include "window/MyMainWindow.h"

namespace {

// A dialog or message box of the run (not the main window, a popup, a tool tip or a child widget)
// hidden by the program (not by the window manager, which minimises it).
bool isClosingDialog(const QObject* receiver, const QEvent* event, const MyMainWindow* mainWindow)
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget != nullptr && widget != mainWindow && widget->isWindow() && !event->spontaneous() &&
           (widget->windowType() == Qt::Dialog || widget->windowType() == Qt::Window);
}

// The shortcut of a key sequence that cancels (Escape): Cancel's own.
bool isCancelShortcut(const QEvent* event)
{
    return QKeySequence::keyBindings(QKeySequence::Cancel).contains(static_cast<const QShortcutEvent*>(event)->key());
}

}  // namespace

OVApp::OVApp(int& argc, char** argv) : QApplication(argc, argv) {}

bool OVApp::notify(QObject* receiver, QEvent* event)
{
    if (!mainWindow)
        return QApplication::notify(receiver, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (spaceKey(receiver, event))
            return true;
        break;
    case QEvent::ShortcutOverride:
        if (activePopupWidget() && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return popupCancelKey(receiver, event);
        break;
    case QEvent::Shortcut:
        // What's This? mode ends with Escape, but the key reaches Cancel's shortcut before the
        // mode sees it, and would end the run: it leaves the mode and does nothing else.
        if (QWhatsThis::inWhatsThisMode() && isCancelShortcut(event)) {
            QWhatsThis::leaveWhatsThisMode();
            return true;
        }
        break;
    case QEvent::ToolTip:
        if (isSuppressedToolTip(event))
            return true;
        break;
    case QEvent::Hide:
        // Without a window manager the keyboard goes nowhere once the dialog's window is gone, and
        // the main window's keys wait for a click. Once the hiding is over, the keyboard goes back,
        // but only when it was the application's: a dialog that closes by itself (a download's)
        // while the user works in another program leaves the keyboard there.
        if (isClosingDialog(receiver, event, mainWindow) && applicationState() == Qt::ApplicationActive)
            QTimer::singleShot(0, this, &OVApp::returnKeyboard);
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}

bool OVApp::inMainWindow(const QObject* receiver) const
{
    if (const auto* widget = qobject_cast<const QWidget*>(receiver))
        return widget->window() == mainWindow;
    return receiver != nullptr && receiver == mainWindow->windowHandle();
}

bool OVApp::spaceKey(QObject* receiver, QEvent* event)
{
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || !mainWindow->spaceKeyShowsOriginal)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // In a dialog or message box Space presses the button or ticks the box that has the focus.
        // The key's receiver tells the window, not the active window: without a window manager
        // that activates it (focus following the pointer) the main window gets its keys while
        // no window is active.
        if (!inMainWindow(receiver))
            return false;
        // Held down, the key repeats its press: the original simply stays.
        mainWindow->holdSpaceForOriginal();
        return true;
    }
    // The release of a press that went elsewhere is not the window's.
    if (!mainWindow->spaceHeld)
        return false;
    // X11 sends a release before every repeated press while the key is held: taking it as a
    // release would flash the preview at the repeat rate. Qt marks only the releases whose press
    // it finds queued already; the key map tells the others.
    if (key->isAutoRepeat() || keyIsDown(key->nativeScanCode()).value_or(false))
        return true;
    mainWindow->releaseSpaceForPreview();
    return true;
}

bool OVApp::popupCancelKey(QObject* receiver, QEvent* event)
{
    // A combo box's list closes itself on this event but leaves it unaccepted, and the key would
    // then go on to the shortcuts of the window behind the list, now that the list is gone: Esc
    // would cancel the whole run. Accepted, the key is the popup's own; a popup still open gets
    // it as its key press and closes.
    const bool handled = QApplication::notify(receiver, event);
    event->accept();
    return handled;
}

void OVApp::returnKeyboard()
{
    if (!mainWindow || activePopupWidget())
        return;
    if (QWidget* modal = activeModalWidget()) {
        modal->activateWindow();
    } else if (mainWindow->isVisible()) {
        mainWindow->activateWindow();
    }
}
