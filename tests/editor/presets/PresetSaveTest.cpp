// Saving the current parameters as a preset: the dialog's fields and validator, the new preset's
// file, name clashes with user and predefined presets, and a failed write.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QTextEdit>

#include "presets/PresetReader.h"
#include "support/Artifacts.h"
#include "support/PresetPanelFixture.h"
#include "support/ScopedTranslation.h"

namespace {

// Messages are translated in the "OvPresets" context, so the expected notices match the panel's
// prompts in whatever language is loaded.
QString tr(const char* text) { return QCoreApplication::translate("OvPresets", text); }

// Formats a rectangle for failure messages as width x height at its origin; for example QRect(5,
// 10, 410, 320) gives "410x320 at 5,10".
std::string describe(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

class PresetSave : public PresetPanelFixture {
protected:
    // Sets three parameters explicitly after building the window, so a saved file can be compared
    // with window->currentParams, and so BVSZ 0.625 tells a newly written file from one the
    // fixture wrote with 0.25.
    void open()
    {
        window = makeWindow(image);
        piParam params = ov::defaultParams();
        params.BVSZ = 0.625;
        params.OMD = 2;
        params.LB = -0.25;
        window->setParams(params);
    }
    // Loads one preset file into a fresh list; a list of size other than one means the file did
    // not hold exactly one readable preset.
    static QList<PresetData> readFile(const QString& path)
    {
        QList<PresetData> presets;
        PresetReader(presets).loadFile(path);
        return presets;
    }

    TestImage image{120, 90};
    std::unique_ptr<MyMainWindow> window;
};

TEST_F(PresetSave, StoresTheTrimmedNameAndTheCurrentParametersInItsOwnFile)
{
    open();
    // Starts true, so the expectation below also proves the callback ran and saw the flag cleared
    // while the dialog was open.
    bool spaceDuringDialog = true;
    // The name and author carry leading, trailing and doubled blanks; the expectations show both
    // are trimmed and inner runs collapsed to one blank ("  My   Look " becomes "My Look").
    prompter->dialogs.push_back(ScriptedPrompter::typing("  My   Look ", [&](OvSavePresetDialog& dialog) {
        spaceDuringDialog = window->spaceKeyShowsOriginal;
        dialog.createdByEdit()->setText("  Ann  Lee ");
        dialog.descriptionEdit()->setPlainText("line one\nline two");
    }));

    panel->doSavePreset();

    // The space-key original view is off while the dialog runs and is switched back on afterwards.
    EXPECT_FALSE(spaceDuringDialog);
    EXPECT_TRUE(window->spaceKeyShowsOriginal);
    EXPECT_EQ(visibleNames(), QStringList{"My Look"});
    // The file name replaces the blank with an underscore: "My Look" is stored as My_Look.ovp in
    // the preset folder.
    const QList<PresetData> read = readFile(presetFile("My_Look.ovp"));
    ASSERT_EQ(read.size(), 1);
    const PresetData& saved = read[0];
    EXPECT_EQ(saved.name, "My Look");
    EXPECT_EQ(saved.author, "Ann Lee");
    EXPECT_EQ(saved.description, "line one\nline two");
    // Fields the dialog does not set get fixed values: category MyOrvel, both ratings 1,
    // modifiable, today's date as yyyy-MM-dd and the first main category.
    EXPECT_EQ(saved.category, "MyOrvel");
    EXPECT_EQ(saved.myRating, 1);
    EXPECT_EQ(saved.sharedRating, 1);
    EXPECT_TRUE(saved.modifiable);
    EXPECT_EQ(saved.creationDate, QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(saved.goodFor, "Nature and Landscape");
    EXPECT_TRUE(sameParams(saved.params, window->currentParams));
    EXPECT_TRUE(contents(presetFile("My_Look.ovp")).contains("<OrvelBrevinor Version=\"3.0.2\">"));
    PresetItem* added = item("My Look");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->filePath, presetFile("My_Look.ovp"));
    // The new item gets its thumbnail at once, made by exactly one engine run, and a successful
    // save shows no notice.
    EXPECT_FALSE(added->thumbnail.isNull());
    EXPECT_EQ(engineRuns(), 1u);
    EXPECT_TRUE(prompter->informed.isEmpty());
}

TEST_F(PresetSave, CancelSavesNothingAndAnEmptyNameAsksAgainWithAFreshDialog)
{
    open();
    // No scripted dialog is queued, so the one dialog run saves nothing.
    panel->doSavePreset();
    EXPECT_EQ(prompter->dialogsRun, 1);
    EXPECT_TRUE(visibleNames().isEmpty());

    QString secondField = "unset";
    // A name of blanks only trims to empty, which brings the empty-name notice and another dialog.
    prompter->dialogs.push_back(ScriptedPrompter::typing("   "));
    // Records the name field before typing, proving the retry gets a new, empty dialog rather than
    // the one still holding the blanks.
    prompter->dialogs.push_back([&](OvSavePresetDialog& dialog) {
        secondField = dialog.nameEdit()->text();
        return ScriptedPrompter::typing("Second try")(dialog);
    });
    panel->doSavePreset();

    EXPECT_EQ(prompter->informed, QStringList{tr("<p>The preset name is empty. Please enter a preset name.")});
    // Three runs in all: the first call's dialog, the blank one and the retry.
    EXPECT_EQ(prompter->dialogsRun, 3);
    EXPECT_EQ(secondField, "");
    EXPECT_EQ(visibleNames(), QStringList{"Second try"});
    EXPECT_TRUE(window->spaceKeyShowsOriginal);
}

TEST_F(PresetSave, AUserPresetOfTheSameNameIsOverwrittenOnlyWhenTheUserAgrees)
{
    // Three user presets around "Mine" let the test check where the replacement lands in the list.
    writeUserPreset("First", 0.25);
    writeUserPreset("Mine", 0.25);
    writeUserPreset("Zed", 0.25);
    open();
    // A byte snapshot proves that declining the overwrite leaves the file untouched.
    const QByteArray before = contents(presetFile("Mine.ovp"));

    prompter->dialogs.push_back(ScriptedPrompter::typing("Mine"));
    prompter->answers.push_back(false);
    panel->doSavePreset();
    EXPECT_EQ(prompter->asked, QStringList{tr("<p>The preset name already exists. Do you want to overwrite it?")});
    EXPECT_EQ(contents(presetFile("Mine.ovp")), before);
    EXPECT_EQ(panel->presetList->count(), 3);

    // Kept to show that agreeing does not remove the old item from the list.
    PresetItem* old = item("Mine");
    prompter->dialogs.push_back(ScriptedPrompter::typing("Mine"));
    prompter->answers.push_back(true);
    panel->doSavePreset();

    // The old item moves to row 2 and is hidden, while the new "Mine" takes row 1, so the visible
    // order stays First, Mine, Zed.
    ASSERT_EQ(panel->presetList->count(), 4);
    EXPECT_EQ(panel->presetList->row(old), 2);
    EXPECT_TRUE(panel->presetList->isRowHidden(2));
    EXPECT_EQ(panel->presetAt(1)->name, "Mine");
    EXPECT_EQ(visibleNames(), (QStringList{"First", "Mine", "Zed"}));
    const QList<PresetData> read = readFile(presetFile("Mine.ovp"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_DOUBLE_EQ(read[0].params.BVSZ, 0.625);
    // Still three files: the new preset is written over Mine.ovp instead of beside it.
    EXPECT_EQ(QDir(presetFolder()).entryList({"*.ovp"}).size(), 3);
}

TEST_F(PresetSave, APredefinedNameIsRefusedAndAskedAgain)
{
    writePredefinedPreset("Given", 0.25);
    open();
    const QByteArray before = contents(presetFile("Given.ovp"));
    prompter->dialogs.push_back(ScriptedPrompter::typing("Given"));
    // After the refusal notice the second dialog's name is saved.
    prompter->dialogs.push_back(ScriptedPrompter::typing("Taken Instead"));

    panel->doSavePreset();

    EXPECT_EQ(prompter->informed,
              QStringList{tr("<p>The preset name you entered is a predefined preset. Please use another name.")});
    EXPECT_EQ(prompter->dialogsRun, 2);
    // The predefined file is left byte for byte as it was, and the new preset gets its own file.
    EXPECT_EQ(contents(presetFile("Given.ovp")), before);
    EXPECT_EQ(visibleNames(), (QStringList{"Given", "Taken Instead"}));
    EXPECT_TRUE(QFile::exists(presetFile("Taken_Instead.ovp")));
}

TEST_F(PresetSave, NeverOverwritesTheFileOfAPresetWhoseNameDiffersOnlyInBlankAndUnderscore)
{
    writePredefinedPreset("Quiet Meadow", 0.25);
    writeUserPreset("My Look", 0.25);
    open();
    const QByteArray predefined = contents(presetFile("Quiet_Meadow.ovp"));
    const QByteArray user = contents(presetFile("My_Look.ovp"));
    // Both names map to the same file names as the existing presets with blanks, yet they are
    // different names, so no overwrite question is asked.
    prompter->dialogs.push_back(ScriptedPrompter::typing("Quiet_Meadow"));
    prompter->dialogs.push_back(ScriptedPrompter::typing("My_Look"));

    panel->doSavePreset();
    panel->doSavePreset();

    EXPECT_TRUE(prompter->asked.isEmpty());
    EXPECT_EQ(contents(presetFile("Quiet_Meadow.ovp")), predefined);
    EXPECT_EQ(contents(presetFile("My_Look.ovp")), user);
    // Each new preset gets the next free file name with a "_2" suffix and keeps its underscore
    // name inside the file.
    EXPECT_EQ(item("Quiet_Meadow")->filePath, presetFile("Quiet_Meadow_2.ovp"));
    EXPECT_EQ(item("My_Look")->filePath, presetFile("My_Look_2.ovp"));
    EXPECT_EQ(readFile(presetFile("Quiet_Meadow_2.ovp")).value(0).name, "Quiet_Meadow");
    EXPECT_EQ(readFile(presetFile("My_Look_2.ovp")).value(0).name, "My_Look");

    // After a restart all four are there.
    panel = nullptr;
    // Reopening reads the folder again: four presets, so the "_2" files load as presets of their
    // own.
    window.reset();
    open();
    EXPECT_EQ(visibleNames().size(), 4);
}

TEST_F(PresetSave, AlsoGoodForLeavesOutTheMainCategoryInEveryLanguage)
{
    // The stored NAME setting prefills the created-by field.
    settingsHome.settings()->setValue("NAME", "Kim");
    open();
    QString createdBy;
    prompter->dialogs.push_back(ScriptedPrompter::typing("Cats", [&](OvSavePresetDialog& dialog) {
        createdBy = dialog.createdByEdit()->text();
        // The main category chosen at index 0 is also checked in the also-good-for boxes; the
        // saved alsoGoodFor leaves it out and keeps only the other box.
        dialog.goodForChoice()->setCurrentIndex(0);
        dialog.alsoGoodForBox("Nature and Landscape")->setChecked(true);
        dialog.alsoGoodForBox("Black and White")->setChecked(true);
    }));

    panel->doSavePreset();

    EXPECT_EQ(createdBy, "Kim");
    const QList<PresetData> read = readFile(presetFile("Cats.ovp"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].goodFor, "Nature and Landscape");
    EXPECT_EQ(read[0].alsoGoodFor, "Black and White");
    EXPECT_EQ(read[0].author, "Kim");
}

TEST(SavePresetDialog, OrdersAlsoGoodForAndShowsItsCategoriesTranslated)
{
    OvSavePresetDialog dialog;
    // All six boxes are checked and the main category is index 5, "Black and White".
    for (const char* key : OvSavePresetDialog::categoryKeys())
        dialog.alsoGoodForBox(key)->setChecked(true);
    dialog.goodForChoice()->setCurrentIndex(5);
    dialog.okClicked();
    EXPECT_EQ(dialog.goodFor(), "Black and White");
    // The main category is dropped and the other five are joined with ", " in this fixed order.
    EXPECT_EQ(dialog.alsoGoodFor(), "Architecture and Buildings, Nature and Landscape, People and Animals, Flowers and "
                                    "Plants, Objects and Still Life");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Visible texts are translated in the "OvSavePresetDialog" context, while goodFor() returns
    // the untranslated key.
    EXPECT_EQ(dialog.goodForChoice()->itemText(2),
              QCoreApplication::translate("OvSavePresetDialog", "Architecture and Buildings"));
    EXPECT_EQ(dialog.windowTitle(), QCoreApplication::translate("OvSavePresetDialog", "Save Preset"));
    EXPECT_TRUE(dialog.authorId().isEmpty());
    // Neither the close button nor the context-help button flag is set.
    EXPECT_EQ(dialog.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint), Qt::WindowFlags());
}

// The dialog as the editor shows it in the test's locale: 410 x 320, every label, check box and
// button at least as large as its text needs, everything inside the dialog, and the fields in one
// column at the right, as wide as the labels leave room for (310 at most).
TEST(SavePresetDialog, ShowsEveryTextWholeAtItsSizeInTheLocalesLanguage)
{
    // Loads the locale's translation so that the sizes checked are those of the translated texts.
    const ScopedTranslation translation;
    OvSavePresetDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    saveScreenshot(dialog, "save_preset_dialog");

    EXPECT_EQ(dialog.size(), QSize(410, 320));
    const QRect inside = dialog.rect();
    // A widget's rectangle in dialog coordinates, so nested widgets can be tested against the
    // dialog's own rect.
    auto placed = [&](const QWidget* widget) { return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size()); };
    std::vector<const QWidget*> texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts.push_back(label);
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts.push_back(button);
    ASSERT_EQ(dialog.findChildren<QCheckBox*>().size(), 6);
    // At least four labels, the six check boxes and two buttons.
    ASSERT_GE(texts.size(), 4u + 6u + 2u);
    for (const QWidget* widget : texts) {
        const QString text = widget->property("text").toString();
        SCOPED_TRACE(text.toStdString());
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(widget->isVisible());
        // A width below the size hint would cut the text; the height is held only to the minimum
        // hint.
        EXPECT_GE(widget->width(), widget->sizeHint().width()) << "the text is cut";
        EXPECT_GE(widget->height(), widget->minimumSizeHint().height());
        EXPECT_TRUE(inside.contains(placed(widget))) << describe(placed(widget)) << " outside " << describe(inside);
    }
    const QGroupBox* alsoGoodFor = dialog.findChild<QGroupBox*>("alsoGoodForBox");
    ASSERT_NE(alsoGoodFor, nullptr);
    EXPECT_GE(alsoGoodFor->width(), alsoGoodFor->minimumSizeHint().width());
    EXPECT_TRUE(inside.contains(placed(alsoGoodFor)));
    // Each check box must also lie wholly inside its group box, not merely inside the dialog.
    for (const QCheckBox* box : alsoGoodFor->findChildren<QCheckBox*>())
        EXPECT_TRUE(alsoGoodFor->rect().contains(QRect(box->mapTo(alsoGoodFor, QPoint(0, 0)), box->size())))
            << box->text().toStdString();

    // The four fields share one left edge and one width, between 250 and 310.
    const std::vector<const QWidget*> fields = {dialog.nameEdit(), dialog.createdByEdit(), dialog.goodForChoice(),
                                                dialog.descriptionEdit()};
    for (const QWidget* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_TRUE(inside.contains(placed(field))) << describe(placed(field));
        EXPECT_EQ(placed(field).left(), placed(fields[0]).left());
        EXPECT_EQ(field->width(), fields[0]->width());
        EXPECT_LE(field->width(), 310);
        EXPECT_GE(field->width(), 250);
    }
    EXPECT_EQ(dialog.descriptionEdit()->height(), 50);
}

struct ValidatorCase {
    const char* text;
    QValidator::State state;
};

// A name must begin with an ASCII letter and go on with letters, digits, underscores or blanks; an
// empty field is Intermediate, so it can be cleared while typing, and a multi-byte UTF-8 first
// character is Invalid.
TEST(SavePresetDialog, NameFieldTakesALetterThenLettersDigitsUnderscoresAndBlanks)
{
    OvSavePresetDialog dialog;
    const QValidator* validator = dialog.nameEdit()->validator();
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(dialog.nameEdit()->maxLength(), 30);
    EXPECT_EQ(dialog.createdByEdit()->maxLength(), 30);
    const ValidatorCase cases[] = {
        {"a", QValidator::Acceptable},
        {"A1 b_c", QValidator::Acceptable},
        {"Zz 9", QValidator::Acceptable},
        {"1abc", QValidator::Invalid},
        {"a-b", QValidator::Invalid},
        {"_a", QValidator::Invalid},
        {" a", QValidator::Invalid},
        {"", QValidator::Intermediate},
        {"\xc3\xa4"
         "b",
         QValidator::Invalid},
    };
    for (const ValidatorCase& entry : cases) {
        QString text = QString::fromUtf8(entry.text);
        // The validator is only queried, so the cursor position does not matter here.
        int position = 0;
        EXPECT_EQ(validator->validate(text, position), entry.state) << entry.text;
    }
}

TEST_F(PresetSave, AFailedWriteIsReportedAndKeepsTheNewItem)
{
    open();
    // A folder that does not exist makes the write fail.
    panel->presetFolder = installDir.filePath("missing/folder");
    prompter->dialogs.push_back(ScriptedPrompter::typing("Lost"));

    panel->doSavePreset();

    // The failure shows one notice, yet the new item stays visible in the list.
    EXPECT_EQ(prompter->informed, QStringList{tr("<h3>Save Preset Failed</h3><p>Failed to save the preset.")});
    EXPECT_EQ(visibleNames(), QStringList{"Lost"});
}

}  // namespace
