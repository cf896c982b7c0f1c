// The navigator: thumbnail size and scale, the red visible rectangle and the white region of
// interest in the label's picture, and dragging that pans the preview.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>

#include "image/UnshownImage.h"
#include "support/Artifacts.h"
#include "support/MouseEvents.h"
#include "window/NavView.h"

namespace {

const QRgb kImageColour = qRgb(20, 40, 90);

// A one-colour image; one bit per pixel keeps the large ones small and quick to make.
QImage plainImage(int w, int h)
{
    QImage image(w, h, QImage::Format_Mono);
    image.setColorTable({kImageColour, kImageColour});
    image.fill(0);
    return image;
}

QImage* largeImage()
{
    static QImage image = plainImage(4000, 3000);
    return &image;
}

QImage labelPicture(const NavView& nav) { return nav.label->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

}  // namespace

TEST(NavViewTest, ThumbnailFitsTheWidthOrTheHeight)
{
    struct Case {
        QSize image;
        double scale;
        QSize thumbnail;
    };
    for (Case c : {Case{{4000, 3000}, 0.06, {240, 181}},
                   {{1000, 2000}, 0.09, {91, 180}},
                   {{100, 75}, 2.4, {240, 181}},
                   {{480, 100}, 0.5, {240, 51}}}) {
        QImage image = plainImage(c.image.width(), c.image.height());
        NavView nav(&image);
        EXPECT_DOUBLE_EQ(nav.scale, c.scale) << c.image.width();
        EXPECT_EQ(nav.thumbnail().size(), c.thumbnail) << c.image.width();
        EXPECT_EQ(nav.imageSize, c.image);
        EXPECT_EQ(nav.viewRect, QRect(QPoint(0, 0), QPoint(c.thumbnail.width() - 1, c.thumbnail.height() - 1)));
        EXPECT_TRUE(nav.roiRect.isNull());
    }
}

// A run without a window: the unshown display image is not read, and the thumbnail is the one an
// all-zero image gives.
TEST(NavViewTest, UnshownImageGivesTheThumbnailOfItsZeros)
{
    QImage unshown = makeUnshownImage(600, 400, QImage::Format_ARGB32);
    QImage zeros(600, 400, QImage::Format_ARGB32);
    zeros.fill(0);
    NavView fromUnshown(&unshown);
    NavView fromZeros(&zeros);
    EXPECT_EQ(fromUnshown.thumbnail().toImage(), fromZeros.thumbnail().toImage());
    EXPECT_EQ(labelPicture(fromUnshown), labelPicture(fromZeros));
}

TEST(NavViewTest, WidgetAndLabel)
{
    NavView nav(largeImage());
    EXPECT_EQ(nav.objectName(), "NavView");
    EXPECT_EQ(nav.size(), QSize(240, 180));
    EXPECT_EQ(nav.minimumSize(), QSize(240, 180));
    EXPECT_EQ(nav.sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    EXPECT_EQ(nav.frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(nav.frameShadow(), QFrame::Sunken);
    QLabel* label = nav.findChild<QLabel*>("navViewLabel");
    ASSERT_EQ(label, nav.label);
    EXPECT_EQ(label->geometry(), QRect(0, 0, 240, 180));
    EXPECT_EQ(label->minimumSize(), QSize(138, 130));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
}

TEST(NavViewTest, VisibleRegionIsARedRectangleInsideTheScaledRegion)
{
    NavView nav(largeImage());
    nav.displayImageRect(QRect(QPoint(1000, 500), QPoint(1999, 1499)), 4);
    EXPECT_EQ(nav.viewRect, QRect(QPoint(60, 30), QPoint(119, 89)));

    // The red pen of width 2 around (61, 31)-(118, 88) covers the two outermost pixel lines of
    // the visible region: its sides are red, everything inside and outside keeps the thumbnail.
    const QImage picture = labelPicture(nav);
    for (int y = 32; y <= 87; ++y)
        for (int x : {60, 61, 118, 119})
            ASSERT_TRUE(isRed(picture.pixel(x, y))) << x << "," << y;
    for (int x = 62; x <= 117; ++x)
        for (int y : {30, 31, 88, 89})
            ASSERT_TRUE(isRed(picture.pixel(x, y))) << x << "," << y;
    for (int y = 32; y <= 87; ++y)
        for (int x = 62; x <= 117; ++x)
            ASSERT_EQ(picture.pixel(x, y), kImageColour) << x << "," << y;
    for (int i = 25; i <= 95; ++i) {
        EXPECT_EQ(picture.pixel(59, i), kImageColour) << i;
        EXPECT_EQ(picture.pixel(120, i), kImageColour) << i;
        EXPECT_EQ(picture.pixel(i + 30, 29), kImageColour) << i;
        EXPECT_EQ(picture.pixel(i + 30, 90), kImageColour) << i;
    }
    saveScreenshot(nav, "navview_visible_region");
}

TEST(NavViewTest, RegionOfInterestIsWhiteAndTheNullRegionDrawsNothing)
{
    NavView nav(largeImage());
    nav.displayImageRect(QRect(0, 0, 4000, 3000), 4);
    nav.setRoi(QRect());
    EXPECT_TRUE(nav.roiRect.isNull());
    QImage picture = labelPicture(nav);
    for (int y = 4; y < 170; ++y)
        for (int x = 4; x < 230; x += 7)
            ASSERT_EQ(picture.pixel(x, y), kImageColour) << x << "," << y;

    nav.setRoi(QRect(QPoint(1000, 1000), QPoint(2999, 1999)));
    EXPECT_EQ(nav.roiRect, QRect(QPoint(60, 60), QPoint(179, 119)));
    picture = labelPicture(nav);
    // A 1-wide pen strokes a rectangle one pixel beyond its right and bottom edges.
    const QRgb white = qRgb(255, 255, 255);
    for (QPoint edge : {QPoint(60, 60), QPoint(120, 60), QPoint(180, 90), QPoint(120, 120), QPoint(60, 90)})
        EXPECT_EQ(picture.pixel(edge), white) << edge.x() << "," << edge.y();
    for (QPoint off : {QPoint(120, 90), QPoint(59, 90), QPoint(120, 59), QPoint(181, 90), QPoint(120, 121)})
        EXPECT_EQ(picture.pixel(off), kImageColour) << off.x() << "," << off.y();
}

TEST(NavViewTest, DraggingPansByImagePixels)
{
    NavView nav(largeImage());
    QSignalSpy moves(&nav, &NavView::moveOrig);
    QSignalSpy completed(&nav, &NavView::panningCompleted);

    // 12 thumbnail pixels to the left at scale 0.06 are 200 image pixels; to the right the
    // offset is negative (the visible region moves right).
    leftDrag(&nav, {100, 100}, {{88, 100}, {94, 103}});
    ASSERT_EQ(moves.count(), 2);
    EXPECT_EQ(moves.at(0).at(0).toPoint(), QPoint(200, 0));
    EXPECT_EQ(moves.at(1).at(0).toPoint(), QPoint(-100, -50));
    EXPECT_EQ(completed.count(), 1);
}

TEST(NavViewTest, OtherButtonsAndReleasesWithoutADragDoNothing)
{
    NavView nav(largeImage());
    QSignalSpy moves(&nav, &NavView::moveOrig);
    QSignalSpy completed(&nav, &NavView::panningCompleted);
    sendMouse(&nav, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    sendMouse(&nav, QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::RightButton);
    sendMouse(&nav, QEvent::MouseButtonRelease, {50, 50}, Qt::RightButton, Qt::NoButton);
    sendMouse(&nav, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    sendMouse(&nav, QEvent::MouseMove, {60, 50}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(completed.count(), 0);
}

TEST(NavViewTest, SlowDragsPanAtScalesAboveOne)
{
    // 100 x 75 image: scale 2.4, so one thumbnail pixel is 0.4167 image pixels.
    QImage image = plainImage(100, 75);
    NavView nav(&image);
    QSignalSpy moves(&nav, &NavView::moveOrig);
    sendMouse(&nav, QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 12; ++i)
        sendMouse(&nav, QEvent::MouseMove, {150 - i, 100 + i}, Qt::NoButton, Qt::LeftButton);
    sendMouse(&nav, QEvent::MouseButtonRelease, {138, 112}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(moves.count(), 12);
    QPoint total;
    for (const QList<QVariant>& args : moves) {
        const QPoint p = args.at(0).toPoint();
        EXPECT_LE(std::abs(p.x()), 1);
        total += p;
    }
    // 12 pixels are 5 image pixels: the image follows the pointer however slowly it moves.
    EXPECT_EQ(total, QPoint(5, -5));

    // A new drag starts without the fraction left over from the last one.
    moves.clear();
    sendMouse(&nav, QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&nav, QEvent::MouseMove, {148, 100}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(moves.last().at(0).toPoint(), QPoint(0, 0));
}
