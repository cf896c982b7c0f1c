// The programs the guide's tests run (poppler's tools, cmake), and a PDF's text read back with
// poppler's pdftotext, page by page.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct Tool {
    int exitCode = -1;  // -1: the program did not start, did not end in time or crashed
    QString out;
    QString err;
};

Tool run(const QString& program, const QStringList& arguments);

// The lines of each page as pdftotext lays them out, each simplified (runs of blanks made one),
// without the empty lines and the footer (the title and "page / pages"). Empty when pdftotext
// fails.
std::vector<QStringList> pdfPageLines(const QString& pdf);
