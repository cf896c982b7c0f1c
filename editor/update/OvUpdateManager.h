// The update check of the editor: for now only what the main window calls.
#pragma once

#include <QObject>

class MyMainWindow;

class OvUpdateManager : public QObject {
    Q_OBJECT

public:
    // Has no parent; the window owns it.
    explicit OvUpdateManager(MyMainWindow* mainWindow);

    // Starts a check, automatic (when the window is first shown) or asked for by the user.
    void autoUpd_Check(bool automatic);

    MyMainWindow* mainWindow;
    // An installer download is running; read by the window before it closes.
    bool downloadInProgress = false;
};
