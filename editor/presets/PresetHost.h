// What the preset panel needs of the main window: applying a preset, the current parameters that
// a saved preset takes, the Space key's view switch (off while the save dialog is open) and the
// progress display of a thumbnail run.
//
// The main window implements it; the panel calls it directly (no signal of the panel reaches the
// window); tests may implement it with a fake. Every call comes on the GUI thread.
#pragma once

#include <QString>

#include "ovbridge/PiParam.h"

class QListWidgetItem;

class PresetHost {
public:
    virtual ~PresetHost() = default;

    // Applies the preset of item (a PresetItem) as the window's current parameters (the window's
    // applyPreset slot).
    virtual void applyPreset(QListWidgetItem* item) = 0;

    // The current 20 parameters (the window's currentParams).
    virtual const piParam& currentParameters() const = 0;

    // Whether Space switches the view to the original (the window's spaceKeyShowsOriginal).
    virtual void setSpaceKeyShowsOriginal(bool on) = 0;

    // The label text of the next progress run (the window's progressText).
    virtual void setProgressText(const QString& text) = 0;

    // Starts, advances or ends a progress run (ends it when done >= total).
    virtual void showProgress(int done, int total) = 0;
};
