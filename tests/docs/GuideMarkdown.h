// The user's guide's Markdown source as the tests read it: its text without the writers' HTML
// comments, and its tables as rows of trimmed cells (the header row first, the rule row left out).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

using GuideTable = std::vector<QStringList>;

// The guide's source file for a language ("en" or "ja"), below the source tree.
QString guideSourcePath(const QString& language);

// The whole text of a guide without its HTML comments.
QString guideText(const QString& language);

// Every table of a Markdown text, in the order they stand.
std::vector<GuideTable> markdownTables(const QString& text);

// The table whose header row starts with the given cell; an empty table when there is none.
GuideTable tableWithHeader(const QString& text, const QString& firstHeaderCell);

// How many pictures the text shows ("![alt](file)").
int pictureCount(const QString& text);

// A control's name as a guide writes it: without the mnemonic ("&Brevinor", "ブレビナー(&B)") and
// without a label's colon.
QString asNamed(QString text);

// The names a text marks in bold or italic, outside code, each as asNamed gives it.
QStringList markedNames(QString text);
