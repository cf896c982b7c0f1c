// ov_guide_figure: lays out crops of photographs side by side, each with its caption below, for
// the user's guide. The photographs are the bundled sample and what the engine made of it; every
// panel shows the same rectangle of its photograph, so before and after line up.
//
// usage: ov_guide_figure --output FILE.png --font FILE [--font FILE ...] [--crop X,Y,W,H]
//                        [--columns N] [--scale S] --panel "CAPTION=FILE.png" [--panel ...]
//
// The first --font is the captions' family; further fonts serve the characters it lacks.

#include <QCommandLineParser>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

// kGap is the white margin in pixels around and between cells; kCaptionPixels is the caption font
// size in pixels.
constexpr int kGap = 14;
constexpr int kCaptionPixels = 17;

struct Panel {
    QString caption;
    QImage picture;
};

// Exits with status 1 and never returns, so every caller goes on only with valid input.
void fail(const QString& message)
{
    std::fprintf(stderr, "ov_guide_figure: %s\n", qPrintable(message));
    std::exit(1);
}

// Wants exactly four comma-separated whole numbers, each trimmed, so "10, 20, 300, 200" is
// accepted; a zero or negative width or height makes an invalid QRect, which loadPanel takes as no
// crop.
QRect parseRect(const QString& text)
{
    const QStringList parts = text.split(',');
    if (parts.size() != 4)
        fail("--crop wants X,Y,W,H: " + text);
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            fail("--crop wants whole numbers: " + text);
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

Panel loadPanel(const QString& desc, const QRect& crop, double scale)
{
    // The last '=' splits, so a caption may contain '=' but a file name may not: "a=b=c.png" gives
    // caption "a=b" and file "c.png"; split 0 (empty caption) and -1 (no '=') fail.
    const qsizetype split = desc.lastIndexOf('=');
    if (split <= 0)
        fail("--panel wants CAPTION=FILE: " + desc);
    const QString path = desc.mid(split + 1);
    QImage picture(path);
    if (picture.isNull())
        fail("cannot read " + path);
    // The default QRect() is invalid, so without --crop the whole photograph is used; a crop must
    // lie wholly inside each photograph.
    if (crop.isValid()) {
        if (!picture.rect().contains(crop))
            fail("the crop lies outside " + path);
        picture = picture.copy(crop);
    }
    if (scale != 1.0)
        picture = picture.scaled(picture.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // RGB32 matches the figure's format.
    return Panel{desc.left(split), picture.convertToFormat(QImage::Format_RGB32)};
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object must exist before fonts are registered and text is painted.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Lays out captioned crops of photographs.");
    parser.addHelpOption();
    const QCommandLineOption output("output", "PNG file to write.", "file");
    const QCommandLineOption font("font", "Font file for the captions; repeat for fallbacks.", "file");
    const QCommandLineOption crop("crop", "Rectangle of each photograph to show.", "x,y,w,h");
    const QCommandLineOption columns("columns", "Panels per row (default: all in one row).", "n");
    const QCommandLineOption scale("scale", "Scale of the crops (default 1).", "factor");
    const QCommandLineOption panel("panel", "One panel: its caption and photograph.", "caption=file");
    parser.addOptions({output, font, crop, columns, scale, panel});
    // process prints help or an error and exits for --help or an unknown option.
    parser.process(app);
    if (!parser.isSet(output) || !parser.isSet(font) || !parser.isSet(panel))
        fail("--output, --font and --panel are required");

    QStringList families;
    // Each font file adds its first family; removeDuplicates keeps the first occurrence, so the
    // first --font stays the primary family and later ones are fallbacks.
    for (const QString& file : parser.values(font)) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty())
            fail("cannot load the font " + file);
        families << QFontDatabase::applicationFontFamilies(id).first();
    }
    families.removeDuplicates();

    const QRect rect = parser.isSet(crop) ? parseRect(parser.value(crop)) : QRect();
    const double factor = parser.isSet(scale) ? parser.value(scale).toDouble() : 1.0;
    if (!(factor > 0.0 && factor <= 8.0))
        fail("--scale wants a factor above 0 and up to 8");
    QList<Panel> panels;
    for (const QString& desc : parser.values(panel))
        panels << loadPanel(desc, rect, factor);

    // Without --columns all panels share one row; a value that is not a number or below 1 gives 1.
    // Rows round up: 5 panels at 2 per row give 3 rows.
    const int perRow = parser.isSet(columns) ? std::max(1, parser.value(columns).toInt()) : int(panels.size());
    const int rows = int((panels.size() + perRow - 1) / perRow);
    // The cell takes the largest width and the largest height among the pictures, so every panel
    // fits; smaller pictures are centred horizontally and aligned to the top.
    QSize cell;
    for (const Panel& p : panels)
        cell = cell.expandedTo(p.picture.size());

    QFont captionFont;
    captionFont.setFamilies(families);
    captionFont.setPixelSize(kCaptionPixels);
    // Six pixels over the font's line height leave 3 above the text and 3 below.
    const int captionHeight = QFontMetrics(captionFont).height() + 6;
    const QSize cellWithCaption(cell.width(), cell.height() + captionHeight);
    // Cells plus gaps on both outer sides: 3 columns of 300-pixel cells give 3 x 300 + 4 x 14 =
    // 956 pixels.
    QImage figure(perRow * cellWithCaption.width() + (perRow + 1) * kGap,
                  rows * cellWithCaption.height() + (rows + 1) * kGap, QImage::Format_RGB32);
    figure.fill(Qt::white);

    QPainter painter(&figure);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(captionFont);
    for (int i = 0; i < panels.size(); ++i) {
        // Panel i sits in column i % perRow and row i / perRow.
        const QPoint corner(kGap + (i % perRow) * (cellWithCaption.width() + kGap),
                            kGap + (i / perRow) * (cellWithCaption.height() + kGap));
        const QImage& picture = panels[i].picture;
        const QPoint at = corner + QPoint((cell.width() - picture.width()) / 2, 0);
        painter.drawImage(at, picture);
        painter.setPen(QColor(120, 120, 120));
        // Shrinking by one pixel puts the grey frame on the picture's last row and column instead
        // of just outside them.
        painter.drawRect(QRect(at, picture.size()).adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(QRect(corner.x(), corner.y() + cell.height() + 3, cell.width(), captionHeight),
                         Qt::AlignHCenter | Qt::AlignTop, panels[i].caption);
    }
    // The painter is ended before saving so the image is no longer being painted on.
    painter.end();
    if (!figure.save(parser.value(output), "PNG"))
        fail("cannot write " + parser.value(output));
    std::printf("%s: %d panels, %d x %d pixels\n", qPrintable(parser.value(output)), int(panels.size()), figure.width(),
                figure.height());
    return 0;
}
