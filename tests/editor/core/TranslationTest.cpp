// The Japanese translation: found from the locale's name, installed in ja_JP, English elsewhere,
// and every text of the file translated with its placeholders.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

#include "core/FatalErrorBox.h"
#include "core/Translation.h"
#include "support/QtPrinters.h"
#include "support/ScopedTranslation.h"
#include "support/TestLocale.h"

namespace {

QString dumpButtonText()
{
    const std::unique_ptr<QMessageBox> box = buildFatalErrorBox(2002, "", "detail");
    QAbstractButton* dump = fatalChoiceButton(*box, FatalChoice::DumpTrace);
    return dump ? dump->text() : QString();
}

TEST(Translation, EmbeddedJapaneseFileIsFoundFromTheLocaleName)
{
    EXPECT_TRUE(QFile::exists(":/translations/ovbrevinor_ja.qm"));
    QTranslator translator;
    ASSERT_TRUE(translator.load("ovbrevinor_ja_JP", ":/translations"));
    EXPECT_EQ(translator.language(), "ja_JP");
    EXPECT_EQ(translator.translate("OvFatalError", "Dump Trace"), QString::fromUtf8("トレースをダンプ"));
}

TEST(Translation, InstalledInTheJapaneseLocaleTranslatesTheEditorsTexts)
{
    OV_ONLY_IN_JAPANESE_LOCALE();
    {
        ScopedTranslation installed;
        EXPECT_FALSE(installed.translator().isEmpty());
        EXPECT_EQ(dumpButtonText(), QString::fromUtf8("トレースをダンプ"));
        // A text kept out of the translation.
        EXPECT_EQ(fatalMainText(2002, ""), "Error Code: 2002");
    }
    EXPECT_EQ(dumpButtonText(), "Dump Trace");
}

TEST(Translation, OtherLocalesKeepTheEnglishTexts)
{
    OV_NOT_IN_JAPANESE_LOCALE();
    ScopedTranslation installed;
    EXPECT_TRUE(installed.translator().isEmpty());
    EXPECT_EQ(dumpButtonText(), "Dump Trace");
}

struct TsMessage {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete" or empty
};

std::vector<TsMessage> readTsFile(const QString& path, QString* language)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<TsMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"TS") {
            *language = xml.attributes().value("language").toString();
        } else if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            messages.push_back({context, {}, {}, {}});
        } else if (xml.name() == u"source") {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            messages.back().type = xml.attributes().value("type").toString();
            messages.back().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

TEST(TranslationSource, EveryTextIsTranslatedWithItsPlaceholders)
{
    QString language;
    const std::vector<TsMessage> messages =
        readTsFile(qEnvironmentVariable("OV_SOURCE_DIR") + "/editor/translations/ovbrevinor_ja.ts", &language);
    EXPECT_EQ(language, "ja_JP");
    EXPECT_FALSE(messages.empty());
    const QRegularExpression placeholder("%[1-9]");
    for (const TsMessage& m : messages) {
        SCOPED_TRACE((m.context + ": " + m.source).toStdString());
        EXPECT_EQ(m.type, "");
        EXPECT_FALSE(m.translation.trimmed().isEmpty());
        for (const auto& match : placeholder.globalMatch(m.source))
            EXPECT_TRUE(m.translation.contains(match.captured()));
        // Texts that stay English in every locale are kept out of tr().
        for (const char* english : {"processing...", "Downloading updates", "Error Code: %1"})
            EXPECT_NE(m.source, english);
    }
}

}  // namespace
