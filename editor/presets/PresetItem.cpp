#include "presets/PresetItem.h"

#include <QIcon>
#include <QListWidget>

PresetItem::PresetItem(QListWidget* list) : PresetItem(PresetData{}, list) {}

PresetItem::PresetItem(PresetData preset, QListWidget* list)
    : QListWidgetItem(QIcon(QStringLiteral(":/resources/document.png")), preset.name, nullptr, kItemType),
      PresetData(std::move(preset))
{
    // Added only once the whole item exists: the list announces new rows at once.
    if (list)
        list->addItem(this);
}

PresetReader::Sink PresetItem::appendingTo(QListWidget* list)
{
    return [list](PresetData&& preset) { new PresetItem(std::move(preset), list); };
}
