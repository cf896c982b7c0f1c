// ov_guide_pdf: renders a Markdown file (the user's guide) to an A4 PDF with Qt's text document
// and PDF writer. The fonts are loaded from the files named on the command line and embedded by
// the writer; every picture the text names must exist, or the tool fails instead of leaving a
// hole in the guide. Pictures are resolved relative to the image folder (by default the Markdown
// file's own folder), fitted to the text width, centred, and captioned with their alt text.
//
// usage: ov_guide_pdf --input FILE.md --output FILE.pdf [--images DIR] [--title TEXT]
//                     --font FILE [--font FILE ...] [--mono-font FILE]
//
// The first --font names the text's main family; further fonts serve the characters the first
// one lacks (the Japanese guide: a Latin font, then a Japanese one).

#include <QAbstractTextDocumentLayout>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The page: A4 with these margins (millimetres), the footer's height inside the bottom margin's
// text area, and the text's size in points.
constexpr QMarginsF kMarginsMm(20.0, 18.0, 20.0, 14.0);
constexpr double kFooterMm = 10.0;
constexpr double kBodyPoints = 10.0;
constexpr double kCodePoints = 9.0;
constexpr double kCaptionPoints = 9.0;
constexpr double kTablePoints = 9.0;
constexpr double kCellPaddingCss = 3.0;
constexpr double kBorderCss = 1.0;
constexpr double kSlackCss = 8.0;  // kerning and rounding: a word never breaks inside a short cell
// The largest share of the text height one picture may take.
constexpr double kMaxPictureHeightShare = 0.62;

struct Options {
    QString input;
    QString output;
    QString imageFolder;
    QString title;
    QStringList fontFiles;
    QString monoFontFile;
};

void fail(const QString& message)
{
    std::fprintf(stderr, "ov_guide_pdf: %s\n", qPrintable(message));
    std::exit(1);
}

Options parseOptions(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Renders a Markdown guide to an A4 PDF.");
    parser.addHelpOption();
    const QCommandLineOption input("input", "Markdown file.", "file");
    const QCommandLineOption output("output", "PDF file to write.", "file");
    const QCommandLineOption images("images", "Folder the pictures' names are relative to.", "dir");
    const QCommandLineOption title("title", "Document title (default: the first heading).", "text");
    const QCommandLineOption font("font", "Font file for the text; repeat for fallbacks.", "file");
    const QCommandLineOption mono("mono-font", "Font file for code.", "file");
    parser.addOptions({input, output, images, title, font, mono});
    parser.process(app);
    Options o{parser.value(input), parser.value(output), parser.value(images),
              parser.value(title), parser.values(font),  parser.value(mono)};
    if (o.input.isEmpty() || o.output.isEmpty() || o.fontFiles.isEmpty())
        fail("--input, --output and at least one --font are required");
    if (o.imageFolder.isEmpty())
        o.imageFolder = QFileInfo(o.input).absolutePath();
    return o;
}

// Loads a font file and returns its family name.
QString loadFontFamily(const QString& file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        fail("cannot load the font " + file);
    return families.first();
}

// The Markdown text without its HTML comments (notes for the writers, not for the reader).
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read " + path + ": " + file.errorString());
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->\\n?"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(file.readAll()).remove(comment);
}

QFont makeFont(const QStringList& families, double points)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// The document's text width and page height in the layout's units (1/96 inch scaled to the
// writer's resolution is what the layout works in; picture sizes are given in 1/96 inch).
struct TextArea {
    QSizeF device;  // in the writer's device pixels
    double deviceToCss = 1.0;
};

// Adds every picture the text names as a document resource, fitted to the text area, and
// centres the paragraphs that hold a picture alone. Returns the names of the pictures used.
QStringList placePictures(QTextDocument& doc, const QString& folder, const TextArea& area)
{
    QStringList used;
    const double maxWidth = area.device.width() * area.deviceToCss;
    const double maxHeight = area.device.height() * area.deviceToCss * kMaxPictureHeightShare;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        int pictures = 0;
        bool otherText = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                otherText = otherText || !fragment.text().trimmed().isEmpty();
                continue;
            }
            QTextImageFormat image = format.toImageFormat();
            const QString path = QDir(folder).filePath(image.name());
            QImage picture(path);
            if (picture.isNull())
                fail("cannot read the picture " + path);
            used << image.name();
            doc.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
            double scale = std::min({1.0, maxWidth / picture.width(), maxHeight / picture.height()});
            image.setWidth(picture.width() * scale);
            image.setHeight(picture.height() * scale);
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
            ++pictures;
        }
        if (pictures > 0 && !otherText) {
            QTextCursor cursor(block);
            QTextBlockFormat centred = block.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            centred.setTopMargin(6);
            cursor.setBlockFormat(centred);
        }
    }
    return used;
}

// Puts the alt text of each picture that stands alone in its paragraph below it, as a caption.
void addCaptions(QTextDocument& doc, const QStringList& families)
{
    QList<QPair<QTextBlock, QString>> captions;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && block.blockFormat().alignment() == Qt::AlignHCenter) {
                const QString alt = format.stringProperty(QTextFormat::ImageAltText);
                if (!alt.isEmpty())
                    captions.append({block, alt});
            }
        }
    }
    for (const auto& [block, text] : captions) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignHCenter);
        format.setBottomMargin(10);
        QTextCharFormat chars;
        chars.setFont(makeFont(families, kCaptionPoints));
        chars.setFontItalic(true);
        chars.setForeground(QColor(70, 70, 70));
        cursor.insertBlock(format, chars);
        cursor.insertText(text);
    }
}

// Code blocks in the monospaced font on a light background.
void styleCode(QTextDocument& doc, const QString& monoFamily)
{
    if (monoFamily.isEmpty())
        return;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().hasProperty(QTextFormat::BlockCodeFence))
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setBackground(QColor(238, 238, 238));
        format.setLeftMargin(8);
        const bool first = !block.previous().blockFormat().hasProperty(QTextFormat::BlockCodeFence);
        const bool last = !block.next().blockFormat().hasProperty(QTextFormat::BlockCodeFence);
        format.setTopMargin(first ? 4 : 0);
        format.setBottomMargin(last ? 8 : 0);
        cursor.setBlockFormat(format);
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat chars;
        chars.setFontFamilies(QStringList{monoFamily});
        chars.setFontPointSize(kCodePoints);
        cursor.mergeCharFormat(chars);
    }
}

// The share of the table's width each column gets: its widest cell on one line, the widest
// columns cut down to one common width until the table fits the text width.
QList<QTextLength> columnWidths(QTextTable* table, const QFont& baseFont, double textWidth)
{
    QList<double> natural;
    for (int column = 0; column < table->columns(); ++column) {
        double widest = 0;
        for (int row = 0; row < table->rows(); ++row) {
            const QTextTableCell cell = table->cellAt(row, column);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QFont font = cursor.charFormat().font().resolve(baseFont);
            if (row == 0)
                font.setBold(true);
            widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(cursor.selectedText()));
        }
        natural << widest + 2 * (kCellPaddingCss + kBorderCss) + kSlackCss;
    }
    auto fitted = [&](double cap) {
        double sum = 0;
        for (double w : natural)
            sum += std::min(w, cap);
        return sum;
    };
    double low = 0, high = textWidth;
    for (int i = 0; i < 40; ++i)
        ((fitted((low + high) / 2) > textWidth) ? high : low) = (low + high) / 2;
    const double cap = fitted(textWidth) > textWidth ? low : textWidth;
    const double total = fitted(cap);
    QList<QTextLength> widths;
    for (double w : natural)
        widths << QTextLength(QTextLength::PercentageLength, 100.0 * std::min(w, cap) / total);
    return widths;
}

// Tables in a smaller size, with thin rules, some padding, the full text width, columns as wide
// as their text needs, and a bold, shaded header row.
void styleTables(QTextDocument& doc, double textWidth)
{
    QList<QTextTable*> tables;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables << table;
    for (QTextTable* table : tables) {
        QTextCursor all = table->firstCursorPosition();
        all.setPosition(table->lastCursorPosition().position(), QTextCursor::KeepAnchor);
        QTextCharFormat small;
        small.setFontPointSize(kTablePoints);
        all.mergeCharFormat(small);
        QTextBlockFormat tight;
        tight.setTopMargin(0);
        tight.setBottomMargin(0);
        all.mergeBlockFormat(tight);

        QTextTableFormat format = table->format();
        format.setBorder(kBorderCss);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(150, 150, 150));
        format.setBorderCollapse(true);
        format.setCellPadding(kCellPaddingCss);
        format.setColumnWidthConstraints(columnWidths(table, doc.defaultFont(), textWidth));
        format.setCellSpacing(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setHeaderRowCount(1);
        format.setTopMargin(4);
        format.setBottomMargin(8);
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(0, column);
            QTextCharFormat shade = cell.format();
            shade.setBackground(QColor(225, 225, 225));
            cell.setFormat(shade);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.mergeCharFormat(bold);
        }
    }
}

// Headings: some space above them, and a first-level heading larger still.
void styleHeadings(QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin(level == 1 ? 0 : (level == 2 ? 16 : 10));
        format.setBottomMargin(level == 1 ? 14 : 5);
        cursor.setBlockFormat(format);
    }
}

// The pages a block's lines stand on: the first line's and the last line's.
struct BlockPages {
    int first = 0;
    int last = 0;
};

BlockPages pagesOf(const QTextDocument& doc, const QTextBlock& block)
{
    const double pageHeight = doc.pageSize().height();
    const double top = doc.documentLayout()->blockBoundingRect(block).top();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) {
        const int page = int(top / pageHeight);
        return {page, page};
    }
    const QTextLine first = layout->lineAt(0);
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    // A line that ends on a page's last row belongs to that page.
    return {int((top + first.y()) / pageHeight), int((top + last.y() + last.height() - 0.5) / pageHeight)};
}

// Page breaks fall only between paragraphs: a paragraph of the main text that would run over a
// page's end starts the next page, and a heading whose text follows on the next page goes with
// it, so no heading stands alone at the foot of a page. A page therefore never starts or ends in
// the middle of a paragraph, where the painter would also have to draw the paragraph's lines of
// the other page (clipped away on paper, but still in the text that search and copy see). Each
// moved block moves what follows it; the pass repeats until nothing moves. A table one of whose
// cells would run over a page's end starts the next page as a whole. A paragraph or table longer
// than a page stays where it is.
void breakPagesBetweenParagraphs(QTextDocument& doc)
{
    const double pageHeight = doc.pageSize().height();
    auto moveTable = [&](QTextTable* table) {
        QTextTableFormat format = table->format();
        const QTextBlock first = table->firstCursorPosition().block();
        const QTextBlock last = table->lastCursorPosition().block();
        const double height = doc.documentLayout()->blockBoundingRect(last).bottom() -
                              doc.documentLayout()->blockBoundingRect(first).top();
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore || height >= pageHeight)
            return false;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(format);
        return true;
    };
    auto startsNextPage = [&](const QTextBlock& block) {
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            const BlockPages pages = pagesOf(doc, block);
            return pages.last > pages.first && moveTable(table);
        }
        QTextBlockFormat format = block.blockFormat();
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            return false;
        const BlockPages pages = pagesOf(doc, block);
        bool move = false;
        if (format.headingLevel() >= 2 && block.next().isValid())
            move = pagesOf(doc, block.next()).first > pages.last;
        else
            move = pages.last > pages.first && doc.documentLayout()->blockBoundingRect(block).height() < pageHeight;
        if (!move)
            return false;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
        return true;
    };
    // Every pass measures a whole new layout, the one that is drawn in the end.
    auto layOutAgain = [&] { doc.markContentsDirty(0, doc.characterCount()); };
    layOutAgain();
    for (int pass = 0; pass < 200; ++pass) {
        bool moved = false;
        for (QTextBlock block = doc.begin(); block.isValid() && !moved; block = block.next())
            moved = startsNextPage(block);
        if (!moved)
            return;
        layOutAgain();
    }
}

QString firstHeading(const QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 1)
            return block.text();
    return QString();
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const Options options = parseOptions(app);

    QStringList families;
    for (const QString& file : options.fontFiles)
        families << loadFontFamily(file);
    families.removeDuplicates();
    const QString monoFamily = options.monoFontFile.isEmpty() ? QString() : loadFontFamily(options.monoFontFile);

    QPdfWriter writer(options.output);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm, QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setCreator("Orvel Brevinor 3");

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultFont(makeFont(families, kBodyPoints));
    doc.setDocumentMargin(0);
    doc.setMarkdown(readText(options.input), QTextDocument::MarkdownDialectGitHub);

    // The text area's height in whole device pixels: the layout keeps positions in 1/64 steps,
    // and page ends in between would leave lines a fraction across them.
    const double footerDevice = kFooterMm / 25.4 * writer.resolution();
    const QSizeF page(writer.width(), std::floor(writer.height() - footerDevice));
    const TextArea area{page, 96.0 / writer.logicalDpiY()};
    const QStringList pictures = placePictures(doc, options.imageFolder, area);
    addCaptions(doc, families);
    styleCode(doc, monoFamily);
    styleTables(doc, area.device.width() * area.deviceToCss);
    styleHeadings(doc);
    doc.setPageSize(page);
    breakPagesBetweenParagraphs(doc);
    doc.markContentsDirty(0, doc.characterCount());

    const QString title = options.title.isEmpty() ? firstHeading(doc) : options.title;
    writer.setTitle(title);

    QPainter painter(&writer);
    if (!painter.isActive())
        fail("cannot write " + options.output);
    const int pages = doc.pageCount();
    const QFont footerFont = makeFont(families, 8.0);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        const QRectF shown(0, i * page.height(), page.width(), page.height());
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        // Inside the page by a device pixel: a line that only touches the page's top or bottom
        // edge belongs to the neighbouring page and is not drawn here.
        context.clip = shown.adjusted(0, 1, 0, -1);
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(footerFont);
        painter.setPen(QColor(90, 90, 90));
        const QRectF footer(0, page.height(), page.width(), footerDevice);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, title);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, QString("%1 / %2").arg(i + 1).arg(pages));
    }
    if (!painter.end())
        fail("cannot finish " + options.output);
    std::printf("%s: %d pages, %lld pictures\n", qPrintable(options.output), pages,
                static_cast<long long>(pictures.size()));
    return 0;
}
