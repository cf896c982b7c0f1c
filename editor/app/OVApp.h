// The editor's application object. Its event hook switches tool tips off everywhere when the
// preferences say so, and turns the Space key into the view buttons of the main window while that
// window is the active one: pressed, the original shows; released, the preview comes back. It
// also keeps the keyboard where the user expects it without a window manager's help: Escape in an
// open list, menu or popup closes only that popup, Escape in What's This? mode only leaves the
// mode, and a dialog or message box that closes while the application is active gives the
// keyboard back to the main window (or to the dialog still open below it).
#pragma once

#include <QApplication>

class MyMainWindow;

class OVApp : public QApplication {
    Q_OBJECT

public:
    OVApp(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The run's main window; null until main sets it right before the window's run starts.
    MyMainWindow* mainWindow = nullptr;

private:
    // Space pressed in the main window while it lets Space show the original, or released after
    // such a press: handled here.
    bool spaceKey(QObject* receiver, QEvent* event);
    // Whether the receiver of a key is the main window or one of its widgets (not a dialog).
    bool inMainWindow(const QObject* receiver) const;
    // Escape while a popup is open: delivered to the popup, and kept from the shortcuts of the
    // window behind it (Cancel's "Esc").
    bool popupCancelKey(QObject* receiver, QEvent* event);
    // After a dialog or message box has gone that closed while the application was active: the
    // keyboard to the modal dialog still open, else to the shown main window.
    void returnKeyboard();
};
