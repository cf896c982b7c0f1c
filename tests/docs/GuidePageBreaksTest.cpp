// The guide renderer's page breaks, on texts made to put a table, a heading and a captioned
// picture at the foot of a page: a spacer picture above them grows one 1/96 inch at a time
// through the heights at which they reach the page's end, and each PDF is read back with poppler's
// tools. No page may hold a table's repeated header without a row of the table, a heading without
// the text under it, or a caption without its picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include "GuidePdfWriter.h"
#include "PdfText.h"

namespace {

// How far below the smallest spacer that moves the watched block off the first page the sweep
// begins, in 1/96 inch: more than a table row, a heading with its first lines, a caption.
constexpr int kSweepBelow = 40;
// The tallest spacer: the renderer fits a picture into 0.62 of the page's text height.
constexpr int kTallestSpacer = 590;
// The pictures a text starts with; the Markdown reader drops a picture without a caption.
constexpr const char* kSpacers = "![Filler](filler.png)\n\n![Spacer](spacer.png)\n\n";

class GuidePageBreaks : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QStringList files = qEnvironmentVariable("OV_GUIDE_FONTS").split(':', Qt::SkipEmptyParts);
        fonts = new ov::guide::GuideFonts;
        for (const QString& file : files.mid(0, 2)) {
            const int id = QFontDatabase::addApplicationFont(file);
            fonts->families << (id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0));
        }
    }
    static void TearDownTestSuite()
    {
        delete fonts;
        fonts = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_EQ(fonts->families.size(), 2);
        ASSERT_FALSE(fonts->families.contains(QString()));
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(QColor(40, 90, 160));
        ASSERT_TRUE(photo.save(folder_.filePath("photo.png")));
        QImage filler(8, 300, QImage::Format_RGB32);
        filler.fill(Qt::white);
        ASSERT_TRUE(filler.save(folder_.filePath("filler.png")));
    }

    // The PDF of a text that starts with the pictures "filler.png", 300 high, and "spacer.png", of the
    // given height (below them, whatever the text holds reaches the second page as the spacer grows).
    QString render(const QString& markdown, int spacer)
    {
        QImage picture(8, spacer, QImage::Format_RGB32);
        picture.fill(Qt::white);
        EXPECT_TRUE(picture.save(folder_.filePath("spacer.png")));
        const QString pdf = folder_.filePath("guide.pdf");
        ov::guide::writeGuidePdf(pdf, markdown, *fonts, folder_.path(), "Page breaks");
        return pdf;
    }

    // The smallest spacer height at which movedOn holds for the text's PDF, found by halving.
    int smallestSpacerMovingOn(const QString& markdown, const std::function<bool(const QString& pdf)>& movedOn)
    {
        int low = 1;
        int high = kTallestSpacer;
        EXPECT_FALSE(movedOn(render(markdown, low))) << "the text does not start on the first page";
        EXPECT_TRUE(movedOn(render(markdown, high))) << "the tallest spacer leaves it on the first page";
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (movedOn(render(markdown, middle)) ? high : low) = middle;
        }
        return high;
    }

    // The first page (0: the first of all) with a line that reads text; -1 when there is none.
    static int pageOf(const std::vector<QStringList>& pages, const QString& text)
    {
        for (size_t page = 0; page < pages.size(); ++page)
            if (pages[page].contains(text))
                return int(page);
        return -1;
    }

    static ov::guide::GuideFonts* fonts;
    QTemporaryDir folder_;
};

ov::guide::GuideFonts* GuidePageBreaks::fonts = nullptr;

// A table's header is repeated only on a page that holds rows of the table: a table whose last row
// ends at the foot of a page never carries its frame, and with it the repeated header, onto the
// next one.
TEST_F(GuidePageBreaks, ARepeatedTableHeaderStandsOnlyAboveRowsOfTheTable)
{
    QString markdown = QString("# Tables at the foot of a page\n\n") + kSpacers + "| Key | Value |\n|---|---|\n";
    for (int row = 1; row <= 18; ++row)
        markdown += QString("| row %1 | value %1 |\n").arg(row);
    markdown += "\nThe paragraph after the table.\n";
    const int moved = smallestSpacerMovingOn(
        markdown, [](const QString& pdf) { return pageOf(pdfPageLines(pdf), "row 18 value 18") >= 1; });

    for (int spacer = moved - kSweepBelow; spacer <= moved; ++spacer) {
        SCOPED_TRACE("spacer " + std::to_string(spacer));
        const std::vector<QStringList> pages = pdfPageLines(render(markdown, spacer));
        ASSERT_FALSE(pages.empty());
        for (size_t page = 0; page < pages.size(); ++page) {
            // The header row: the text of its bold cells may stand on lines of their own.
            if (!pages[page].join('\n').contains("Key"))
                continue;
            const bool rows = std::any_of(pages[page].begin(), pages[page].end(),
                                          [](const QString& line) { return line.startsWith("row "); });
            EXPECT_TRUE(rows) << "page " << page + 1
                              << " holds the header alone: " << pages[page].join(" | ").toStdString();
        }
        EXPECT_NE(pageOf(pages, "The paragraph after the table."), -1);
    }
}

// A heading goes to the next page with the paragraph under it.
TEST_F(GuidePageBreaks, AHeadingStandsAboveItsText)
{
    const QString markdown = QString("# Headings at the foot of a page\n\n") + kSpacers +
                             "## The heading\n\n"
                             "The first paragraph under the heading runs over a few lines so that it cannot slip "
                             "into the space a heading leaves at the foot of a page, and it goes on a while "
                             "longer still, and a little more.\n";
    const int moved = smallestSpacerMovingOn(
        markdown, [](const QString& pdf) { return pageOf(pdfPageLines(pdf), "The heading") >= 1; });

    for (int spacer = moved - kSweepBelow; spacer <= moved; ++spacer) {
        SCOPED_TRACE("spacer " + std::to_string(spacer));
        const std::vector<QStringList> pages = pdfPageLines(render(markdown, spacer));
        const int heading = pageOf(pages, "The heading");
        ASSERT_NE(heading, -1);
        EXPECT_NE(pages[size_t(heading)].last(), "The heading") << "the heading ends page " << heading + 1;
    }
}

// A table of rows "row N value N" under a "Key | Value" header.
// A table whose rows, each two lines high (lower than a heading), let a page's end fall inside a
// cell: rows "row N value N ... (end N)" under a "Key | Value" header.
QString table(int rows)
{
    QString markdown = "| Key | Value |\n|---|---|\n";
    for (int row = 1; row <= rows; ++row)
        markdown += QString("| row %1 | value %1, which runs on far enough to need a second line of its cell in the "
                            "table, where it ends (end %1) |\n")
                        .arg(row);
    return markdown;
}

bool isRow(const QString& line) { return line.startsWith("row "); }

// The first page (0: the first of all) with a line that holds text; -1 when there is none.
int pageHolding(const std::vector<QStringList>& pages, const QString& text)
{
    for (size_t page = 0; page < pages.size(); ++page)
        if (std::any_of(pages[page].begin(), pages[page].end(), [&](const QString& l) { return l.contains(text); }))
            return int(page);
    return -1;
}

// A heading stays with the first rows of a table or the first item of a list under it, whether the
// two fit on one page or the table, shorter than a page, fits only without the heading: the
// heading never ends a page, and every page with the table's header holds rows of it. The heading
// runs over three lines, higher than two rows, so that the space a page's foot leaves below a table
// that fits alone cannot hold it.
TEST_F(GuidePageBreaks, AHeadingStandsAboveTheFirstRowsOfATableOrList)
{
    const QString heading = "## The heading of the section runs on over the width of the page, and further still, so "
                            "that it takes three lines of the page and stands higher than two rows of the table under "
                            "it, and then it ends here\n\n";
    const QString headingEnd = "ends here";
    // The rows of a table that fits on a page alone but not under the heading.
    auto lastRowPage = [&](const QString& markdown, int rows) {
        return pageHolding(pdfPageLines(render(markdown, 1)), QString("(end %1)").arg(rows));
    };
    int rows = 1;
    while (rows < 200 && lastRowPage(table(rows + 1), rows + 1) < 1)
        ++rows;
    ASSERT_LT(rows, 200);
    ASSERT_GE(lastRowPage(heading + table(rows), rows), 1)
        << "the heading and " << rows << " rows fit on a page together";

    const QString list = "- The first item of the list runs over a few lines so that it cannot slip into the space a "
                         "heading leaves at the foot of a page, and it goes on a while longer still.\n"
                         "- The second item of the list.\n";
    struct Case {
        const char* name;
        QString body;
        std::function<bool(const QString& line)> firstLine;  // a line of what follows the heading
    };
    const Case cases[] = {
        {"a table that fits with the heading", table(rows - 4), isRow},
        {"a table that fits only without the heading", table(rows), isRow},
        {"a list", list, [](const QString& line) { return line.contains("item of the list runs"); }},
    };
    const QString top = QString("# Headings before tables and lists\n\n") + kSpacers + heading;
    // Where the heading reaches the page's end: with a short line under it, it moves at once.
    const int moved = smallestSpacerMovingOn(
        top + "A line.\n", [&](const QString& pdf) { return pageHolding(pdfPageLines(pdf), headingEnd) >= 1; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString markdown = top + c.body + "\nThe paragraph after it.\n";
        for (int spacer = moved - kSweepBelow; spacer <= moved + kSweepBelow; spacer += 2) {
            SCOPED_TRACE("spacer " + std::to_string(spacer));
            const std::vector<QStringList> pages = pdfPageLines(render(markdown, spacer));
            const int at = pageHolding(pages, headingEnd);
            ASSERT_NE(at, -1);
            const QStringList& page = pages[size_t(at)];
            const auto end =
                std::find_if(page.begin(), page.end(), [&](const QString& l) { return l.contains(headingEnd); });
            EXPECT_TRUE(std::any_of(end, page.end(), c.firstLine))
                << "page " << at + 1
                << " holds the heading without what follows it: " << page.join(" | ").toStdString();
            for (size_t other = 0; other < pages.size(); ++other)
                if (pages[other].join('\n').contains("Key")) {
                    EXPECT_TRUE(std::any_of(pages[other].begin(), pages[other].end(), isRow))
                        << "page " << other + 1 << " holds the header alone";
                }
            EXPECT_NE(pageOf(pages, "The paragraph after it."), -1);
        }
    }
}

// A picture goes to the next page with its caption.
TEST_F(GuidePageBreaks, ACaptionStandsOnThePageOfItsPicture)
{
    const QString markdown = QString("# Pictures at the foot of a page\n\n") + kSpacers +
                             "![The caption](photo.png)\n\n"
                             "The paragraph after the picture.\n";
    // The page of the photograph, 300 pixels wide, by pdfimages (whose pages count from 1).
    auto photoPage = [](const QString& pdf) {
        const Tool list = run("pdfimages", {"-list", pdf});
        for (const QString& row : list.out.split('\n', Qt::SkipEmptyParts).mid(2)) {
            const QStringList columns = row.split(' ', Qt::SkipEmptyParts);
            if (columns.size() > 3 && columns[3] == "300")
                return columns[0].toInt() - 1;
        }
        return -1;
    };
    const int moved = smallestSpacerMovingOn(markdown, [&](const QString& pdf) { return photoPage(pdf) >= 1; });

    for (int spacer = moved - kSweepBelow; spacer <= moved; ++spacer) {
        SCOPED_TRACE("spacer " + std::to_string(spacer));
        const QString pdf = render(markdown, spacer);
        const int photo = photoPage(pdf);
        ASSERT_NE(photo, -1);
        EXPECT_EQ(pageOf(pdfPageLines(pdf), "The caption"), photo);
    }
}

}  // namespace
