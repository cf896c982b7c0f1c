// One preset: the 20 filter parameters with the descriptive texts and numbers that a preset file
// carries, and the file it belongs to. A plain record: the preset file reader fills it, the
// writer writes it, and the preset list's item (PresetItem) holds one.
#pragma once

#include <QString>

#include <cstdint>

#include "ovbridge/PiParam.h"

struct PresetData {
    piParam params{};
    QString name;  // also the list entry's text
    QString author;
    QString authorId;
    QString webUrl;
    QString description;
    std::int32_t seqNum = 0;
    bool modifiable = false;  // true: a user preset (may be deleted and overwritten); false: predefined
    QString thumbUrl;         // read, never written back
    QString creationDate;     // "yyyy-MM-dd" for presets saved by the editor
    QString goodFor;
    QString alsoGoodFor;  // further categories joined by ", "
    std::int32_t myRating = 0;
    std::int32_t sharedRating = 0;
    QString category;  // "MyOrvel" for presets saved by the editor
    QString filePath;  // the file read from or saved to; deleting the preset removes it
};
