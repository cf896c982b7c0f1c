// The Japanese translation: found from the locale's name, installed in ja_JP, English elsewhere,
// and every text of the file translated with its placeholders; the class library's own texts
// (standard buttons, "What's This?", the file dialog) in the same language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QWhatsThis>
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

// A text of the class library that the editor shows, in English and in Japanese.
struct LibraryText {
    const char* name;
    QString (*shown)();
    const char* english;
    const char* japanese;
};

QString standardButtonText(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return box.button(which)->text();
}

QString messageBoxButtonText(QMessageBox::StandardButton which)
{
    QMessageBox box;
    box.setStandardButtons(which);
    return box.button(which)->text();
}

QString whatsThisText()
{
    const std::unique_ptr<QAction> action(QWhatsThis::createAction());
    return action->text();
}

// The label of the file name in the class library's own file dialog (Import and Export of presets,
// the trace dump), as it shows where the desktop offers no dialog of its own.
QString fileDialogLabel(const char* name)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* label = dialog.findChild<QLabel*>(name);
    return label ? label->text() : QString("no label %1").arg(name);
}

const LibraryText kLibraryTexts[] = {
    {"Cancel", [] { return standardButtonText(QDialogButtonBox::Cancel); }, "Cancel", "キャンセル"},
    {"OK", [] { return standardButtonText(QDialogButtonBox::Ok); }, "OK", "OK"},
    {"Yes", [] { return messageBoxButtonText(QMessageBox::Yes); }, "&Yes", "はい(&Y)"},
    {"No", [] { return messageBoxButtonText(QMessageBox::No); }, "&No", "いいえ(&N)"},
    {"Open", [] { return standardButtonText(QDialogButtonBox::Open); }, "Open", "開く"},
    {"Save", [] { return standardButtonText(QDialogButtonBox::Save); }, "Save", "保存"},
    {"What's This?", whatsThisText, "What's This?", "ヒント"},
    {"File name", [] { return fileDialogLabel("fileNameLabel"); }, "File &name:", "ファイル名(&N):"},
    {"Files of type", [] { return fileDialogLabel("fileTypeLabel"); }, "Files of type:", "ファイルの種類:"},
};

TEST(Translation, TheLibrarysOwnTextsSpeakTheLocalesLanguage)
{
    const bool japanese = isJapaneseLocale();
    {
        ScopedTranslation installed;
        EXPECT_EQ(installed.libraryTranslator().isEmpty(), !japanese);
        for (const LibraryText& text : kLibraryTexts)
            EXPECT_EQ(text.shown(), QString::fromUtf8(japanese ? text.japanese : text.english)) << text.name;
    }
    // Without the translation the library speaks English.
    for (const LibraryText& text : kLibraryTexts)
        EXPECT_EQ(text.shown(), QString::fromUtf8(text.english)) << text.name;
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
        // Texts that stay English in every locale are kept out of tr(): a box the Japanese edition
        // never shows, and the error line that the knowledge-base search and the support read.
        for (const char* english : {"Downloading updates", "Error Code: %1"})
            EXPECT_NE(m.source, english);
    }
}

}  // namespace
