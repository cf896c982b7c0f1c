// The questions the preset panel asks the user: message boxes, the file dialogs of Import and
// Export, and the save dialog. All go through one object, so that tests can answer them without a
// modal dialog; the panel holds the real one unless a test gives it another.
//
// The boxes are modal, without parent and without a title of their own, and show the application
// icon (":/resources/myApp_icon.png"). In a run that nobody can answer they are not shown
// (core/UnattendedBoxes.h).
#pragma once

#include <QString>

class OvSavePresetDialog;

class PresetPrompter {
public:
    virtual ~PresetPrompter() = default;

    // A box with an OK button.
    virtual void inform(const QString& text);
    // A box with the buttons Yes and No, Yes the default; true for Yes (Escape answers No).
    virtual bool askYesNo(const QString& text);
    // The open-file and save-file dialogs, without parent; an empty path when cancelled.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter);
    virtual QString saveFileName(const QString& caption, const QString& folder, const QString& filter);
    // Runs the save dialog modally; true when it was accepted (its fields are then filled).
    virtual bool runSaveDialog(OvSavePresetDialog& dialog);
};
