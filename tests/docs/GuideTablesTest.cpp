// The user's guide's tables against the program: the slider table (group, control, range and
// default of every slider, in the panel's order) and the edge types, in both languages, read from
// the panel's own tables (and, for the Japanese guide, named as the translation names them), so
// that the guide and the parameter panel cannot drift apart.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>
#include <limits>

#include "GuideMarkdown.h"
#include "window/ParamSliders.h"

namespace {

// The headers of the panel's three groups, in the order of ParamGroup.
constexpr std::array<const char*, 3> kGroupHeaders{{"&Brevinor", "&Adjust", "&Edges"}};

// The main window's texts in a language: the English source itself, or its translation in the
// editor's translation file. A header's mnemonic ("&Brevinor", "ブレビナー(&B)") is left out, as
// the guide names the group.
class WindowTexts {
public:
    explicit WindowTexts(const QString& language)
    {
        if (language == "en")
            return;
        QFile file(
            QDir(qEnvironmentVariable("OV_SOURCE_DIR")).filePath("editor/translations/ovbrevinor_" + language + ".ts"));
        loaded_ = file.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&file);
        QString context, source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation") && context == "MyMainWindow") {
                const QString translation = xml.readElementText();
                if (!translation.isEmpty())
                    translations_.insert(source, translation);
            }
        }
    }
    bool usable(const QString& language) const { return language == "en" || loaded_; }
    QString text(const char* source) const
    {
        static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
        return translations_.value(source, source).remove(mnemonic);
    }

private:
    bool loaded_ = false;
    QHash<QString, QString> translations_;
};

struct Language {
    const char* code;
    const char* sliderHeader;    // the first header cell of the slider table
    const char* edgeTypeHeader;  // the first header cell of the edge type table
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

class GuideTables : public testing::TestWithParam<Language> {
protected:
    QString text() const { return guideText(GetParam().code); }
    WindowTexts names{GetParam().code};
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
    ASSERT_TRUE(names.usable(GetParam().code)) << "no translation file";
    ASSERT_EQ(table.size(), kParamSliders.size() + 1) << "one row per slider below the header";
    for (size_t i = 0; i < kParamSliders.size(); ++i) {
        const ParamSliderRow& slider = kParamSliders[i];
        const QStringList& row = table[i + 1];
        SCOPED_TRACE(slider.label);
        ASSERT_GE(row.size(), 6);
        EXPECT_EQ(row[0].toStdString(), names.text(kGroupHeaders[size_t(slider.group)]).toStdString());
        EXPECT_EQ(row[1].toStdString(), names.text(slider.label).toStdString());
        EXPECT_EQ(number(row[2]), slider.minimum) << row[2].toStdString();
        EXPECT_EQ(number(row[3]), slider.maximum) << row[3].toStdString();
        EXPECT_EQ(number(row[4]), slider.defaultValue()) << row[4].toStdString();
        EXPECT_FALSE(row[5].isEmpty()) << "every slider says what it does";
    }
}

TEST_P(GuideTables, EdgeTypeTableListsTheEntriesOfTheEdgeTypeBoxInOrder)
{
    const GuideTable table = tableWithHeader(text(), GetParam().edgeTypeHeader);
    ASSERT_EQ(table.size(), kEdgeTypes.size() + 1);
    for (size_t i = 0; i < kEdgeTypes.size(); ++i) {
        EXPECT_EQ(table[i + 1].value(0).toStdString(), names.text(kEdgeTypes[i]).toStdString()) << "edge type " << i;
        EXPECT_FALSE(table[i + 1].value(1).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, GuideTables,
                         testing::Values(Language{"en", "Group", "Edge type"},
                                         Language{"ja", "グループ", "エッジの種類"}),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.code); });

}  // namespace
