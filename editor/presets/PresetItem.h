// One entry of the preset list: a list-widget item of type 32 that shows the preset's name beside
// the document icon, and holds the preset (its fields are the item's own: params, name, ...,
// modifiable, filePath) and its thumbnail.
#pragma once

#include <QListWidgetItem>
#include <QPixmap>

#include "presets/PresetData.h"
#include "presets/PresetReader.h"

class QListWidget;

class PresetItem : public QListWidgetItem, public PresetData {
public:
    static constexpr int kItemType = 32;

    // An empty preset: empty texts, 0 in every number and in all 20 parameters, predefined.
    // Appended to list when one is given; otherwise it belongs to the list it is inserted into.
    explicit PresetItem(QListWidget* list = nullptr);
    // The preset as read or made; the entry's text is its name.
    explicit PresetItem(PresetData preset, QListWidget* list = nullptr);

    // A reader's sink that appends every preset read to list as a new item.
    static PresetReader::Sink appendingTo(QListWidget* list);

    // The preset's thumbnail; null until made.
    QPixmap thumbnail;
};
