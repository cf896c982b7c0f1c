// The preset panel's Save: the current parameters become a new user preset, named in the save
// dialog, written to its own ".ovp" file in the preset folder.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include "presets/OvPresets.h"
#include "presets/OvSavePresetDialog.h"
#include "presets/PresetItem.h"
#include "presets/PresetWriter.h"

namespace {

// Compares the absolute paths QFileInfo builds, so "a.ovp" and "./a.ovp" match; links are not
// resolved.
bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

// Tries baseName.ovp, then baseName_2.ovp, baseName_3.ovp, and so on, and returns the first that
// is not taken. Passing replaced lets an overwrite reuse that preset's own file. Hidden rows,
// which are presets already replaced, claim no file.
QString OvPresets::freePresetFile(const QString& baseName, const PresetItem* replaced) const
{
    const QDir folder(presetFolder);
    // A file is taken when it exists and is not the replaced preset's own, or when a listed
    // preset other than the replaced one claims it.
    auto taken = [&](const QString& path) {
        for (int row = 0; row < presetList->count(); ++row) {
            const PresetItem* preset = presetAt(row);
            if (preset && preset != replaced && !presetList->isRowHidden(row) && sameFile(preset->filePath, path))
                return true;
        }
        return QFileInfo::exists(path) && !(replaced && sameFile(replaced->filePath, path));
    };
    QString path = folder.filePath(baseName + ".ovp");
    for (int n = 2; taken(path); ++n)
        path = folder.filePath(QStringLiteral("%1_%2.ovp").arg(baseName).arg(n));
    return path;
}

void OvPresets::doSavePreset()
{
    // Each pass shows a fresh dialog. An empty or predefined name shows a message and asks again.
    // Cancel, a No to overwriting, or a finished save ends the method.
    for (;;) {
        OvSavePresetDialog dialog;
        if (mainWindow)
            mainWindow->setSpaceKeyShowsOriginal(false);
        const bool accepted = prompter_->runSaveDialog(dialog);
        if (mainWindow)
            mainWindow->setSpaceKeyShowsOriginal(true);
        if (!accepted)
            return;

        // simplified() trims and collapses inner blanks, so "  My   Look " becomes "My Look", with
        // the file base name "My_Look".
        const QString name = dialog.presetName().simplified();
        if (name.isEmpty()) {
            prompter_->inform(tr("<p>The preset name is empty. Please enter a preset name."));
            continue;
        }
        const QString baseName = QString(name).replace(' ', '_');

        int insertRow = presetList->count();
        PresetItem* replaced = nullptr;
        // The first row with exactly this name, hidden or not, is the one replaced. The new item
        // takes that row, so it stands above the preset it hides.
        for (int row = 0; row < presetList->count(); ++row) {
            PresetItem* preset = presetAt(row);
            if (preset && preset->name == name) {
                replaced = preset;
                insertRow = row;
                break;
            }
        }
        if (replaced && !replaced->modifiable) {
            prompter_->inform(tr("<p>The preset name you entered is a predefined preset. Please use another name."));
            continue;
        }
        if (replaced && !prompter_->askYesNo(tr("<p>The preset name already exists. Do you want to overwrite it?")))
            return;

        PresetData preset;
        preset.name = name;
        preset.creationDate = QDate::currentDate().toString(Qt::ISODate);
        preset.modifiable = true;
        preset.myRating = 1;
        preset.sharedRating = 1;
        preset.category = QStringLiteral("MyOrvel");
        preset.author = dialog.createdBy().simplified();
        preset.authorId = dialog.authorId();
        preset.description = dialog.description();
        preset.goodFor = dialog.goodFor();
        preset.alsoGoodFor = dialog.alsoGoodFor();
        if (mainWindow)
            preset.params = mainWindow->currentParameters();
        // The path is chosen before the item is inserted, so the new item claims no file in the
        // search.
        preset.filePath = freePresetFile(baseName, replaced);

        auto* item = new PresetItem(std::move(preset));
        presetList->insertItem(insertRow, item);
        // The old item stays in the list but is hidden, and the selection moves to the new item.
        // Its row is looked up again because the insertion moved it down one row.
        if (replaced) {
            if (presetList->currentItem() == replaced)
                presetList->setCurrentItem(item);
            presetList->setRowHidden(presetList->row(replaced), true);
        }
        // A failed write leaves the new item listed and the old one hidden.
        if (!PresetWriter().writeFile(item->filePath, *item))
            prompter_->inform(tr("<h3>Save Preset Failed</h3><p>Failed to save the preset."));
        // The new item has no thumbnail yet, so this run makes one for it, without a progress
        // display.
        thumbnailsDirty = true;
        generateThumbnails(false);
        return;
    }
}
