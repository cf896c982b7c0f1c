// The editor's application object. Its event hook switches tool tips off everywhere when the
// preferences say so, and turns the Space key into the view buttons of the main window: pressed,
// the original shows; released, the preview comes back.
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
    // Space pressed or released while the window lets Space show the original: handled here.
    bool spaceKey(QEvent* event);
};
