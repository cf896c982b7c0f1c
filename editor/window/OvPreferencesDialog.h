// The preferences dialog: whether tool tips are shown and whether the automatic update check
// runs, kept in the editor's settings store. The caller runs it modally and deletes it.
#pragma once

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;

class OvPreferencesDialog : public QDialog {
    Q_OBJECT

public:
    OvPreferencesDialog();

    QCheckBox* tooltipBox() const { return enableTooltips_; }
    QCheckBox* autoUpdateBox() const { return enableAutoUpdate_; }

public slots:
    // Stores both states and accepts the dialog.
    void okClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QDialogButtonBox* buttonBox_;
    QGroupBox* groupBox_;
    QCheckBox* enableTooltips_;
    QCheckBox* enableAutoUpdate_;
};
