// The preferences dialog of the options menu: for now an empty modal dialog with OK and Cancel.
#pragma once

#include <QDialog>

class OvPreferencesDialog : public QDialog {
    Q_OBJECT

public:
    // Has no parent.
    OvPreferencesDialog();

public slots:
    void okClicked();
};
