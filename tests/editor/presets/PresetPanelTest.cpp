// The preset panel in the main window, over a temporary preset folder: loading, Delete, Import,
// Export, the keys with the focus in the list and the thumbnail view's toggle.
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "presets/PresetReader.h"
#include "presets/PresetThumb.h"
#include "support/PresetPanelFixture.h"
#include "support/TestLocale.h"

namespace {

using PresetPanel = PresetPanelFixture;

// Expected texts go through the panel's own translation context, so the comparisons hold under any
// installed locale.
QString tr(const char* text) { return QCoreApplication::translate("OvPresets", text); }

QString nothingSelected() { return tr("<p>No preset is selected. Select the preset to export in the list first."); }

// Reads a file back into plain PresetData; the count that loadFile returns is dropped, so callers
// check the list's size instead.
QList<PresetData> readFile(const QString& path)
{
    QList<PresetData> presets;
    PresetReader(presets).loadFile(path);
    return presets;
}

// The list shows the presets of each file in file-name order, and within a file in the order they
// are written. The refused Bad.ovp still counts among the folder's file names but adds no row.
TEST_F(PresetPanel, ListsThePresetFilesByFileNameAndRefusesUnusableOnesWithABox)
{
    writeUserPreset("Zeta");
    writePredefinedPreset("Alpha");
    writeTwoPresetFile(presetFile("Middle.ovp"), "M one", "M two");
    QFile::copy(qEnvironmentVariable("OV_SOURCE_DIR") + "/tests/editor/presets/fixtures/v_missing.ovp",
                presetFile("Bad.ovp"));
    TestImage image(120, 90);
    // The box's answer is queued before the window exists, because the folder is read, and the
    // refusal shown, while the window is being built.
    boxes.expect(ModalWatcher::press(QMessageBox::Ok));
    auto window = makeWindow(image);

    EXPECT_EQ(visibleNames(), (QStringList{"Alpha", "M one", "M two", "Zeta"}));
    EXPECT_EQ(panel->presetFileNames, (QStringList{"Alpha.ovp", "Bad.ovp", "Middle.ovp", "Zeta.ovp"}));
    EXPECT_EQ(panel->presetFolder, presetFolder());
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, PresetReader::refusedFormatMessage());
    // The refusal box is shown without a parent window.
    EXPECT_FALSE(boxes.seen()[0].hasParent);
    EXPECT_FALSE(panel->deleteButton->isEnabled());
}

TEST_F(PresetPanel, DeletesAUserPresetsFileAndHidesItsRow)
{
    writeUserPreset("Mine");
    writePredefinedPreset("Given");
    TestImage image(120, 90);
    {
        auto window = makeWindow(image);
        click("Given");
        EXPECT_FALSE(panel->deleteButton->isEnabled());
        click("Mine");
        ASSERT_TRUE(panel->deleteButton->isEnabled());
        panel->deleteButton->click();

        EXPECT_FALSE(QFile::exists(presetFile("Mine.ovp")));
        EXPECT_EQ(visibleNames(), QStringList{"Given"});
        EXPECT_FALSE(panel->deleteButton->isEnabled());
        // No hidden preset stays current: Return, Export and Delete reach nothing.
        EXPECT_EQ(panel->currentPreset(), nullptr);
        EXPECT_EQ(panel->presetList->currentItem(), nullptr);
        // A file name is queued for export; since nothing may be current, no dialog should take it
        // and no file should appear.
        prompter->files.push_back(installDir.filePath("exported"));
        panel->doExportPreset();
        EXPECT_FALSE(QFile::exists(installDir.filePath("exported.ovp")));
        EXPECT_EQ(prompter->informed, QStringList{nothingSelected()});
        prompter->informed.clear();
        // Delete with nothing current returns silently, unlike Export, which tells the user why.
        panel->doDeletePreset();
        EXPECT_TRUE(prompter->informed.isEmpty());
    }
    auto again = makeWindow(image);
    EXPECT_EQ(visibleNames(), QStringList{"Given"});
}

TEST_F(PresetPanel, RefusesToDeleteAPredefinedPreset)
{
    writePredefinedPreset("Given");
    const QByteArray before = contents(presetFile("Given.ovp"));
    TestImage image(120, 90);
    auto window = makeWindow(image);
    // The row is made current directly, because the Delete button stays disabled for a predefined
    // preset. Only the direct call reaches the refusal.
    panel->presetList->setCurrentRow(rowOf("Given"));

    panel->doDeletePreset();

    EXPECT_EQ(prompter->informed,
              QStringList{tr("<h3>Delete Preset Failed</h3><p>You cannot delete a predefined preset.")});
    EXPECT_EQ(contents(presetFile("Given.ovp")), before);
    EXPECT_EQ(visibleNames(), QStringList{"Given"});
}

// Delete removes a whole file: a file that also holds a predefined preset (Mod="0", or no Mod at
// all) stays, and the box names that preset as the reason.
TEST_F(PresetPanel, RefusesToDeleteAUserPresetWhoseFileAlsoHoldsAPredefinedOneAndNamesIt)
{
    // Both spellings, Mod="0" and no Mod attribute at all, must count as predefined.
    for (const char* predefinedMod : {" Mod=\"0\"", ""}) {
        SCOPED_TRACE(predefinedMod);
        QFile file(presetFile("Mixed.ovp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each child element of OrvelBrevinor is read as one preset, named by its NAME attribute
        // whatever the element's tag.
        file.write(QByteArray("<?xml version=\"1.0\"?>\n<root><OrvelWorks><OrvelBrevinor Version=\"3.0.2\">\n"
                              "<a NAME=\"Mine\" Mod=\"1\"><Parameters Brevinor_Size=\"250\"/></a>\n"
                              "<b NAME=\"Given\"") +
                   predefinedMod + "><Parameters Brevinor_Size=\"750\"/></b>\n</OrvelBrevinor></OrvelWorks></root>\n");
        file.close();
        const QByteArray before = contents(presetFile("Mixed.ovp"));
        TestImage image(120, 90);
        auto window = makeWindow(image);
        click("Mine");
        ASSERT_TRUE(panel->deleteButton->isEnabled());

        panel->doDeletePreset();

        const QString reason = tr("<h3>Delete Preset Failed</h3><p>The preset's file also holds the predefined "
                                  "preset \"%1\", which cannot be deleted.")
                                   .arg("Given");
        EXPECT_EQ(prompter->informed, QStringList{reason});
        // The refusal comes before any confirmation question, so the user is never asked about a
        // delete that cannot happen.
        EXPECT_TRUE(prompter->asked.isEmpty());
        EXPECT_EQ(contents(presetFile("Mixed.ovp")), before);
        // The file's presets keep their order within it: Mine, then Given.
        EXPECT_EQ(visibleNames(), (QStringList{"Mine", "Given"}));
    }
}

TEST_F(PresetPanel, AsksWithTheCountBeforeDeletingAFileOfTwoPresetsAndThenHidesBoth)
{
    writeTwoPresetFile(presetFile("Pair.ovp"), "First", "Second");
    writeUserPreset("Other");
    TestImage image(120, 90);
    auto window = makeWindow(image);
    click("Second");

    // The prompter answers confirmations from this queue; false declines the first delete.
    prompter->answers.push_back(false);
    panel->doDeletePreset();
    ASSERT_EQ(prompter->asked.size(), 1);
    // The question must carry the number of presets the file holds, here 2.
    EXPECT_TRUE(prompter->asked[0].contains("2")) << prompter->asked[0].toStdString();
    EXPECT_TRUE(QFile::exists(presetFile("Pair.ovp")));
    // Other.ovp sorts before Pair.ovp, so its preset is listed first.
    EXPECT_EQ(visibleNames(), (QStringList{"Other", "First", "Second"}));

    prompter->answers.push_back(true);
    panel->doDeletePreset();
    EXPECT_FALSE(QFile::exists(presetFile("Pair.ovp")));
    EXPECT_EQ(visibleNames(), QStringList{"Other"});
    EXPECT_EQ(panel->currentPreset(), nullptr);
    EXPECT_FALSE(panel->deleteButton->isEnabled());
    EXPECT_TRUE(prompter->informed.isEmpty());
}

TEST_F(PresetPanel, ReportsAFileThatCannotBeDeleted)
{
    writeUserPreset("Mine");
    TestImage image(120, 90);
    auto window = makeWindow(image);
    click("Mine");
    // The file is removed behind the panel's back, so the delete fails. The row stays, because it
    // is hidden only after a successful removal.
    QFile::remove(presetFile("Mine.ovp"));

    panel->doDeletePreset();

    EXPECT_EQ(prompter->informed, QStringList{tr("<h3>Delete Preset Failed</h3><p>Failed to delete the file.")});
    EXPECT_EQ(visibleNames(), QStringList{"Mine"});
}

// Each import test starts with Listed in the preset folder, and with a same-named Listed.ovp and a
// Newcomer.ovp in an outside folder. Thumbnails are made at set-up, and runsBefore records the
// engine runs so far. Later counts then measure only what an import adds.
class PresetImport : public PresetPanelFixture {
protected:
    void SetUp() override
    {
        writeUserPreset("Listed");
        writePreset(outside.filePath("Listed.ovp"), preset("Listed elsewhere"));
        writePreset(outside.filePath("Newcomer.ovp"), preset("Newcomer", 0.75));
        window = makeWindow(image);
        panel->generateThumbnails(true);
        runsBefore = engineRuns();
    }

    QTemporaryDir outside;
    TestImage image{120, 90};
    std::unique_ptr<MyMainWindow> window;
    std::size_t runsBefore = 0;
};

TEST_F(PresetImport, StartsInTheHomeFolder)
{
    panel->doImportPreset();
    // Each recorded dialog is written as title | starting folder | filter.
    EXPECT_EQ(prompter->fileDialogs, QStringList{tr("Open Preset File") + " | " + QDir::homePath() + " | *.ovp"});
    EXPECT_EQ(visibleNames(), QStringList{"Listed"});
}

TEST_F(PresetImport, RefusesANameListedAtStartUp)
{
    // The outside Listed.ovp holds a different preset, so the refusal rests on the file name
    // alone, and the existing file must keep its bytes.
    const QByteArray before = contents(presetFile("Listed.ovp"));
    prompter->files.push_back(outside.filePath("Listed.ovp"));

    panel->doImportPreset();

    EXPECT_EQ(prompter->informed, QStringList{tr("<p>The preset file already exists.")});
    EXPECT_EQ(visibleNames(), QStringList{"Listed"});
    EXPECT_EQ(contents(presetFile("Listed.ovp")), before);
}

TEST_F(PresetImport, CopiesANewFileAppendsItsPresetsAndMakesOnlyTheirThumbnails)
{
    prompter->files.push_back(outside.filePath("Newcomer.ovp"));

    panel->doImportPreset();

    EXPECT_EQ(visibleNames(), (QStringList{"Listed", "Newcomer"}));
    EXPECT_EQ(contents(presetFile("Newcomer.ovp")), contents(outside.filePath("Newcomer.ovp")));
    EXPECT_EQ(item("Newcomer")->filePath, presetFile("Newcomer.ovp"));
    // Exactly one more engine run: the import makes a thumbnail for the new preset only and leaves
    // the existing ones alone.
    EXPECT_EQ(engineRuns(), runsBefore + 1);
    EXPECT_FALSE(item("Newcomer")->thumbnail.isNull());
    EXPECT_TRUE(prompter->informed.isEmpty());

    // The same file again in the same session: refused, nothing overwritten or added.
    writePreset(outside.filePath("Newcomer.ovp"), preset("Changed meanwhile"));
    prompter->files.push_back(outside.filePath("Newcomer.ovp"));
    panel->doImportPreset();
    EXPECT_EQ(prompter->informed, QStringList{tr("<p>The preset file already exists.")});
    EXPECT_EQ(visibleNames(), (QStringList{"Listed", "Newcomer"}));
    EXPECT_EQ(readFile(presetFile("Newcomer.ovp")).value(0).name, "Newcomer");
}

// A file saved into the preset folder after start-up is not among the listed names. Choosing it
// must still be refused, leaving the file's bytes and its single preset unchanged.
TEST_F(PresetImport, NeverCopiesAFileOfThePresetFolderOntoItself)
{
    // Saved after start-up, so not among the names listed then.
    writeUserPreset("Late");
    const QByteArray before = contents(presetFile("Late.ovp"));
    prompter->files.push_back(presetFile("Late.ovp"));

    panel->doImportPreset();

    EXPECT_EQ(contents(presetFile("Late.ovp")), before);
    EXPECT_EQ(readFile(presetFile("Late.ovp")).size(), 1);
    EXPECT_EQ(prompter->informed, QStringList{tr("<p>The preset file already exists.")});
    EXPECT_EQ(visibleNames(), QStringList{"Listed"});
}

TEST_F(PresetImport, CopiesOnlyFilesThatHoldAPreset)
{
    const QString empty = outside.filePath("Nothing.ovp");
    // This fixture yields no preset when read, so nothing may be copied and the message names the
    // file.
    QFile::copy(qEnvironmentVariable("OV_SOURCE_DIR") + "/tests/editor/presets/fixtures/no_root.ovp", empty);
    prompter->files.push_back(empty);

    panel->doImportPreset();

    EXPECT_FALSE(QFile::exists(presetFile("Nothing.ovp")));
    EXPECT_EQ(visibleNames(), QStringList{"Listed"});
    EXPECT_EQ(prompter->informed,
              QStringList{tr("<p>The file %1 holds no preset; nothing was imported.").arg("Nothing.ovp")});

    // A file of a format the editor refuses: its own box, and no second one.
    prompter->informed.clear();
    const QString old = outside.filePath("Old.ovp");
    QFile::copy(qEnvironmentVariable("OV_SOURCE_DIR") + "/tests/editor/presets/fixtures/v_zero.ovp", old);
    prompter->files.push_back(old);
    panel->doImportPreset();
    // A refused format gets only the reader's own message, not also the "holds no preset" one.
    EXPECT_EQ(prompter->informed, QStringList{PresetReader::refusedFormatMessage()});
    EXPECT_FALSE(QFile::exists(presetFile("Old.ovp")));
}

TEST_F(PresetImport, SaysWhenTheFileCannotBeCopiedIntoThePresetFolder)
{
    // Pointing the folder at a directory that does not exist makes the copy fail.
    panel->presetFolder = installDir.filePath("missing/folder");
    prompter->files.push_back(outside.filePath("Newcomer.ovp"));

    panel->doImportPreset();

    ASSERT_EQ(prompter->informed.size(), 1);
    // The second placeholder carries the copy error's text, which varies by system. Filling it
    // with "" leaves the fixed prefix, up to ": ", to match with startsWith.
    EXPECT_TRUE(prompter->informed[0].startsWith(
        tr("<h3>Import Preset Failed</h3><p>The file cannot be copied into the preset folder %1: %2")
            .arg(panel->presetFolder, "")))
        << prompter->informed[0].toStdString();
    EXPECT_EQ(visibleNames(), QStringList{"Listed"});
}

// The name typed in the save dialog, and the file the export is expected to write from it.
struct ExportCase {
    const char* chosen;
    const char* written;
};

TEST_F(PresetPanel, ExportAppendsTheExtensionOnlyWhenItIsMissing)
{
    writeUserPreset("Mine", 0.75);
    TestImage image(120, 90);
    auto window = makeWindow(image);
    QTemporaryDir target;

    // Nothing current: the user is told so at once, no file is asked for or written.
    panel->doExportPreset();
    EXPECT_TRUE(prompter->fileDialogs.isEmpty());
    EXPECT_EQ(prompter->informed, QStringList{nothingSelected()});
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::Files).isEmpty());
    prompter->informed.clear();

    click("Mine");
    // "x" gains ".ovp"; "y.ovp" and "z.OVP" are kept as typed, so the extension check ignores
    // case.
    for (const ExportCase& entry :
         {ExportCase{"x", "x.ovp"}, ExportCase{"y.ovp", "y.ovp"}, ExportCase{"z.OVP", "z.OVP"}}) {
        SCOPED_TRACE(entry.chosen);
        prompter->files.push_back(target.filePath(entry.chosen));
        panel->doExportPreset();
        const QList<PresetData> read = readFile(target.filePath(entry.written));
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].name, "Mine");
        EXPECT_DOUBLE_EQ(read[0].params.BVSZ, 0.75);
    }
    // Exactly three files, so none of the chosen names received a second extension such as
    // z.OVP.ovp.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(prompter->fileDialogs.last(),
              tr("Save File") + " | " + QDir::homePath() + " | " + tr("Orvel Preset files (*.ovp)"));
    EXPECT_TRUE(prompter->informed.isEmpty());

    // A file that cannot be written is reported.
    prompter->files.push_back(target.filePath("missing/x"));
    panel->doExportPreset();
    EXPECT_EQ(prompter->informed, QStringList{tr("<h3>Export Preset Failed</h3><p>The file %1 cannot be written.")
                                                  .arg(target.filePath("missing/x.ovp"))});
}

TEST_F(PresetPanel, KeysInTheListApplyPresetsWhileTheFocusIsInThePanel)
{
    writeUserPreset("A one", 0.25);
    writePredefinedPreset("B two", 0.5);
    writeUserPreset("C three", 0.75);
    TestImage image(120, 90);
    auto window = makeWindow(image);
    // The window is shown and made active so that focus and key clicks behave as they do for a
    // user.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Marked dirty and regenerated so that each item has a thumbnail to compare with the view's
    // picture.
    panel->thumbnailsDirty = true;
    panel->generateThumbnails(false);
    // Each key's preset reaches the window's parameters, beside the panel's own part.
    window->applyPreset(item("A one"));
    ASSERT_TRUE(sameParams(window->currentParams, item("A one")->params));
    auto expectApplied = [&](const char* name) {
        EXPECT_TRUE(sameParams(window->currentParams, item(name)->params)) << name;
    };
    panel->presetList->setFocus();
    ASSERT_TRUE(panel->presetList->hasFocus());
    panel->presetList->setCurrentRow(0);

    QTest::keyClick(panel->presetList, Qt::Key_Down);
    EXPECT_EQ(panel->presetList->currentRow(), 1);
    expectApplied("B two");
    // B two is predefined, so Delete is disabled while it is the applied preset.
    EXPECT_FALSE(panel->deleteButton->isEnabled());
    EXPECT_EQ(panel->presetThumb->label()->pixmap().toImage(), item("B two")->thumbnail.toImage());
    // The current row is painted in the lighter grey (150, 150, 150), and the row left behind
    // returns to (88, 88, 88).
    EXPECT_EQ(item("B two")->background().color(), QColor(150, 150, 150));
    EXPECT_EQ(item("A one")->background().color(), QColor(88, 88, 88));

    QTest::keyClick(panel->presetList, Qt::Key_Down);
    expectApplied("C three");
    EXPECT_TRUE(panel->deleteButton->isEnabled());

    // Return applies the current preset, and Delete follows it.
    panel->presetList->setCurrentRow(1);
    // setCurrentRow alone applies nothing: Delete still reflects C three, a user preset, until
    // Return applies row 1.
    ASSERT_TRUE(panel->deleteButton->isEnabled());
    QTest::keyClick(panel->presetList, Qt::Key_Return);
    expectApplied("B two");
    EXPECT_FALSE(panel->deleteButton->isEnabled());

    // Without the focus in the panel a key press is dropped.
    panel->presetList->setCurrentRow(0);
    panel->presetList->clearFocus();
    window->setFocus();
    ASSERT_FALSE(panel->isAncestorOf(QApplication::focusWidget()));
    // The key is sent straight to the panel while the focus is elsewhere. Because it is dropped, B
    // two stays applied and Delete stays disabled.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(panel, &press);
    expectApplied("B two");
    EXPECT_FALSE(panel->deleteButton->isEnabled());
}

TEST_F(PresetPanel, KeysInAnEmptyListDoNothing)
{
    TestImage image(120, 90);
    auto window = makeWindow(image);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    panel->presetList->setFocus();
    // The parameters are saved before the keys so any change made by a key on the empty list would
    // show.
    const piParam before = window->currentParams;

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(panel->presetList, key);

    EXPECT_TRUE(sameParams(window->currentParams, before));
    EXPECT_FALSE(panel->deleteButton->isEnabled());
}

TEST_F(PresetPanel, ToggleShowsTheViewMakesTheMissingThumbnailsWithProgressAndStoresTheSetting)
{
    // The setting is stored before the window is built, so the panel starts with its view hidden.
    settingsHome.settings()->setValue("THUMBVIEW_ON", false);
    writeUserPreset("One");
    writeUserPreset("Two");
    writeUserPreset("Three");
    TestImage image(120, 90);
    auto window = makeWindow(image);
    EXPECT_FALSE(panel->thumbViewOn);
    EXPECT_TRUE(panel->presetThumb->isHidden());
    EXPECT_EQ(panel->thumbViewToggle->text(), tr("Show"));
    // With the view hidden, the request runs no engine and only leaves the thumbnails marked dirty
    // for later.
    panel->generateThumbnails(true);
    EXPECT_EQ(engineRuns(), 0u);
    EXPECT_TRUE(panel->thumbnailsDirty);

    auto* bar = window->findChild<QProgressBar*>("progressBar");
    ASSERT_NE(bar, nullptr);
    std::vector<int> progress;
    // Every value the progress bar takes is recorded, in order.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { progress.push_back(value); });
    QSignalSpy done(panel, &OvPresets::preProcDone);

    panel->thumbViewToggle->click();

    EXPECT_FALSE(panel->presetThumb->isHidden());
    EXPECT_EQ(panel->thumbViewToggle->text(), tr("Hide"));
    EXPECT_EQ(engineRuns(), 3u);
    // The bar starts at 0 and steps once per thumbnail, so three presets give 0, 1, 2, 3 with a
    // maximum of 3.
    EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(window->progressText, tr("Generating preset thumbnails ..."));
    // The panel signals the end of thumbnail generation once; the bar is hidden again once it is
    // done.
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(settingsHome.settings()->value("THUMBVIEW_ON").toBool());

    panel->thumbViewToggle->click();
    EXPECT_TRUE(panel->presetThumb->isHidden());
    EXPECT_EQ(panel->thumbViewToggle->text(), tr("Show"));
    EXPECT_FALSE(settingsHome.settings()->value("THUMBVIEW_ON").toBool());
    // Hiding the view stores false and makes no new thumbnails.
    EXPECT_EQ(engineRuns(), 3u);
}

TEST_F(PresetPanel, IsLaidOutWithItsButtonsAndThumbnailView)
{
    TestImage image(480, 360);
    auto window = makeWindow(image);
    EXPECT_EQ(panel->presetThumb->objectName(), "thumbView");
    // The view is 242 by 182, while its initial picture is 240 by 181.
    EXPECT_EQ(panel->presetThumb->size(), QSize(242, 182));
    EXPECT_EQ(panel->presetThumb->initialPicture().size(), QSize(240, 181));
    EXPECT_EQ(panel->presetThumb->label()->objectName(), "m_thumbViewLabel_p");
    EXPECT_EQ(panel->presetList->width(), 240);
    EXPECT_TRUE(panel->presetList->hasMouseTracking());
    for (QPushButton* button : {panel->saveButton, panel->deleteButton, panel->importButton, panel->exportButton}) {
        EXPECT_EQ(button->maximumSize(), QSize(58, 24));
        // Each button's icon is null exactly when the test locale is Japanese.
        EXPECT_EQ(button->icon().isNull(), isJapaneseLocale()) << button->objectName().toStdString();
    }
    EXPECT_EQ(panel->thumbViewToggle->maximumSize(), QSize(42, 21));
    EXPECT_EQ(panel->saveButton->text(), tr("Save"));
}

}  // namespace
