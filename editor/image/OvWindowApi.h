// What the image data and the history need of the main window, with the progress display that the
// engine's progress callback drives (ProgressHost).
//
// The main window implements it; tests implement it with a fake. Every call comes on the GUI
// thread. The image data never throws a failure through the event loop: it shows the fatal-error
// box itself and then calls failRun, which must return normally.
#pragma once

#include <QString>

#include <optional>

#include "engine/ProgressHost.h"
#include "ovbridge/PiParam.h"

class QWidget;

class OvWindowApi : public ProgressHost {
public:
    virtual ~OvWindowApi() = default;

    // The current 20 parameters (the window's currentParams).
    virtual const piParam& currentParameters() const = 0;

    // Takes the parameters as the current ones and shows them in the controls, emitting nothing
    // (no preview, no history entry). Used by undo and redo.
    virtual void setParams(const piParam& params) = 0;

    // The label text of the next progress run ("processing..." for a preview, translated).
    virtual void setProgressText(const QString& text) = 0;

    // Ends the run with a failure whose fatal-error box has already been shown: records the
    // thrown text (std::nullopt for a failure without one, which main reports as an unknown
    // exception), allows the window to close, closes it and returns. main reads the record
    // after the event loop and reports it as a thrown text.
    virtual void failRun(const std::optional<QString>& thrownText) = 0;

    // The widget whose screen shows the image: its monitor's ICC profile is the display side of
    // every conversion. May be null (then the first screen's profile counts).
    virtual const QWidget* displayWidget() const = 0;
};
