// What the update manager needs of the main window.
//
// The main window implements it; tests implement it with a fake. Every call comes on the GUI
// thread, also from inside showProgress, which serves network replies while it runs.
#pragma once

#include <QString>

class QWidget;

class UpdateHost {
public:
    virtual ~UpdateHost() = default;

    // The label text of the next progress run (the window's progressText).
    virtual void setProgressText(const QString& text) = 0;

    // Starts, advances or ends a progress run (ends it when done >= total).
    virtual void showProgress(int done, int total) = 0;

    // True while a progress run is shown (a preview, thumbnails, the final computation). The
    // manager shows no box while one is active.
    virtual bool progressActive() const = 0;

    // True once OK or Cancel has begun: the manager then shows nothing and starts nothing.
    virtual bool closingStarted() const = 0;

    // Ends the editor's run as cancelled (the window's cancelClicked).
    virtual void cancelClicked() = 0;

    // The parent of the save-file dialog (the main window itself).
    virtual QWidget* dialogParent() = 0;
};
