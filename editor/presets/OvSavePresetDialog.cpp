#include "presets/OvSavePresetDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kFieldWidth = 310;
constexpr int kNameLength = 30;

// A row with the label and the field at its right.
QHBoxLayout* fieldRow(QLabel* label, QWidget* field)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(label);
    row->addWidget(field);
    label->setBuddy(field);
    return row;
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
    resize(410, 320);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(true);

    nameLabel_ = new QLabel(this);
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName("presetNameEdit");
    nameEdit_->setFixedWidth(kFieldWidth);
    nameEdit_->setMaxLength(kNameLength);
    nameEdit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z]{1}[A-Za-z0-9_ ]{0,30}")), nameEdit_));

    createdByLabel_ = new QLabel(this);
    createdByEdit_ = new QLineEdit(this);
    createdByEdit_->setObjectName("createdByEdit");
    createdByEdit_->setFixedWidth(kFieldWidth);
    createdByEdit_->setMaxLength(kNameLength);

    goodForLabel_ = new QLabel(this);
    goodForChoice_ = new QComboBox(this);
    goodForChoice_->setObjectName("goodForChoice");
    goodForChoice_->setEditable(false);
    goodForChoice_->setFixedWidth(kFieldWidth);
    for (const char* key : categoryKeys())
        goodForChoice_->addItem(tr(key), QString::fromLatin1(key));

    auto* alsoGoodFor = new QGroupBox(tr("Also Good For"), this);
    alsoGoodFor->setObjectName("alsoGoodForBox");
    alsoGoodFor->setFixedWidth(kFieldWidth);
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
    descriptionEdit_->setFixedSize(kFieldWidth, 50);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &OvSavePresetDialog::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &OvSavePresetDialog::cancelClicked);

    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignRight);
    column->addLayout(fieldRow(nameLabel_, nameEdit_));
    column->addLayout(fieldRow(createdByLabel_, createdByEdit_));
    column->addLayout(fieldRow(goodForLabel_, goodForChoice_));
    auto* alsoRow = new QHBoxLayout;
    alsoRow->addStretch();
    alsoRow->addWidget(alsoGoodFor);
    column->addLayout(alsoRow);
    QHBoxLayout* descriptionRow = fieldRow(descriptionLabel_, descriptionEdit_);
    descriptionRow->setAlignment(Qt::AlignTop);
    descriptionRow->setAlignment(descriptionLabel_, Qt::AlignTop);
    column->addLayout(descriptionRow);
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
