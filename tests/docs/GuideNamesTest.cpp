// The Japanese guide names the program's controls as the program shows them in Japanese: no
// button, check box, menu entry or label that the translation renders in Japanese may stand in the
// guide under its English name. The names the guide marks (bold or italic) are compared with every
// text of the editor's translation file, whatever its context.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include "GuideMarkdown.h"

namespace {

// The English texts of the translation file that the program shows otherwise in Japanese, each
// with its Japanese text.
QHash<QString, QString> translatedNames()
{
    QHash<QString, QString> names;
    QFile file(QDir(qEnvironmentVariable("OV_SOURCE_DIR")).filePath("editor/translations/ovbrevinor_ja.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString english = asNamed(source);
            const QString japanese = asNamed(xml.readElementText());
            if (!english.isEmpty() && !japanese.isEmpty() && english != japanese)
                names.insert(english, japanese);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return names;
}

TEST(GuideNames, TheJapaneseGuideNamesNoTranslatedControlInEnglish)
{
    const QHash<QString, QString> translated = translatedNames();
    ASSERT_GT(translated.size(), 50) << "the translation file was not read";
    // The check can see what it looks for.
    EXPECT_EQ(translated.value("Enable Tooltips").toStdString(), "ツールチップを表示する");
    EXPECT_TRUE(markedNames("**Hide** と *Enable Tooltips* と `**Show**`") == (QStringList{"Hide", "Enable Tooltips"}));

    const QStringList names = markedNames(guideText("ja"));
    ASSERT_GT(names.size(), 20) << "the Japanese guide marks too few names";
    for (const QString& name : names) {
        EXPECT_FALSE(translated.contains(name))
            << "the Japanese guide names \"" << name.toStdString() << "\" in English; the program shows \""
            << translated.value(name).toStdString() << "\"";
    }
}

// Both guides name Delete's question for a file of several presets and the folder that keeps the
// user's preset files.
TEST(GuideNames, BothGuidesTellWhatDeleteAsksAndWhereTheUsersPresetsAreKept)
{
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        const QString text = guideText(language);
        EXPECT_TRUE(text.contains("share/orvelbrevinor3/Presets")) << "the preset folder is not named";
        EXPECT_FALSE(text.contains("without asking first")) << "Delete asks for a file of several presets";
        EXPECT_FALSE(text.contains("確認なしで")) << "Delete asks for a file of several presets";
    }
}

}  // namespace
