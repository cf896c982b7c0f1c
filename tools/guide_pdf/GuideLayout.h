// The user's guide laid out on pages: a Markdown text in a Qt text document, its pictures fitted
// to the page and captioned, code, tables and headings styled, and page breaks put only between
// paragraphs. GuidePdfWriter.h draws the pages into a PDF, for ov_guide_pdf and for the tests.
#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QTextDocument;

namespace ov::guide {

// The text area of a page in the paint device's pixels, which the layout works in, and the factor
// that turns them into the 1/96 inch that picture and table sizes are given in.
struct TextArea {
    QSizeF device;
    double deviceToCss = 1.0;
};

struct GuideFonts {
    QStringList families;  // the text's main family first, then those for the characters it lacks
    QString monoFamily;    // code's family; empty: code in the text's
};

// Why a guide cannot be made: a picture the text names cannot be read, the PDF cannot be written.
class GuideError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QFont guideFont(const QStringList& families, double points);

// Lays the Markdown text out in doc, whose layout already works on the device it will be drawn
// on, on pages of the text area; the pictures' names are relative to imageFolder. Returns the
// names of the pictures used; throws GuideError.
QStringList layOutGuide(QTextDocument& doc, const QString& markdown, const GuideFonts& fonts,
                        const QString& imageFolder, const TextArea& area);

}  // namespace ov::guide
