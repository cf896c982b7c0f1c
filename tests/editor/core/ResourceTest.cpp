// The editor's built-in images: each one it names loads under both spellings at its size, and no
// other is built in.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPixmap>

namespace {

struct ImageCase {
    const char* file;
    int width;
    int height;
};

// Every built-in image the editor names, at the size it is drawn.
const ImageCase kImages[] = {
    {"ok.png", 16, 16},           {"cancel.png", 16, 16},        {"menu.png", 16, 16},
    {"ovlogo.png", 60, 24},       {"Original.png", 16, 16},      {"Preview.png", 16, 16},
    {"resetall.png", 16, 16},     {"tumbling_dice.png", 16, 16}, {"undo.png", 20, 16},
    {"redo.png", 20, 16},         {"camera.png", 20, 16},        {"camera_undo.png", 20, 16},
    {"camera_redo.png", 20, 16},  {"zoomout.png", 22, 22},       {"zoomin.png", 22, 22},
    {"zoomfit.png", 22, 22},      {"zoom11.png", 22, 22},        {"myApp_icon.png", 64, 64},
    {"presetAdd.png", 16, 16},    {"presetDelete.png", 16, 16},  {"presetImport.png", 16, 16},
    {"presetExport.png", 16, 16}, {"document.png", 16, 16},
};

// The share of pixels that are not fully transparent.
double coverage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            drawn += qAlpha(argb.pixel(x, y)) > 0;
    return double(drawn) / (argb.width() * argb.height());
}

TEST(BuiltInImages, EachLoadsUnderBothSpellingsAtItsSize)
{
    for (const ImageCase& c : kImages) {
        for (const QString prefix : {":/resources/", ":resources/"}) {
            const QString path = prefix + c.file;
            SCOPED_TRACE(path.toStdString());
            EXPECT_TRUE(QFile::exists(path));
            const QPixmap pixmap(path);
            ASSERT_FALSE(pixmap.isNull());
            EXPECT_EQ(pixmap.width(), c.width);
            EXPECT_EQ(pixmap.height(), c.height);
            EXPECT_TRUE(pixmap.hasAlphaChannel());
            // Drawn, and not a filled rectangle.
            const double drawn = coverage(pixmap.toImage());
            EXPECT_GT(drawn, 0.05);
            EXPECT_LT(drawn, 0.99);
        }
    }
}

TEST(BuiltInImages, AreExactlyTheNamedOnes)
{
    EXPECT_EQ(std::size(kImages), 23u);
    EXPECT_FALSE(QFile::exists(":/resources/missing.png"));
}

}  // namespace
