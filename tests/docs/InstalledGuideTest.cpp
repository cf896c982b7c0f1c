// The user's guide as `cmake --install` puts it into the install folder's "Docs": the English
// guide under the name the editor opens, the Japanese one under the name it opens in the Japanese
// locale. Each is read back with poppler's tools: a whole PDF document of A4 pages, every page
// rendered and not blank, its fonts embedded (a Japanese one in the Japanese guide), its text
// given back in full, and its pictures inside.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

#include "GuideMarkdown.h"
#include "PdfText.h"

namespace {

struct Guide {
    const char* language;       // its source, docs/UsersGuide.md or docs/UsersGuide_<language>.md
    const char* installedName;  // below the install folder's "Docs"
    const char* phrase;         // a sentence of its text
    const char* oncePhrase;     // words that stand once in its text
};

void PrintTo(const Guide& guide, std::ostream* out) { *out << guide.installedName; }

const Guide kGuides[] = {
    {"en", "UsersGuide.pdf", "removes every feature smaller than a size you choose", "save-params FILE writes"},
    {"ja", "UsersGuide_jp.pdf", "写真を平らで均一な領域に変えるフィルターです", "--save-params ファイル を付けると"},
};

class InstalledGuide : public testing::TestWithParam<Guide> {
protected:
    // Installs the guide's component into a fresh prefix, as an installation does.
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        const Tool install =
            run(qEnvironmentVariable("OV_CMAKE_COMMAND"), {"--install", qEnvironmentVariable("OV_BUILD_TREE"),
                                                           "--prefix", prefix->path(), "--component", "docs"});
        installed = install.exitCode == 0;
        installLog = install.out + install.err;
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(installed) << installLog.toStdString(); }

    QString pdf() const
    {
        return QDir(prefix->filePath(qEnvironmentVariable("OV_DOCS_INSTALL_DIR"))).filePath(GetParam().installedName);
    }
    QString source() const { return guideText(GetParam().language); }

    // Whether a line of the PDF's text is the header row of one of the guide's tables.
    bool isTableHeader(const QString& line) const
    {
        const std::vector<GuideTable> tables = markdownTables(source());
        return std::any_of(tables.begin(), tables.end(),
                           [&](const GuideTable& table) { return line.simplified() == table.front().join(' '); });
    }

    int pageCount() const
    {
        const Tool info = run("pdfinfo", {pdf()});
        const QRegularExpressionMatch pages =
            QRegularExpression("^Pages:\\s+(\\d+)$", QRegularExpression::MultilineOption).match(info.out);
        return info.exitCode == 0 && pages.hasMatch() ? pages.captured(1).toInt() : -1;
    }

    static QTemporaryDir* prefix;
    static bool installed;
    static QString installLog;
};

QTemporaryDir* InstalledGuide::prefix = nullptr;
bool InstalledGuide::installed = false;
QString InstalledGuide::installLog;

TEST_P(InstalledGuide, IsAWholePdfDocumentOfA4Pages)
{
    QFile file(pdf());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf().toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-1.")) << bytes.left(16).toStdString();
    EXPECT_TRUE(bytes.right(64).contains("%%EOF")) << "the trailer ends the file";

    const Tool info = run("pdfinfo", {pdf()});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    EXPECT_GE(pageCount(), 4);
    EXPECT_TRUE(info.out.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
        << info.out.toStdString();
    EXPECT_TRUE(
        info.out.contains(QRegularExpression("^Title:\\s+Orvel Brevinor 3", QRegularExpression::MultilineOption)))
        << info.out.toStdString();
}

TEST_P(InstalledGuide, EveryPageRendersWithoutErrorAndShowsSomething)
{
    const int pages = pageCount();
    ASSERT_GT(pages, 0);
    QTemporaryDir out;
    const Tool render = run("pdftoppm", {"-r", "30", "-png", pdf(), out.filePath("page")});
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    EXPECT_TRUE(render.err.isEmpty()) << render.err.toStdString();
    const QFileInfoList images = QDir(out.path()).entryInfoList({"page*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(images.size(), pages);
    // Ink above the footer (the bottom eighth of the page, which every page has): a page of the
    // guide holds at least a line of text or a picture.
    for (const QFileInfo& image : images) {
        const QImage page(image.filePath());
        ASSERT_FALSE(page.isNull()) << image.fileName().toStdString();
        int inked = 0;
        for (int y = 0; y < page.height() * 7 / 8; ++y)
            for (int x = 0; x < page.width(); ++x)
                inked += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(inked, 10) << image.fileName().toStdString() << " is blank";
    }
}

TEST_P(InstalledGuide, EmbedsEveryFontItUses)
{
    const Tool fonts = run("pdffonts", {pdf()});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err.toStdString();
    const QStringList rows = fonts.out.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty()) << fonts.out.toStdString();
    bool japanese = false;
    for (const QString& row : rows) {
        // name, type..., encoding, emb, sub, uni, object, generation: "emb" is the fifth from the end.
        const QStringList columns = row.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6) << row.toStdString();
        EXPECT_EQ(columns[columns.size() - 5], "yes") << "not embedded: " << row.toStdString();
        japanese = japanese || columns[0].contains("IPA");
    }
    if (QString(GetParam().language) == "ja") {
        EXPECT_TRUE(japanese) << "no Japanese font in\n" << fonts.out.toStdString();
    }
}

// The text comes back: a sentence of the guide, and each character the source holds outside
// code (every kana and kanji of the Japanese guide), with no replacement characters.
TEST_P(InstalledGuide, GivesBackItsText)
{
    const Tool text = run("pdftotext", {"-enc", "UTF-8", pdf(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString flat = QString(text.out).remove(QRegularExpression("\\s+"));
    EXPECT_TRUE(flat.contains(QString::fromUtf8(GetParam().phrase).remove(' '))) << "missing: " << GetParam().phrase;
    EXPECT_FALSE(text.out.contains(QChar(0xFFFD)));

    std::set<char32_t> missing;
    for (char32_t c : source().toUcs4())
        if (c > 0x2E7F && !flat.contains(QString::fromUcs4(&c, 1)))
            missing.insert(c);
    std::u32string list(missing.begin(), missing.end());
    EXPECT_TRUE(missing.empty()) << "not in the PDF's text: " << QString::fromStdU32String(list).toStdString();
}

// The text that search and copy see holds every line once: no line at a page's end comes again at
// the next page's start (a table's header row, which a table that goes on repeats, aside), and
// words that stand once in the guide are found once.
TEST_P(InstalledGuide, TextRepeatsNoLineAtAPageBreak)
{
    const std::vector<QStringList> pages = pdfPageLines(pdf());
    ASSERT_GT(pages.size(), 1u);
    ASSERT_EQ(int(pages.size()), pageCount());
    for (size_t page = 1; page < pages.size(); ++page) {
        const QStringList& previous = pages[page - 1];
        for (const QString& line : pages[page].mid(0, 4)) {
            if (isTableHeader(line))
                continue;
            EXPECT_FALSE(previous.mid(previous.size() - 4).contains(line))
                << "page " << page << " ends and page " << page + 1 << " starts with: " << line.toStdString();
        }
    }

    const Tool whole = run("pdftotext", {"-enc", "UTF-8", pdf(), "-"});
    ASSERT_EQ(whole.exitCode, 0);
    const QString flat = QString(whole.out).remove(QRegularExpression("\\s+"));
    EXPECT_EQ(flat.count(QString::fromUtf8(GetParam().oncePhrase).remove(' ')), 1) << GetParam().oncePhrase;
}

// Every page holds text of the guide's body, not only the footer and a table's header row (which
// a table that goes on to a page repeats there).
TEST_P(InstalledGuide, EveryPageHoldsBodyText)
{
    const std::vector<QStringList> pages = pdfPageLines(pdf());
    ASSERT_EQ(int(pages.size()), pageCount());
    for (size_t page = 0; page < pages.size(); ++page) {
        QStringList body = pages[page];
        body.removeIf([&](const QString& line) { return isTableHeader(line); });
        EXPECT_FALSE(body.isEmpty()) << "page " << page + 1 << " holds only: " << pages[page].join(" | ").toStdString();
    }
}

TEST_P(InstalledGuide, HoldsItsPictures)
{
    const Tool list = run("pdfimages", {"-list", pdf()});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList rows = list.out.split('\n', Qt::SkipEmptyParts).mid(2);
    const int pictures = pictureCount(source());
    EXPECT_GE(pictures, 2);
    EXPECT_GE(rows.size(), pictures) << list.out.toStdString();
    for (const QString& row : rows) {
        const QStringList columns = row.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5) << row.toStdString();
        EXPECT_GE(columns[3].toInt(), 200) << "a picture this narrow is no picture of the guide: " << row.toStdString();
    }
}

// The fonts the guide is rendered with hold a glyph for every character of its source, so no
// character is drawn as an empty box.
TEST_P(InstalledGuide, FontsCoverEveryCharacterOfTheSource)
{
    QList<QRawFont> fonts;
    for (const QString& path : qEnvironmentVariable("OV_GUIDE_FONTS").split(':', Qt::SkipEmptyParts)) {
        const QRawFont font(path, 10);
        ASSERT_TRUE(font.isValid()) << path.toStdString();
        fonts << font;
    }
    ASSERT_FALSE(fonts.isEmpty());
    std::set<char32_t> uncovered;
    for (char32_t c : source().toUcs4()) {
        if (c < 0x20)
            continue;
        const bool covered = std::any_of(fonts.begin(), fonts.end(),
                                         [c](const QRawFont& font) { return font.supportsCharacter(uint(c)); });
        if (!covered)
            uncovered.insert(c);
    }
    std::u32string list(uncovered.begin(), uncovered.end());
    EXPECT_TRUE(uncovered.empty()) << "no glyph for: " << QString::fromStdU32String(list).toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, InstalledGuide, testing::ValuesIn(kGuides),
                         [](const testing::TestParamInfo<Guide>& info) { return std::string(info.param.language); });

// The renderer fails on a picture it cannot find, and writes no PDF, rather than leaving a hole
// in the guide.
TEST(GuidePdfTool, RefusesAMissingPicture)
{
    QTemporaryDir dir;
    QFile markdown(dir.filePath("guide.md"));
    ASSERT_TRUE(markdown.open(QIODevice::WriteOnly));
    markdown.write("# Guide\n\n![The window](images/missing.png)\n");
    markdown.close();
    const QString output = dir.filePath("guide.pdf");
    const QStringList fonts = qEnvironmentVariable("OV_GUIDE_FONTS").split(':', Qt::SkipEmptyParts);
    ASSERT_FALSE(fonts.isEmpty());
    const Tool tool = run(qEnvironmentVariable("OV_GUIDE_PDF_TOOL"),
                          {"--input", markdown.fileName(), "--output", output, "--font", fonts[0]});
    EXPECT_NE(tool.exitCode, 0);
    EXPECT_TRUE(tool.err.contains("missing.png")) << tool.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
}

}  // namespace
