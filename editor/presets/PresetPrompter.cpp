/*
 * Implements the prompter's questions with Qt's message box and the dialog helpers of
 * core/UnattendedBoxes.h. Each call builds its box or dialog anew and turns the outcome into the
 * caller's answer.
 */
#include "presets/PresetPrompter.h"

#include <QMessageBox>
#include <QPixmap>

#include "core/UnattendedBoxes.h"
#include "presets/OvSavePresetDialog.h"

namespace {

QMessageBox::StandardButton runBox(const QString& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box;
    box.setObjectName("presetMessageBox");
    box.setIconPixmap(QPixmap(QStringLiteral(":/resources/myApp_icon.png")));
    box.setText(text);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    // The result of execMessageBox is turned into a standard button, and askYesNo counts anything
    // but Yes as No.
    return box.standardButton(execMessageBox(box));
}

}  // namespace

void PresetPrompter::inform(const QString& text) { runBox(text, QMessageBox::Ok, QMessageBox::Ok); }

bool PresetPrompter::askYesNo(const QString& text)
{
    return runBox(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

QString PresetPrompter::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return askOpenFileName(nullptr, caption, folder, filter);
}

QString PresetPrompter::saveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return askSaveFileName(nullptr, caption, folder, filter);
}

// Returns true only for QDialog::Accepted; by then the dialog's okClicked has filled its fields.
bool PresetPrompter::runSaveDialog(OvSavePresetDialog& dialog) { return execDialog(dialog) == QDialog::Accepted; }
