/*
 * Builds a modal dialog with two check boxes in a group, loads their states from QSettings when
 * constructed and writes them back only when OK is pressed. Cancel goes straight to reject, so
 * nothing is stored. The texts are set in retranslate, which runs once from the constructor and
 * again on each language change. A stored 1 reads as checked, and any other stored value reads as
 * unchecked.
 */
#include "window/OvPreferencesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QSettings>
#include <QVBoxLayout>

#include "core/EditorSettings.h"

namespace {

// A box shows checked exactly when the stored value is 1; a missing value counts as 1.
bool storedAsChecked(const QSettings& settings, const char* key) { return settings.value(key, 1).toInt() == 1; }

// Writes 0, and then 1 when the box is checked.
void storeChecked(QSettings& settings, const char* key, bool checked)
{
    // The key ends at 1 for a checked box and at 0 otherwise.
    settings.setValue(key, 0);
    if (checked)
        settings.setValue(key, 1);
}

}  // namespace

OvPreferencesDialog::OvPreferencesDialog()
    : buttonBox_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this)),
      groupBox_(new QGroupBox(this)), enableTooltips_(new QCheckBox(groupBox_)),
      enableAutoUpdate_(new QCheckBox(groupBox_))
{
    // Only an empty name is replaced, so a name already given is kept.
    if (objectName().isEmpty())
        setObjectName("OvPreferencesDialog");
    // CustomizeWindowHint drops the default window hints, and WindowTitleHint puts the title bar
    // back.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(true);

    auto* groupLayout = new QVBoxLayout(groupBox_);
    groupLayout->addWidget(enableTooltips_);
    groupLayout->addWidget(enableAutoUpdate_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupBox_);
    layout->addWidget(buttonBox_);
    // The widgets must exist before their texts are set.
    retranslate();

    // OK stores both states before accepting.
    connect(buttonBox_, &QDialogButtonBox::accepted, this, &OvPreferencesDialog::okClicked);
    connect(buttonBox_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Read-only access: the constructor only loads the states.
    const QSettings settings(kSettingsOrganization, kSettingsApplication);
    enableTooltips_->setChecked(storedAsChecked(settings, kEnableTooltipKey));
    enableAutoUpdate_->setChecked(storedAsChecked(settings, kEnableAutoUpdateKey));
}

void OvPreferencesDialog::okClicked()
{
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    storeChecked(settings, kEnableTooltipKey, enableTooltips_->isChecked());
    storeChecked(settings, kEnableAutoUpdateKey, enableAutoUpdate_->isChecked());
    accept();
}

void OvPreferencesDialog::changeEvent(QEvent* event)
{
    // Sets the texts again in the new language, then lets QDialog handle the event as well.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void OvPreferencesDialog::retranslate()
{
    setWindowTitle(tr("Preferences"));
    groupBox_->setTitle(tr("Misc."));
    enableTooltips_->setText(tr("Enable Tooltips"));
    enableAutoUpdate_->setText(tr("Enable Auto-Update"));
}
