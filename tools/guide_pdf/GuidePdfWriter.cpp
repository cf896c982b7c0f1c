#include "GuidePdfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace ov::guide {
namespace {

// The page: A4 with these margins (millimetres), and the footer's height inside the bottom
// margin's text area.
constexpr QMarginsF kMarginsMm(20.0, 18.0, 20.0, 14.0);
constexpr double kFooterMm = 10.0;
constexpr double kFooterPoints = 8.0;

QString firstHeading(const QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 1)
            return block.text();
    return QString();
}

}  // namespace

GuidePdf writeGuidePdf(const QString& output, const QString& markdown, const GuideFonts& fonts,
                       const QString& imageFolder, const QString& givenTitle)
{
    QPdfWriter writer(output);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm, QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setCreator("Orvel Brevinor 3");

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    // The text area's height in whole device pixels: the layout keeps positions in 1/64 steps,
    // and page ends in between would leave lines a fraction across them.
    const double footerDevice = kFooterMm / 25.4 * writer.resolution();
    const QSizeF page(writer.width(), std::floor(writer.height() - footerDevice));
    GuidePdf pdf;
    pdf.pictures = layOutGuide(doc, markdown, fonts, imageFolder, TextArea{page, 96.0 / writer.logicalDpiY()});

    const QString title = givenTitle.isEmpty() ? firstHeading(doc) : givenTitle;
    writer.setTitle(title);

    QPainter painter(&writer);
    if (!painter.isActive())
        throw GuideError(("cannot write " + output).toStdString());
    pdf.pages = doc.pageCount();
    const QFont footerFont = guideFont(fonts.families, kFooterPoints);
    for (int i = 0; i < pdf.pages; ++i) {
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
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, QString("%1 / %2").arg(i + 1).arg(pdf.pages));
    }
    if (!painter.end())
        throw GuideError(("cannot finish " + output).toStdString());
    return pdf;
}

}  // namespace ov::guide
