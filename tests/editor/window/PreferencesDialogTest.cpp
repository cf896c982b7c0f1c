// The preferences dialog: the stored values shown in its two boxes, written on OK only.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>

#include "core/EditorSettings.h"
#include "support/Artifacts.h"
#include "window/OvPreferencesDialog.h"

namespace {

// Redirects native user-scope settings to a fresh temporary directory for each test and clears the
// store, so every test starts with no keys and leaves the user's real settings alone.
class PreferencesDialogTest : public testing::Test {
protected:
    PreferencesDialogTest()
    {
        // settingsDir is built before the constructor body runs. setPath must come before any
        // QSettings object is made, because it does not affect existing objects.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings(kSettingsOrganization, kSettingsApplication).clear();
    }

    // A missing value removes the key, which keeps "nothing stored" distinct from a stored 0.
    static void store(const char* key, std::optional<int> value)
    {
        QSettings settings(kSettingsOrganization, kSettingsApplication);
        if (value)
            settings.setValue(key, *value);
        else
            settings.remove(key);
    }

    // Returns an invalid QVariant when the key is absent.
    static QVariant stored(const char* key)
    {
        return QSettings(kSettingsOrganization, kSettingsApplication).value(key);
    }

    static void click(OvPreferencesDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        // Uses the first button box found. button() returns null when the box has no button of
        // that kind.
        dialog.findChild<QDialogButtonBox*>()->button(which)->click();
    }

    QTemporaryDir settingsDir;
};

TEST_F(PreferencesDialogTest, BoxesShowCheckedOnlyForOneOrNothingStored)
{
    // Maps each stored value to the expected box state: missing or 1 means checked, 0 or 2 means
    // unchecked. All 16 pairs of the two keys are tried.
    const std::pair<std::optional<int>, bool> rows[] = {{std::nullopt, true}, {0, false}, {1, true}, {2, false}};
    for (const auto& [tooltip, tooltipChecked] : rows) {
        for (const auto& [autoUpdate, autoUpdateChecked] : rows) {
            store(kEnableTooltipKey, tooltip);
            store(kEnableAutoUpdateKey, autoUpdate);
            OvPreferencesDialog dialog;
            EXPECT_EQ(dialog.tooltipBox()->isChecked(), tooltipChecked) << tooltip.value_or(-1);
            EXPECT_EQ(dialog.autoUpdateBox()->isChecked(), autoUpdateChecked) << autoUpdate.value_or(-1);
        }
    }
    store(kEnableTooltipKey, std::nullopt);
    store(kEnableAutoUpdateKey, std::nullopt);
    OvPreferencesDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    EXPECT_EQ(dialog.tooltipBox()->text(), "Enable Tooltips");
    EXPECT_EQ(dialog.autoUpdateBox()->text(), "Enable Auto-Update");
    EXPECT_TRUE(dialog.isModal());
    dialog.show();
    saveScreenshot(dialog, "preferences_dialog");
}

TEST_F(PreferencesDialogTest, OkWritesBothStates)
{
    {
        // The block destroys the dialog before the stored values are read.
        OvPreferencesDialog dialog;
        click(dialog, QDialogButtonBox::Ok);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Both boxes start checked when nothing is stored, so OK writes 1 for each.
    EXPECT_EQ(stored(kEnableTooltipKey).toInt(), 1);
    EXPECT_EQ(stored(kEnableAutoUpdateKey).toInt(), 1);

    // A stored 2 opens unchecked, so OK writes 0 for auto-update without it being touched.
    store(kEnableAutoUpdateKey, 2);
    OvPreferencesDialog dialog;
    dialog.tooltipBox()->setChecked(false);
    click(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(stored(kEnableTooltipKey).toInt(), 0);
    EXPECT_EQ(stored(kEnableAutoUpdateKey).toInt(), 0);
}

TEST_F(PreferencesDialogTest, CancelWritesNothing)
{
    // The boxes are changed before Cancel, so unchanged values show that Cancel discards edits.
    // The auto-update key stays absent.
    store(kEnableTooltipKey, 2);
    OvPreferencesDialog dialog;
    dialog.tooltipBox()->setChecked(true);
    dialog.autoUpdateBox()->setChecked(false);
    click(dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(stored(kEnableTooltipKey).toInt(), 2);
    EXPECT_FALSE(stored(kEnableAutoUpdateKey).isValid());
}

}  // namespace
