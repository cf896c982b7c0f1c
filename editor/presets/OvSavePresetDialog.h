// The dialog of the preset panel's Save: the preset's name (a letter, then up to 30 letters,
// digits, "_" or blanks), who made it, its main category, further categories and a description.
//
// The categories are kept as their English keys ("Nature and Landscape", ...), whatever language
// the dialog shows, so that the two category fields compare and store one language.
#pragma once

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

class OvSavePresetDialog : public QDialog {
    Q_OBJECT

public:
    OvSavePresetDialog();

    // The six categories' English keys, in the order of the Good For choice.
    static const std::vector<const char*>& categoryKeys();

    // The results, filled by okClicked.
    QString presetName() const { return presetName_; }
    QString description() const { return description_; }
    QString createdBy() const { return createdBy_; }
    QString authorId() const { return authorId_; }
    QString goodFor() const { return goodFor_; }
    QString alsoGoodFor() const { return alsoGoodFor_; }

    // The fields, for whoever fills the dialog in place of the user.
    QLineEdit* nameEdit() const { return nameEdit_; }
    QLineEdit* createdByEdit() const { return createdByEdit_; }
    QComboBox* goodForChoice() const { return goodForChoice_; }
    QTextEdit* descriptionEdit() const { return descriptionEdit_; }
    // The Also Good For box of a category key; null for an unknown key.
    QCheckBox* alsoGoodForBox(const QString& key) const;

public slots:
    void cancelClicked();
    void okClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString presetName_;
    QString description_;
    QString createdBy_;
    QString authorId_;
    QString goodFor_;
    QString alsoGoodFor_;

    QLabel* nameLabel_ = nullptr;
    QLabel* createdByLabel_ = nullptr;
    QLabel* goodForLabel_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* createdByEdit_ = nullptr;
    QComboBox* goodForChoice_ = nullptr;
    QTextEdit* descriptionEdit_ = nullptr;
    // The Also Good For boxes with their keys, in the order in which okClicked reads them.
    std::vector<std::pair<QCheckBox*, const char*>> alsoGoodForBoxes_;
};
