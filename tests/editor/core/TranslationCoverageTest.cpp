// The Japanese translation file against the editor's sources: lupdate, the tool that refreshes the
// file (tools/update-translations.sh), runs over the sources into a copy of it, and every text it
// finds must already be in the file, with a translation. A text added to the sources without its
// translation fails here, whoever added it.
//
// lupdate sees tr(), QCoreApplication::translate() and the QT_TRANSLATE_NOOP marks; a text handed
// as a bare literal to one of the editor's own translating helpers (a function that passes its
// argument to QCoreApplication::translate) is invisible to it, so such calls fail here too.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <vector>

namespace {

struct TsEntry {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished" for a text the file did not hold, empty when translated
};

std::vector<TsEntry> readTs(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<TsEntry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            entries.push_back({context, {}, {}, {}});
        } else if (xml.name() == u"source" && !entries.empty()) {
            entries.back().source = xml.readElementText();
        } else if (xml.name() == u"translation" && !entries.empty()) {
            entries.back().type = xml.attributes().value("type").toString();
            entries.back().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

QString sourceDir() { return qEnvironmentVariable("OV_SOURCE_DIR"); }
QString translationFile() { return sourceDir() + "/editor/translations/ovbrevinor_ja.ts"; }

// The C++ files of the editor's sources, with their text.
QList<std::pair<QString, QString>> editorSources()
{
    QList<std::pair<QString, QString>> files;
    QDirIterator it(sourceDir() + "/editor", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.append({QDir(sourceDir()).relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll())});
    }
    return files;
}

TEST(TranslationCoverage, EveryTextOfTheSourcesIsInTheTranslationFileAndTranslated)
{
    const QString lupdate = qEnvironmentVariable("OV_LUPDATE");
    ASSERT_FALSE(lupdate.isEmpty()) << "OV_LUPDATE names no lupdate";
    ASSERT_TRUE(QFile::exists(lupdate)) << lupdate.toStdString() << " is missing; run scripts/install-deps.sh";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString copy = work.filePath("ovbrevinor_ja.ts");
    ASSERT_TRUE(QFile::copy(translationFile(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    // The same options as tools/update-translations.sh, into the copy.
    QProcess run;
    run.start(lupdate, {"-no-obsolete", "-locations", "none", "-no-ui-lines", "-target-language", "ja_JP",
                        sourceDir() + "/editor", "-ts", copy});
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    const std::vector<TsEntry> found = readTs(copy);
    ASSERT_GT(found.size(), 100u) << "lupdate found too few texts: " << run.readAllStandardOutput().toStdString();
    QSet<QString> held;
    for (const TsEntry& entry : readTs(translationFile()))
        held.insert(entry.context + '\n' + entry.source);
    for (const TsEntry& entry : found) {
        SCOPED_TRACE((entry.context + ": " + entry.source).toStdString());
        EXPECT_TRUE(held.contains(entry.context + '\n' + entry.source))
            << "not in editor/translations/ovbrevinor_ja.ts; run tools/update-translations.sh and translate it";
        EXPECT_EQ(entry.type.toStdString(), "");
        EXPECT_FALSE(entry.translation.trimmed().isEmpty());
    }
}

TEST(TranslationCoverage, NoTranslatingHelperIsHandedAnUnmarkedText)
{
    // "QString name(const char* text) { return QCoreApplication::translate("Context", text); }"
    static const QRegularExpression helper(
        QStringLiteral("(\\w+)\\s*\\(\\s*const\\s+char\\s*\\*\\s*(\\w+)\\s*\\)\\s*\\{\\s*return\\s+"
                       "QCoreApplication::translate\\(\\s*\"[^\"]*\"\\s*,\\s*\\2\\s*\\)"));
    // The scan finds what it is meant to: a helper written as the editor writes them.
    ASSERT_TRUE(
        helper.match("QString boxTitle(const char* text) { return QCoreApplication::translate(\"OvMain\", text); }")
            .hasMatch());
    const auto sources = editorSources();
    ASSERT_FALSE(sources.isEmpty());
    QSet<QString> helpers;
    for (const auto& [path, text] : sources)
        for (const QRegularExpressionMatch& match : helper.globalMatch(text))
            helpers.insert(match.captured(1));

    for (const QString& name : helpers) {
        const QRegularExpression bareCall("\\b" + name + "\\s*\\(\\s*\"");
        for (const auto& [path, text] : sources) {
            for (const QRegularExpressionMatch& match : bareCall.globalMatch(text)) {
                const int line = int(text.left(match.capturedStart()).count('\n')) + 1;
                ADD_FAILURE() << path.toStdString() << ":" << line << ": " << name.toStdString()
                              << "(\"...\") hides its text from lupdate; mark it with QT_TRANSLATE_NOOP";
            }
        }
    }
}

}  // namespace
