#include "presets/OvSavePresetDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The dialog's size, and the fields' width where the labels leave room for it: the fields give
// way to the longest label (of whichever language), never the labels to the fields.
constexpr QSize kDialogSize(410, 320);
constexpr int kFieldWidth = 310;
constexpr int kNameLength = 30;

// A field as wide as kFieldWidth when the dialog has room for it, narrower when not.
void fitField(QWidget* field)
{
    field->setMinimumWidth(0);
    field->setMaximumWidth(kFieldWidth);
    field->setSizePolicy(QSizePolicy::Expanding, field->sizePolicy().verticalPolicy());
}

// A row of the form: the label at the right of its column, the field beside it.
void addFieldRow(QGridLayout* form, int row, QLabel* label, QWidget* field, Qt::Alignment vertical = {})
{
    fitField(field);
    label->setBuddy(field);
    form->addWidget(label, row, 0, Qt::AlignRight | vertical);
    form->addWidget(field, row, 1, vertical);
}

}  // namespace

const std::vector<const char*>& OvSavePresetDialog::categoryKeys()
{
    static const std::vector<const char*> keys = {QT_TRANSLATE_NOOP("OvSavePresetDialog", "Nature and Landscape"),
                                                  QT_TRANSLATE_NOOP("OvSavePresetDialog", "People and Animals"),
                                                  QT_TRANSLATE_NOOP("OvSavePresetDialog", "Architecture and Buildings"),
                                                  QT_TRANSLATE_NOOP("OvSavePresetDialog", "Flowers and Plants"),
                                                  QT_TRANSLATE_NOOP("OvSavePresetDialog", "Objects and Still Life"),
                                                  QT_TRANSLATE_NOOP("OvSavePresetDialog", "Black and White")};
    return keys;
}

OvSavePresetDialog::OvSavePresetDialog() : QDialog(nullptr)
{
    setObjectName("savePresetDialog");
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kDialogSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(true);

    nameLabel_ = new QLabel(this);
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName("presetNameEdit");
    nameEdit_->setMaxLength(kNameLength);
    nameEdit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z]{1}[A-Za-z0-9_ ]{0,30}")), nameEdit_));

    createdByLabel_ = new QLabel(this);
    createdByEdit_ = new QLineEdit(this);
    createdByEdit_->setObjectName("createdByEdit");
    createdByEdit_->setMaxLength(kNameLength);

    goodForLabel_ = new QLabel(this);
    goodForChoice_ = new QComboBox(this);
    goodForChoice_->setObjectName("goodForChoice");
    goodForChoice_->setEditable(false);
    for (const char* key : categoryKeys())
        goodForChoice_->addItem(tr(key), QString::fromLatin1(key));

    auto* alsoGoodFor = new QGroupBox(tr("Also Good For"), this);
    alsoGoodFor->setObjectName("alsoGoodForBox");
    auto* grid = new QGridLayout(alsoGoodFor);
    QFont small = font();
    small.setPointSize(8);
    const char* const gridKeys[] = {categoryKeys()[2], categoryKeys()[0], categoryKeys()[1],
                                    categoryKeys()[3], categoryKeys()[4], categoryKeys()[5]};
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(tr(gridKeys[i]), alsoGoodFor);
        box->setObjectName(QString::fromLatin1(gridKeys[i]));
        box->setFont(small);
        grid->addWidget(box, i / 2, i % 2);
        alsoGoodForBoxes_.emplace_back(box, gridKeys[i]);
    }

    descriptionLabel_ = new QLabel(this);
    descriptionEdit_ = new QTextEdit(this);
    descriptionEdit_->setObjectName("descriptionEdit");
    descriptionEdit_->setFixedHeight(50);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &OvSavePresetDialog::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &OvSavePresetDialog::cancelClicked);

    // The form: labels in the first column, fields in the second; the Also Good For box takes
    // the whole width, which its two columns of check boxes need. The fields' column grows up to
    // the fields' width; what room is left goes to the labels' column, so the fields stay
    // together at the right.
    auto* form = new QGridLayout;
    addFieldRow(form, 0, nameLabel_, nameEdit_);
    addFieldRow(form, 1, createdByLabel_, createdByEdit_);
    addFieldRow(form, 2, goodForLabel_, goodForChoice_);
    form->addWidget(alsoGoodFor, 3, 0, 1, 2);
    addFieldRow(form, 4, descriptionLabel_, descriptionEdit_, Qt::AlignTop);
    form->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addStretch();
    column->addWidget(buttons);

    retranslate();

    const QString name = QSettings().value("NAME").toString();
    if (!name.isEmpty())
        createdByEdit_->setText(name);
}

QCheckBox* OvSavePresetDialog::alsoGoodForBox(const QString& key) const
{
    for (const auto& [box, boxKey] : alsoGoodForBoxes_)
        if (key == QLatin1String(boxKey))
            return box;
    return nullptr;
}

void OvSavePresetDialog::cancelClicked() { reject(); }

void OvSavePresetDialog::okClicked()
{
    presetName_ = nameEdit_->text();
    createdBy_ = createdByEdit_->text();
    description_ = descriptionEdit_->toPlainText();
    goodFor_ = goodForChoice_->currentData().toString();
    QStringList also;
    for (const auto& [box, key] : alsoGoodForBoxes_)
        if (box->isChecked() && goodFor_ != QLatin1String(key))
            also << QString::fromLatin1(key);
    alsoGoodFor_ = also.join(", ");
    accept();
}

void OvSavePresetDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void OvSavePresetDialog::retranslate()
{
    setWindowTitle(tr("Save Preset"));
    nameLabel_->setText(tr("Preset Name:"));
    createdByLabel_->setText(tr("Created By:"));
    goodForLabel_->setText(tr("Good For:"));
    descriptionLabel_->setText(tr("Description:"));
}
