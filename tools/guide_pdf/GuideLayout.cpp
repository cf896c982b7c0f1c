#include "GuideLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace ov::guide {
namespace {

// The text's sizes in points, and the tables' and pictures' measures in 1/96 inch.
constexpr double kBodyPoints = 10.0;
constexpr double kCodePoints = 9.0;
constexpr double kCaptionPoints = 9.0;
constexpr double kTablePoints = 9.0;
constexpr double kCellPaddingCss = 3.0;
constexpr double kBorderCss = 1.0;
constexpr double kSlackCss = 8.0;  // kerning and rounding: a word never breaks inside a short cell
constexpr double kTableTopMarginCss = 4.0;
constexpr double kSpaceAfterTableCss = 8.0;
// The largest share of the text height one picture may take.
constexpr double kMaxPictureHeightShare = 0.62;

// A block that goes to the next page with the block after it: a heading, a captioned picture.
constexpr int kKeepWithNext = QTextFormat::UserProperty + 1;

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
                throw GuideError(("cannot read the picture " + path).toStdString());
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
        QTextBlockFormat picture = block.blockFormat();
        picture.setProperty(kKeepWithNext, true);
        cursor.setBlockFormat(picture);
        cursor.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignHCenter);
        format.setBottomMargin(10);
        QTextCharFormat chars;
        chars.setFont(guideFont(families, kCaptionPoints));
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

// The first block after a table that the layout gives a place: the empty block that ends a
// table's frame in the text takes none.
QTextBlock blockAfter(const QTextTable* table)
{
    const QTextBlock end = table->document()->findBlock(table->lastPosition() + 1);
    return end.length() == 1 && end.next().isValid() ? end.next() : end;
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
// as their text needs, and a bold, shaded header row, which the layout repeats at the top of each
// further page the table's frame reaches.
//
// A table has no bottom margin; the space after it is the top margin of the block that follows.
// The layout keeps a table's rows clear of a page's end by the table's top margin (and its rules
// and padding), but lets its frame run on by the bottom margin: a bottom margin wider than the top
// one would carry the frame of a table whose last row ends at the foot of a page onto the next
// page, which would then show the repeated header and no row under it.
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
        format.setTopMargin(kTableTopMarginCss);
        format.setBottomMargin(0);
        table->setFormat(format);
        QTextCursor after(blockAfter(table));
        QTextBlockFormat spaced = after.blockFormat();
        spaced.setTopMargin(spaced.topMargin() + kSpaceAfterTableCss);
        after.setBlockFormat(spaced);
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

// Headings: some space above them, and a first-level heading larger still; a heading below the
// first level goes to the next page with the text under it.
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
        if (level >= 2)
            format.setProperty(kKeepWithNext, true);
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
// page's end starts the next page, and a block kept with the next one (a heading, a captioned
// picture) goes with it when that one starts the next page, so no heading stands alone at the foot
// of a page and no caption alone at the top of one. A page therefore never starts or ends in
// the middle of a paragraph, where the painter would also have to draw the paragraph's lines of
// the other page (clipped away on paper, but still in the text that search and copy see). Each
// moved block moves what follows it; the pass repeats until nothing moves. A table one of whose
// cells would run over a page's end starts the next page as a whole. A paragraph or table longer
// than a page stays where it is, and so does one that a page cannot hold together with the heading
// kept with it: the heading then keeps the first lines or rows on its page, rather than moving with
// them and being left alone again when they move on.
void breakPagesBetweenParagraphs(QTextDocument& doc)
{
    const double pageHeight = doc.pageSize().height();
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    // Whether a page holds the blocks from first to last together with the blocks kept with first
    // (the headings right above it).
    auto fitsOnAPage = [&](const QTextBlock& first, const QTextBlock& last) {
        double top = layout->blockBoundingRect(first).top();
        for (QTextBlock before = first.previous();
             before.isValid() && before.blockFormat().boolProperty(kKeepWithNext) &&
             !QTextCursor(before).currentTable();
             before = before.previous())
            top = layout->blockBoundingRect(before).top();
        return layout->blockBoundingRect(last).bottom() - top < pageHeight;
    };
    auto moveTable = [&](QTextTable* table) {
        QTextTableFormat format = table->format();
        const QTextBlock first = table->firstCursorPosition().block();
        const QTextBlock last = table->lastCursorPosition().block();
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore || !fitsOnAPage(first, last))
            return false;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(format);
        return true;
    };
    // A block kept with the next one takes over the break before that one, which would otherwise
    // carry it a page further still and leave the first block alone on its page.
    auto dropBreakBefore = [&](const QTextBlock& block) {
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            QTextTableFormat format = table->format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            table->setFormat(format);
            return;
        }
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(block).setBlockFormat(format);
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
        if (format.boolProperty(kKeepWithNext) && block.next().isValid()) {
            move = pagesOf(doc, block.next()).first > pages.last;
            if (move)
                dropBreakBefore(block.next());
        } else {
            move = pages.last > pages.first && fitsOnAPage(block, block);
        }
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

}  // namespace

QFont guideFont(const QStringList& families, double points)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QStringList layOutGuide(QTextDocument& doc, const QString& markdown, const GuideFonts& fonts,
                        const QString& imageFolder, const TextArea& area)
{
    doc.setDefaultFont(guideFont(fonts.families, kBodyPoints));
    doc.setDocumentMargin(0);
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    const QStringList pictures = placePictures(doc, imageFolder, area);
    addCaptions(doc, fonts.families);
    styleCode(doc, fonts.monoFamily);
    styleHeadings(doc);
    styleTables(doc, area.device.width() * area.deviceToCss);
    doc.setPageSize(area.device);
    breakPagesBetweenParagraphs(doc);
    doc.markContentsDirty(0, doc.characterCount());
    return pictures;
}

}  // namespace ov::guide
