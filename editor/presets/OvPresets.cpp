/*
 * Builds and runs the preset panel. The constructor lays out the thumbnail view, the list and the
 * buttons, and wires their signals to the slots here. loadPresets fills the list through
 * PresetReader; clicks, hovering and the arrow keys then pick rows, apply them through mainWindow
 * and keep Delete in step with the current row. Delete, import and export work on whole preset
 * files, and every question and message goes through prompter_. Files that are deleted leave their
 * rows behind as hidden rows.
 */
#include "presets/OvPresets.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cstdio>

#include "core/SystemLocale.h"
#include "presets/PresetErrorLine.h"
#include "presets/PresetFormat.h"
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"
#include "presets/PresetThumb.h"
#include "presets/PresetWriter.h"

namespace {

// The QSettings key that remembers whether the thumbnail view is shown.
constexpr char kThumbViewOnKey[] = "THUMBVIEW_ON";

void writeOutputLine(const char* line)
{
    std::printf("%s\n", line);
    // Flushed at once, so the line appears immediately even when standard output is a pipe and
    // would otherwise be buffered.
    std::fflush(stdout);
}

QPushButton* panelButton(QWidget* parent, const char* name, const QFont& font, QSize maximum)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFont(font);
    // A fixed policy with a maximum size keeps the button from growing with the panel.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMaximumSize(maximum);
    return button;
}

}  // namespace

OvPresets::OvPresets(QImage* viewImage, QWidget* parent)
    : QWidget(parent), prompter_(std::make_unique<PresetPrompter>())
{
    // Set dirty so that the first generateThumbnails run computes every thumbnail.
    thumbnailsDirty = true;
    imageData = nullptr;
    // Defaults to shown when the setting has never been written.
    thumbViewOn = QSettings().value(kThumbViewOnKey, true).toBool();

    presetThumb = new PresetThumb(viewImage, this);
    presetThumb->setToolTip(tr("Preset Thumbnail View"));
    presetThumb->setWhatsThis(tr("The preset thumbnail view displays a thumbnail view of the effect of a preset when "
                                 "the preset is applied."));

    presetList = new QListWidget(this);
    presetList->setObjectName("presetList");
    presetList->setSpacing(3);
    presetList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    presetList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    presetList->setMouseTracking(true);
    presetList->setMinimumSize(200, 200);
    presetList->setFixedWidth(240);
    presetList->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    QFont small = font();
    small.setPointSize(7);
    thumbViewToggle = panelButton(this, "thumbViewToggle", small, QSize(42, 21));
    saveButton = panelButton(this, "saveButton", small, QSize(58, 24));
    deleteButton = panelButton(this, "deleteButton", small, QSize(58, 24));
    importButton = panelButton(this, "importButton", small, QSize(58, 24));
    exportButton = panelButton(this, "exportButton", small, QSize(58, 24));
    deleteButton->setEnabled(false);
    // The icons are added in every locale except Japanese, where the buttons keep text only.
    if (!isJapaneseLocale()) {
        const std::pair<QPushButton*, const char*> icons[] = {{saveButton, ":/resources/presetAdd.png"},
                                                              {deleteButton, ":/resources/presetDelete.png"},
                                                              {importButton, ":/resources/presetImport.png"},
                                                              {exportButton, ":/resources/presetExport.png"}};
        for (const auto& [button, icon] : icons) {
            button->setIcon(QIcon(QString::fromLatin1(icon)));
            button->setIconSize(QSize(16, 16));
        }
    }

    auto* thumbColumn = new QVBoxLayout;
    thumbColumn->setContentsMargins(0, 0, 0, 0);
    thumbColumn->setSpacing(0);
    thumbColumn->addWidget(presetThumb);
    auto* toggleRow = new QHBoxLayout;
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSizeConstraint(QLayout::SetMaximumSize);
    toggleRow->addStretch();
    toggleRow->addWidget(thumbViewToggle);
    thumbColumn->addLayout(toggleRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(2);
    buttonRow->setContentsMargins(0, 2, 0, 5);
    buttonRow->setSizeConstraint(QLayout::SetMaximumSize);
    for (QPushButton* button : {saveButton, deleteButton, importButton, exportButton})
        buttonRow->addWidget(button);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addLayout(thumbColumn);
    title_ = new QLabel(this);
    title_->setObjectName("presetsLabel");
    column->addWidget(title_);
    column->addWidget(presetList);
    column->addLayout(buttonRow);

    // retranslate needs every widget and thumbViewOn in place, so it runs only after layout; a
    // stored "off" hides the view before the panel is first shown.
    retranslate();
    if (!thumbViewOn)
        presetThumb->hide();

    connect(presetList, &QListWidget::itemClicked, this, &OvPresets::doPresetClicked);
    connect(presetList, &QListWidget::itemEntered, this, &OvPresets::doPresetEntered);
    connect(thumbViewToggle, &QPushButton::clicked, this, &OvPresets::doToggleThumbview);
    connect(saveButton, &QPushButton::clicked, this, &OvPresets::doSavePreset);
    connect(deleteButton, &QPushButton::clicked, this, &OvPresets::doDeletePreset);
    connect(importButton, &QPushButton::clicked, this, &OvPresets::doImportPreset);
    connect(exportButton, &QPushButton::clicked, this, &OvPresets::doExportPreset);
}

OvPresets::~OvPresets() = default;

void OvPresets::setPrompter(std::unique_ptr<PresetPrompter> prompter)
{
    // A null argument restores a default prompter, so prompter_ is never null, and prompter() and
    // the slots dereference it without a check.
    prompter_ = prompter ? std::move(prompter) : std::make_unique<PresetPrompter>();
}

void OvPresets::retranslate()
{
    setWindowTitle(tr("Presets"));
    title_->setText(tr("Presets"));
    saveButton->setText(tr("Save"));
    deleteButton->setText(tr("Delete"));
    importButton->setText(tr("Import"));
    exportButton->setText(tr("Export"));
    thumbViewToggle->setText(thumbViewOn ? tr("Hide") : tr("Show"));
    presetList->setToolTip(tr("Displays all installed presets. Click on a preset to apply it."));
}

void OvPresets::changeEvent(QEvent* event)
{
    // On a language change the texts are set again, including the toggle's Hide or Show for the
    // current state.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

int OvPresets::loadPresets(const QString& folder, const QString& rootName)
{
    presetFolder = folder;
    const QDir dir(folder);
    // Only plain files, sorted by name, so presets load in file-name order; this list replaces the
    // names from any earlier call.
    presetFileNames = dir.entryList({QStringLiteral("*.ovp")}, QDir::Files, QDir::Name);
    PresetReader reader(PresetItem::appendingTo(presetList), rootName,
                        [this](const QString& message) { prompter_->inform(message); });
    int count = 0;
    for (const QString& name : presetFileNames)
        count += reader.loadFile(dir.filePath(name));
    return count;
}

PresetItem* OvPresets::presetAt(int row) const
{
    QListWidgetItem* item = presetList->item(row);
    // Rows of any other item type give null, as do rows out of range.
    return item && item->type() == PresetItem::kItemType ? static_cast<PresetItem*>(item) : nullptr;
}

PresetItem* OvPresets::currentPreset() const
{
    const int row = presetList->currentRow();
    // A hidden row is never current, even when the list still points at it.
    return row >= 0 && !presetList->isRowHidden(row) ? presetAt(row) : nullptr;
}

void OvPresets::updateDeleteButton()
{
    const PresetItem* current = currentPreset();
    deleteButton->setEnabled(current && current->modifiable);
}

void OvPresets::applyCurrent()
{
    PresetItem* current = currentPreset();
    if (!current)
        return;
    // With no mainWindow set, the preset is not applied, but Delete is still updated.
    if (mainWindow)
        mainWindow->applyPreset(current);
    updateDeleteButton();
}

void OvPresets::popupPresetMenu() {}

void OvPresets::doToggle() { writeOutputLine("Presets::doToggle called"); }

void OvPresets::doImportFromInternet() { writeOutputLine("Presets::doImportFromInternet called"); }

void OvPresets::doPresetClicked(QListWidgetItem* presetItem)
{
    // Only preset rows are applied; a click on any other row just refreshes Delete.
    if (presetItem && presetItem->type() == PresetItem::kItemType && mainWindow)
        mainWindow->applyPreset(presetItem);
    updateDeleteButton();
}

void OvPresets::doPresetEntered(QListWidgetItem* presetItem)
{
    // Every row is reset to the base grey first, so only the row under the pointer stays
    // highlighted.
    for (int row = 0; row < presetList->count(); ++row)
        presetList->item(row)->setBackground(QColor(88, 88, 88));
    if (!presetItem)
        return;
    presetItem->setBackground(QColor(150, 150, 150));
    if (presetItem->type() != PresetItem::kItemType)
        return;
    const auto* preset = static_cast<PresetItem*>(presetItem);
    // A preset without a thumbnail leaves the previous picture in the view.
    if (!preset->thumbnail.isNull() && presetThumb)
        presetThumb->showPicture(preset->thumbnail);
}

bool OvPresets::hasFocusWithin() const { return hasFocus() || isAncestorOf(QApplication::focusWidget()); }

void OvPresets::keyPressEvent(QKeyEvent* event)
{
    // Without focus inside the panel, the key is accepted and dropped, so it does not travel on to
    // the parent widget.
    if (!hasFocusWithin()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return) {
        applyCurrent();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OvPresets::keyReleaseEvent(QKeyEvent* event)
{
    // The list moves its current row on the key press, so the release is where the new row gets
    // its thumbnail shown and is applied. This happens without a focus check.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        if (PresetItem* current = currentPreset()) {
            doPresetEntered(current);
            applyCurrent();
        }
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void OvPresets::hideFile(const QString& filePath)
{
    // Paths are compared in absolute form, so a relative and an absolute spelling of one file
    // match.
    const QString path = QFileInfo(filePath).absoluteFilePath();
    for (int row = 0; row < presetList->count(); ++row) {
        const PresetItem* preset = presetAt(row);
        if (preset && QFileInfo(preset->filePath).absoluteFilePath() == path)
            presetList->setRowHidden(row, true);
    }
    // Clearing the current item keeps a hidden row from staying current; Delete goes off with it.
    presetList->setCurrentItem(nullptr);
    deleteButton->setEnabled(false);
}

void OvPresets::doDeletePreset()
{
    // This line is written on every call, before any check.
    writeOutputLine("Presets::doDeletePreset called");
    PresetItem* current = currentPreset();
    if (!current)
        return;
    if (!current->modifiable) {
        prompter_->inform(tr("<h3>Delete Preset Failed</h3><p>You cannot delete a predefined preset."));
        return;
    }
    // The file goes as a whole: every visible preset it holds goes with it.
    const QString path = QFileInfo(current->filePath).absoluteFilePath();
    int inFile = 0;
    for (int row = 0; row < presetList->count(); ++row) {
        const PresetItem* preset = presetAt(row);
        if (!preset || presetList->isRowHidden(row) || QFileInfo(preset->filePath).absoluteFilePath() != path)
            continue;
        if (!preset->modifiable) {
            prompter_->inform(tr("<h3>Delete Preset Failed</h3><p>The preset's file also holds the predefined "
                                 "preset \"%1\", which cannot be deleted.")
                                  .arg(preset->name.toHtmlEscaped()));
            return;
        }
        ++inFile;
    }
    // A single preset is deleted without asking; two or more need a yes.
    if (inFile > 1 &&
        !prompter_->askYesNo(tr("<p>The preset file holds %1 presets, which would all be deleted. Do you want to "
                                "delete them?")
                                 .arg(inFile)))
        return;
    // If removal fails, the list stays as it was.
    if (!QFile::remove(current->filePath)) {
        prompter_->inform(tr("<h3>Delete Preset Failed</h3><p>Failed to delete the file."));
        return;
    }
    hideFile(current->filePath);
}

void OvPresets::doImportPreset()
{
    const QString chosen = prompter_->openFileName(tr("Open Preset File"), QDir::homePath(), QStringLiteral("*.ovp"));
    const QString name = QFileInfo(chosen).fileName();
    const QString alreadyExists = tr("<p>The preset file already exists.");
    // An empty choice gives an empty name, which the listed "*.ovp" names never contain, so a
    // cancelled dialog falls through to the silent return below.
    if (presetFileNames.contains(name)) {
        prompter_->inform(alreadyExists);
        return;
    }
    if (chosen.isEmpty())
        return;
    // Never over a file of the preset folder, the chosen one itself included.
    const QString destination = QDir(presetFolder).filePath(name);
    // This also catches files written into the folder after loadPresets, which presetFileNames
    // does not list.
    if (QFileInfo::exists(destination)) {
        prompter_->inform(alreadyExists);
        return;
    }

    QList<PresetData> presets;
    bool refused = false;
    // The presets are read into a local list, so nothing enters the panel unless the copy below
    // succeeds; refused records whether the reader already told the user.
    PresetReader reader(presets, QString::fromLatin1(ov::kPresetRootName), [this, &refused](const QString& message) {
        refused = true;
        prompter_->inform(message);
    });
    if (reader.loadFile(chosen) == 0) {
        // A refused format has had its box already.
        if (!refused)
            prompter_->inform(tr("<p>The file %1 holds no preset; nothing was imported.").arg(name.toHtmlEscaped()));
        return;
    }
    QFile source(chosen);
    if (!source.copy(destination)) {
        // The failure goes both to the error line and to a box for the user.
        ov::writePresetErrorLine("Error: Cannot write file " + destination + ": " + source.errorString());
        prompter_->inform(tr("<h3>Import Preset Failed</h3><p>The file cannot be copied into the preset folder "
                             "%1: %2")
                              .arg(presetFolder.toHtmlEscaped(), source.errorString().toHtmlEscaped()));
        return;
    }
    for (PresetData& preset : presets) {
        // The items point at the copy in the preset folder, so a later Delete or Export acts on
        // that file and not on the source.
        preset.filePath = destination;
        new PresetItem(std::move(preset), presetList);
    }
    thumbnailsDirty = true;
    // A dirty mark followed by a run without progress computes thumbnails for the new rows.
    generateThumbnails(false);
}

void OvPresets::doExportPreset()
{
    const PresetItem* current = currentPreset();
    if (!current) {
        prompter_->inform(tr("<p>No preset is selected. Select the preset to export in the list first."));
        return;
    }
    QString path = prompter_->saveFileName(tr("Save File"), QDir::homePath(), tr("Orvel Preset files (*.ovp)"));
    if (path.isEmpty())
        return;
    // The suffix is tested case-insensitively: "a.OVP" is kept, and "a" becomes "a.ovp".
    if (!path.endsWith(QStringLiteral(".ovp"), Qt::CaseInsensitive))
        path += QStringLiteral(".ovp");
    // Only the current preset is written, even when its own file holds several.
    if (!PresetWriter().writeFile(path, *current))
        prompter_->inform(
            tr("<h3>Export Preset Failed</h3><p>The file %1 cannot be written.").arg(path.toHtmlEscaped()));
}

void OvPresets::doToggleThumbview()
{
    thumbViewOn = !thumbViewOn;
    if (thumbViewOn) {
        thumbViewToggle->setText(tr("Hide"));
        presetThumb->show();
        // Showing the view runs the thumbnails with progress, since some may still be missing.
        generateThumbnails(true);
    } else {
        thumbViewToggle->setText(tr("Show"));
        presetThumb->hide();
    }
    // The setting is saved on every toggle, so the next panel starts in the same state.
    QSettings().setValue(kThumbViewOnKey, thumbViewOn);
}
