// The preset panel at the left of the main window: the thumbnail view with its Hide/Show toggle,
// the list of the presets of the preset folder, and the buttons Save, Delete, Import and Export.
// A click on a preset (or Return, Up or Down in the list) applies it to the window; the pointer
// resting on a preset shows its thumbnail.
//
// The window creates the panel with its view image, sets mainWindow and imageData, and calls
// loadPresets once. The panel calls the window directly through PresetHost: applyPreset, its
// current parameters, the Space key's view switch (off while the save dialog is open), the
// progress text and showProgress (thumbnails). Message boxes and dialogs go through the prompter.
//
// Deleted and overwritten presets stay in the list as hidden rows; they keep taking part in the
// save's name test and in thumbnail runs, but are never current.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "presets/PresetHost.h"
#include "presets/PresetPrompter.h"

class OvImageData;
class PresetItem;
class PresetThumb;
class QImage;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class OvPresets : public QWidget {
    Q_OBJECT

public:
    // viewImage is the window's view image, copied into the thumbnail view.
    OvPresets(QImage* viewImage, QWidget* parent);
    ~OvPresets() override;

    // Appends the presets of the folder's "*.ovp" files (by file name; within a file in document
    // order); returns how many were read. The list is not cleared first.
    int loadPresets(const QString& folder, const QString& rootName);

    // Replaces the object that shows the boxes and dialogs (tests answer them).
    void setPrompter(std::unique_ptr<PresetPrompter> prompter);
    PresetPrompter& prompter() const { return *prompter_; }

    // The current preset when it is a visible row; null otherwise.
    PresetItem* currentPreset() const;
    // The preset of a row.
    PresetItem* presetAt(int row) const;

    PresetHost* mainWindow = nullptr;  // the main window
    OvImageData* imageData = nullptr;
    QString presetFolder;         // the folder given to loadPresets
    QStringList presetFileNames;  // the file names loadPresets listed
    QListWidget* presetList = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* exportButton = nullptr;
    PresetThumb* presetThumb = nullptr;
    QPushButton* thumbViewToggle = nullptr;
    bool thumbViewOn = true;      // the user setting "THUMBVIEW_ON"
    bool thumbnailsDirty = true;  // a thumbnail run is due

signals:
    // Emitted at the end of a thumbnail run with progress; nothing in the editor connects to it.
    void preProcDone();

public slots:
    // Does nothing: the panel has no preset menu; its buttons and keys hold every preset action.
    void popupPresetMenu();
    void doSavePreset();
    void doDeletePreset();
    // Writes "Presets::doToggle called" to standard output and nothing else: the panel toggles
    // only its thumbnail view (doToggleThumbview), and the line shows a call meant for another toggle.
    void doToggle();
    void doImportPreset();
    // Writes "Presets::doImportFromInternet called" to standard output and nothing else: presets
    // come from files only (doImportPreset), and the line shows a call that asked for a download.
    void doImportFromInternet();
    void doExportPreset();
    void doPresetClicked(QListWidgetItem* presetItem);
    void doToggleThumbview();
    void doPresetEntered(QListWidgetItem* presetItem);
    // Computes the thumbnails that are missing, with progress in the main window when asked.
    virtual void generateThumbnails(bool withProgress);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The panel or one of its children has the keyboard focus.
    bool hasFocusWithin() const;
    // applyPreset with the current preset, then Delete follows it.
    void applyCurrent();
    // Delete is enabled exactly while the current preset is a user preset.
    void updateDeleteButton();
    // Hides every row of the file and clears the current item.
    void hideFile(const QString& filePath);
    // The file name under which a new preset named name is saved: base name + ".ovp", or a free
    // variant of it when that file belongs to a preset other than replaced.
    QString freePresetFile(const QString& baseName, const PresetItem* replaced) const;
    void retranslate();

    std::unique_ptr<PresetPrompter> prompter_;
    QLabel* title_ = nullptr;  // "Presets", above the list
};
