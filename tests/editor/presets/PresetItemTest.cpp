// The preset list's item: a list-widget item of type 32 holding one preset.
#include <gtest/gtest.h>

#include <QListWidget>

#include "presets/PresetItem.h"

namespace {

// A default-constructed item has the list type 32, no text, zeroed parameters and sequence number,
// and a null thumbnail. It is also not modifiable, so a fresh item counts as predefined until a
// reader fills it.
TEST(PresetItem, ANewItemIsAnEmptyPredefinedPreset)
{
    const PresetItem item;
    EXPECT_EQ(item.type(), 32);
    EXPECT_EQ(item.text(), "");
    EXPECT_FALSE(item.modifiable);
    EXPECT_TRUE(item.thumbnail.isNull());
    EXPECT_EQ(item.params.OMD, 0);
    EXPECT_EQ(item.params.DTBT, 0.0);
    EXPECT_EQ(item.seqNum, 0);
}

TEST(PresetItem, TheReaderAppendsOneItemPerPreset)
{
    // The fixture is found through the OV_SOURCE_DIR environment variable, so the test needs it
    // set to the source tree. The file holds three presets.
    const QString path = qEnvironmentVariable("OV_SOURCE_DIR") + "/tests/editor/presets/fixtures/f3_multi3.ovp";
    QListWidget list;
    // The list announces each row with the item complete.
    QStringList announced;
    // The slot reads the item at the first inserted row while the insertion is still being
    // announced. The expected name and OMD pairs therefore prove that the reader fills each item
    // before adding it to the list, not afterwards.
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int) {
        const auto* item = static_cast<const PresetItem*>(list.item(first));
        announced.append(item->name + "/" + QString::number(item->params.OMD));
    });
    PresetReader reader(PresetItem::appendingTo(&list));
    ASSERT_EQ(reader.loadFile(path), 3);
    EXPECT_EQ(announced, QStringList({"One/1", "Two/2", "Three/0"}));
    ASSERT_EQ(list.count(), 3);
    const QStringList names{"One", "Two", "Three"};
    for (int row = 0; row < list.count(); ++row) {
        SCOPED_TRACE(row);
        // The type is asserted before the unchecked static_cast below, so a foreign item fails the
        // test instead of being misread.
        ASSERT_EQ(list.item(row)->type(), PresetItem::kItemType);
        const auto* item = static_cast<const PresetItem*>(list.item(row));
        EXPECT_EQ(item->text(), names[row]);
        EXPECT_EQ(item->name, names[row]);
        // Rows 0 and 1 expect OMD 1 and 2 (row + 1), and row 2 ("Three") expects 0.
        EXPECT_EQ(item->params.OMD, row == 2 ? 0 : row + 1);
        // Only the second preset is predefined, and each item keeps the path of the file it came
        // from.
        EXPECT_EQ(item->modifiable, row != 1);
        EXPECT_EQ(item->filePath, path);
    }
}

}  // namespace
