// The user's guide's tables against the program: the slider table (group, control, range and
// default of every slider, in the panel's order) and the edge types, in both languages, so that
// the guide and the parameter panel cannot drift apart.
#include <gtest/gtest.h>

#include <array>

#include "GuideMarkdown.h"

namespace {

struct SliderRow {
    const char* group;
    const char* label;
    double minimum;
    double maximum;
    double defaultValue;
};

// The parameter panel's sliders in the order they stand in the panel. This copy stands in for
// the panel's own table until the main window joins the build; the test then reads that table.
constexpr std::array<SliderRow, 16> kPanelSliders{{
    {"Brevinor", "Brevinor Size", 0, 1, 0},
    {"Brevinor", "Feature Boost", 0, 10, 0},
    {"Brevinor", "Details Strength", 0, 2, 0},
    {"Brevinor", "Details Boost", 0.2, 5, 1},
    {"Brevinor", "Details Size", 0, 1, 0.2},
    {"Brevinor", "Remove Small", 0, 0.5, 0},
    {"Brevinor", "Remove Weak", 0, 1, 0.1},
    {"Adjust", "Brightness", -1, 1, 0},
    {"Adjust", "Contrast", 0, 4, 1},
    {"Adjust", "Saturation", 0, 4, 1},
    {"Adjust", "Saturation Boost", 0.2, 5, 1},
    {"Edges", "Edge Strength", 0, 5, 0},
    {"Edges", "Brevinor Edge", 0, 1, 0.3},
    {"Edges", "Reduce Weak", 0, 100, 10},
    {"Edges", "Reduce Small", 0, 1, 0.2},
    {"Edges", "Fatten Edge", 0, 10, 0},
}};

// The entries of the panel's edge type box, in their order (the index is the edge type).
constexpr std::array<const char*, 8> kPanelEdgeTypes{{
    "Color Edge - Normal",
    "Color Edge - Fine",
    "Color Line - Normal",
    "Color Line - Fine",
    "Mono Edge - Normal",
    "Mono Edge - Fine",
    "Mono Line - Normal",
    "Mono Line - Fine",
}};

struct Language {
    const char* code;
    const char* sliderHeader;    // the first header cell of the slider table
    const char* edgeTypeHeader;  // the first header cell of the edge type table
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

class GuideTables : public testing::TestWithParam<Language> {
protected:
    QString text() const { return guideText(GetParam().code); }
};

// A number as the guide writes it; NaN for anything else, which never compares equal.
double number(const QString& cell)
{
    bool ok = false;
    const double value = cell.toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

TEST_P(GuideTables, SliderTableListsEveryPanelSliderWithItsRangeAndDefault)
{
    const GuideTable table = tableWithHeader(text(), GetParam().sliderHeader);
    ASSERT_FALSE(table.empty()) << "no slider table in " << guideSourcePath(GetParam().code).toStdString();
    ASSERT_EQ(table.size(), kPanelSliders.size() + 1) << "one row per slider below the header";
    for (size_t i = 0; i < kPanelSliders.size(); ++i) {
        const SliderRow& slider = kPanelSliders[i];
        const QStringList& row = table[i + 1];
        SCOPED_TRACE(slider.label);
        ASSERT_GE(row.size(), 6);
        EXPECT_EQ(row[0].toStdString(), slider.group);
        EXPECT_EQ(row[1].toStdString(), slider.label);
        EXPECT_EQ(number(row[2]), slider.minimum) << row[2].toStdString();
        EXPECT_EQ(number(row[3]), slider.maximum) << row[3].toStdString();
        EXPECT_EQ(number(row[4]), slider.defaultValue) << row[4].toStdString();
        EXPECT_FALSE(row[5].isEmpty()) << "every slider says what it does";
    }
}

TEST_P(GuideTables, EdgeTypeTableListsTheEntriesOfTheEdgeTypeBoxInOrder)
{
    const GuideTable table = tableWithHeader(text(), GetParam().edgeTypeHeader);
    ASSERT_EQ(table.size(), kPanelEdgeTypes.size() + 1);
    for (size_t i = 0; i < kPanelEdgeTypes.size(); ++i) {
        EXPECT_EQ(table[i + 1].value(0).toStdString(), kPanelEdgeTypes[i]) << "edge type " << i;
        EXPECT_FALSE(table[i + 1].value(1).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, GuideTables,
                         testing::Values(Language{"en", "Group", "Edge type"},
                                         Language{"ja", "グループ", "エッジの種類"}),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.code); });

}  // namespace
