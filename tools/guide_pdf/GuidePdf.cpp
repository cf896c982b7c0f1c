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

#include "GuidePdfWriter.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace {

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

    try {
        const ov::guide::GuidePdf pdf =
            ov::guide::writeGuidePdf(options.output, readText(options.input),
                                     ov::guide::GuideFonts{families, monoFamily}, options.imageFolder, options.title);
        std::printf("%s: %d pages, %lld pictures\n", qPrintable(options.output), pdf.pages,
                    static_cast<long long>(pdf.pictures.size()));
    } catch (const ov::guide::GuideError& e) {
        QFile::remove(options.output);
        fail(QString::fromStdString(e.what()));
    }
    return 0;
}
