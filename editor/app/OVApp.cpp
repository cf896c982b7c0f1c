#include "app/OVApp.h"

#include <QKeyEvent>
#include <QToolButton>

#include "core/EditorSettings.h"
#include "window/MyMainWindow.h"

OVApp::OVApp(int& argc, char** argv) : QApplication(argc, argv) {}

bool OVApp::notify(QObject* receiver, QEvent* event)
{
    if (!mainWindow)
        return QApplication::notify(receiver, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (spaceKey(event))
            return true;
        break;
    case QEvent::ToolTip:
        if (isSuppressedToolTip(event))
            return true;
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}

bool OVApp::spaceKey(QEvent* event)
{
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || !mainWindow->spaceKeyShowsOriginal)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // Held down, the key repeats its press: the original simply stays.
        mainWindow->originalButton->click();
        mainWindow->spaceHeld = true;
        return true;
    }
    // X11 sends a release before every repeated press while the key is held: taking it as a
    // release would flip between the two views at the repeat rate.
    if (key->isAutoRepeat())
        return true;
    mainWindow->previewButton->click();
    mainWindow->spaceHeld = false;
    return true;
}
