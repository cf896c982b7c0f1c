#include "presets/OvPresets.h"

#include <QListWidget>
#include <QVBoxLayout>

OvPresets::OvPresets(QImage* viewImage, QWidget* parent) : QWidget(parent), viewImage_(viewImage)
{
    presetList_ = new QListWidget(this);
    presetList_->setObjectName("presetList");
    presetList_->setFixedWidth(240);
    presetList_->setMinimumSize(200, 200);
    presetList_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(presetList_);
}

int OvPresets::loadPresets(const QString& folder, const QString& rootName)
{
    presetFolder = folder;
    return 0;
}

void OvPresets::generateThumbnails(bool withProgress) {}
