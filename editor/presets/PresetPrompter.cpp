#include "presets/PresetPrompter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>

#include "presets/OvSavePresetDialog.h"

namespace {

int runBox(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box;
    box.setObjectName("presetMessageBox");
    box.setIconPixmap(QPixmap(QStringLiteral(":/resources/myApp_icon.png")));
    box.setText(text);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

void PresetPrompter::inform(const QString& text) { runBox(text, QMessageBox::Ok, QMessageBox::Ok); }

bool PresetPrompter::askYesNo(const QString& text)
{
    return runBox(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

QString PresetPrompter::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

QString PresetPrompter::saveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, folder, filter);
}

bool PresetPrompter::runSaveDialog(OvSavePresetDialog& dialog) { return dialog.exec() == QDialog::Accepted; }
