/*
 * Reads a guide's Markdown from OV_SOURCE_DIR/docs, strips its HTML comments, and cuts its tables
 * into rows of trimmed cells that tableWithHeader searches by the first header cell. asNamed turns
 * a control's text into the name a guide writes, and markedNames applies it to every bold or
 * italic span outside code.
 */
#include "GuideMarkdown.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

QString guideSourcePath(const QString& language)
{
    const QString name = language == "en" ? "UsersGuide.md" : "UsersGuide_" + language + ".md";
    return QDir(qEnvironmentVariable("OV_SOURCE_DIR")).filePath("docs/" + name);
}

QString guideText(const QString& language)
{
    QFile file(guideSourcePath(language));
    // An unopened file gives an empty text, so callers find no tables and no names.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The lazy match with dot-matches-all removes each comment alone, even across lines, keeping
    // text between two comments.
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(file.readAll()).remove(comment);
}

std::vector<GuideTable> markdownTables(const QString& text)
{
    static const QRegularExpression rule(QStringLiteral("^\\|(\\s*:?-+:?\\s*\\|)+$"));
    std::vector<GuideTable> tables;
    GuideTable current;
    auto finish = [&] {
        if (!current.empty())
            tables.push_back(current);
        current.clear();
    };
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        // Any line not starting with a pipe, blank ones included, closes the current table; an
        // empty one is not kept.
        if (!line.startsWith('|')) {
            finish();
            continue;
        }
        if (rule.match(line).hasMatch())
            continue;
        // "| a | b |" becomes " a | b " and then ["a", "b"]; without a closing pipe, mid(1, -1)
        // keeps the rest.
        QStringList cells = line.mid(1, line.endsWith('|') ? line.size() - 2 : -1).split('|');
        for (QString& cell : cells)
            cell = cell.trimmed();
        current.push_back(cells);
    }
    // Flushes a table that runs to the text's end.
    finish();
    return tables;
}

GuideTable tableWithHeader(const QString& text, const QString& firstHeaderCell)
{
    for (const GuideTable& table : markdownTables(text))
        if (!table.empty() && !table.front().isEmpty() && table.front().front() == firstHeaderCell)
            return table;
    return GuideTable();
}

QString asNamed(QString text)
{
    // Drops "(&B)" whole or an ampersand before a non-space: "ブレビナー(&B)" gives "ブレビナー".
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&(?=\\S)"));
    text.remove(mnemonic);
    text = text.trimmed();
    while (text.endsWith(u':') || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text.trimmed();
}

QStringList markedNames(QString text)
{
    static const QRegularExpression code(QStringLiteral("```.*?```|`[^`\\n]*`"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression marked(QStringLiteral("(?<!\\*)\\*\\*([^*\\n]+)\\*\\*(?!\\*)|"
                                                          "(?<![*\\w])\\*([^*\\s][^*\\n]*)\\*(?![*\\w])"));
    // Code goes first, so `**Show**` yields no name.
    text.remove(code);
    QStringList names;
    for (const QRegularExpressionMatch& match : marked.globalMatch(text))
        names << asNamed(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
    return names;
}

int pictureCount(const QString& text)
{
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\([^)]+\\)"));
    return int(text.count(picture));
}
