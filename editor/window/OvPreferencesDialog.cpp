#include "window/OvPreferencesDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

OvPreferencesDialog::OvPreferencesDialog() : QDialog(nullptr)
{
    setWindowTitle(tr("Preferences"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &OvPreferencesDialog::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(buttons);
}

void OvPreferencesDialog::okClicked() { accept(); }
