// The preview widget: zoom and origin geometry, the rounding of its coordinate conversions, the
// region-of-interest rubber band and the hand tool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <vector>

#include "core/SaturatingInt.h"
#include "support/Artifacts.h"
#include "support/MouseEvents.h"
#include "window/ImageView.h"
#include "window/OvImage.h"

namespace {

struct ViewRect {
    QRect rect;
    int dec;
};

ViewRect lastViewRect(const QSignalSpy& spy)
{
    const QList<QVariant>& args = spy.last();
    return {args.at(0).toRect(), args.at(1).toInt()};
}

// An image of size w x h in a widget of size vw x vh, at the fit factor as the window sets it.
class OvImageGeometry : public testing::Test {
protected:
    void build(int w, int h, int vw, int vh)
    {
        image = QImage(w, h, QImage::Format_ARGB32);
        image.fill(QColor(120, 140, 160));
        view = std::make_unique<OvImage>(&image);
        view->resize(vw, vh);
        view->setZoom(0);
    }

    QImage image;
    std::unique_ptr<OvImage> view;
};

}  // namespace

TEST(SaturatingInt, RoundsHalvesUpwardInDoublePrecision)
{
    struct Case {
        double v;
        int q;
    };
    for (Case c : {Case{2.5, 3},
                   {-2.5, -2},
                   {1.5, 2},
                   {-1.5, -1},
                   {-0.5, 0},
                   {0.5, 1},
                   {-2.4999, -2},
                   {-2.5001, -3},
                   {996.0, 996},
                   {-0.0, 0}})
        EXPECT_EQ(ov::roundSat(c.v), c.q) << c.v;
}

TEST(SaturatingInt, TruncatesTowardZeroAndSaturates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int t;
    };
    for (Case c : {Case{2.9, 2},
                   {-2.9, -2},
                   {nan, 0},
                   {inf, INT_MAX},
                   {-inf, INT_MIN},
                   {1e300, INT_MAX},
                   {-1e300, INT_MIN},
                   {2147483647.9, INT_MAX},
                   {-2147483648.0, INT_MIN},
                   {-2147483647.5, -2147483647}})
        EXPECT_EQ(ov::truncSat(c.v), c.t) << c.v;
    EXPECT_EQ(ov::roundSat(nan), 0);
    EXPECT_EQ(ov::roundSat(1e20), INT_MAX);
}

TEST_F(OvImageGeometry, WideImageFitsWithCentringOffsetAndDecimation)
{
    build(2000, 1000, 500, 500);
    EXPECT_DOUBLE_EQ(view->fitZoom(), 0.25);
    EXPECT_DOUBLE_EQ(view->zoom, 0.25);
    EXPECT_EQ(view->originX, 0);
    EXPECT_EQ(view->originY, 125);
    EXPECT_EQ(view->visibleImageRect(), QRect(QPoint(0, 0), QPoint(1996, 996)));
    EXPECT_EQ(view->dec(), 4);
}

TEST_F(OvImageGeometry, ConversionsRoundHalvesUpward)
{
    build(2000, 1000, 500, 500);
    view->zoom = 2.0;
    view->originX = 0;
    view->originY = 0;
    // (-5 - 0) / 2 = -2.5 gives -2 (qRound would give -3); 5 / 2 = 2.5 gives 3.
    EXPECT_EQ(view->widgetToImage(QPoint(-5, 5)), QPoint(-2, 3));
    view->zoom = 0.5;
    view->originX = 10;
    view->originY = -10;
    // -5 x 0.5 = -2.5 gives -2; 5 x 0.5 = 2.5 gives 3; then the origin.
    EXPECT_EQ(view->imageToWidget(QPoint(-5, 5)), QPoint(8, -7));
}

TEST(OvImageDec, IntegerPartOfTheInverseZoomAtLeastOne)
{
    struct Case {
        double zoom;
        int dec;
    };
    for (Case c : {Case{0.3, 3}, {0.26, 3}, {0.25, 4}, {0.5, 2}, {0.9, 1}, {1.0, 1}, {2.0, 1}, {4.0, 1}})
        EXPECT_EQ(OvImage::decForZoom(c.zoom), c.dec) << c.zoom;
}

TEST_F(OvImageGeometry, SetZoomClampsAndReportsTheRegionTwice)
{
    build(2000, 1000, 500, 500);
    QSignalSpy spy(view.get(), &OvImage::viewRectChanged);

    view->setZoom(5);
    EXPECT_DOUBLE_EQ(view->zoom, 4.0);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(lastViewRect(spy).dec, 1);

    spy.clear();
    view->setZoom(0.1);
    EXPECT_DOUBLE_EQ(view->zoom, 0.25);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(lastViewRect(spy).rect, QRect(QPoint(0, 0), QPoint(1996, 996)));
    EXPECT_EQ(lastViewRect(spy).dec, 4);

    spy.clear();
    view->setZoom(0.2505);
    EXPECT_DOUBLE_EQ(view->zoom, 0.25);
    EXPECT_EQ(spy.count(), 0);

    view->setZoom(0.3);
    EXPECT_EQ(lastViewRect(spy).dec, 3);

    // Not a number falls to the fit factor.
    view->setZoom(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(view->zoom, 0.25);
}

TEST_F(OvImageGeometry, SetZoomKeepsTheCentre)
{
    build(2000, 1000, 500, 500);
    view->setZoom(1.0);
    EXPECT_EQ(view->originX, -750);
    EXPECT_EQ(view->originY, -250);
    EXPECT_EQ(view->visibleImageRect(), QRect(QPoint(750, 250), QPoint(1249, 749)));
}

TEST_F(OvImageGeometry, PanningAlongTheSmallerAxisSnapsBackToTheCentre)
{
    build(2000, 1000, 500, 500);
    view->updateOrigPositionWithOffset(QPoint(0, 40));
    EXPECT_EQ(view->originY, 125);
    view->updateOrigPositionWithOffset(QPoint(0, -40));
    EXPECT_EQ(view->originY, 125);

    // Along the larger axis the image pans, and its ends stay at the widget's edges.
    view->setZoom(1.0);
    view->updateOrigPositionWithOffset(QPoint(-100, 0));
    EXPECT_EQ(view->originX, -850);
    view->updateOrigPositionWithOffset(QPoint(-5000, 0));
    EXPECT_EQ(view->originX, 500 - 2000);
    view->updateOrigPositionWithOffset(QPoint(5000, 0));
    EXPECT_EQ(view->originX, 0);
}

TEST_F(OvImageGeometry, ResizeRaisesTheZoomToTheNewFitFactor)
{
    build(2000, 1000, 500, 500);
    view->show();
    view->resize(1000, 800);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(view->zoom, 0.5);
    EXPECT_EQ(view->originY, 150);
}

// What shows the zoom and what depends on the fit factor (the window's zoom row) hears of every
// change of either, whether a zoom was set or the widget resized, and of nothing else.
TEST_F(OvImageGeometry, ReportsEveryChangeOfTheZoomOrTheFitFactor)
{
    build(2000, 1000, 500, 500);
    view->show();
    QApplication::processEvents();
    std::vector<double> zooms;  // the zoom at each report
    QObject::connect(view.get(), &OvImage::zoomOrFitChanged, view.get(), [&] { zooms.push_back(view->zoom); });

    view->setZoom(0.2505);  // within 0.001 of the zoom
    view->updateOrigPositionWithOffset(QPoint(10, 0));
    EXPECT_TRUE(zooms.empty());

    view->setZoom(0.5);
    EXPECT_EQ(zooms, std::vector<double>{0.5});

    // Smaller: the fit factor falls, the zoom stays.
    zooms.clear();
    view->resize(400, 400);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(view->fitZoom(), 0.2);
    ASSERT_FALSE(zooms.empty());
    EXPECT_DOUBLE_EQ(zooms.back(), 0.5);

    // Larger, at the fit factor: the zoom rises with it, and the report tells the new zoom.
    view->setZoom(0);
    zooms.clear();
    view->resize(1000, 800);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(view->zoom, 0.5);
    ASSERT_FALSE(zooms.empty());
    EXPECT_DOUBLE_EQ(zooms.back(), 0.5);
}

// At the fit factor the view stays there as its widget grows or shrinks, by however little (setZoom
// ignores changes of up to 0.001); any other zoom stays as it is until the widget outgrows it.
TEST_F(OvImageGeometry, AtTheFitFactorTheZoomFollowsItBothWays)
{
    build(2000, 1000, 500, 500);
    view->show();
    ASSERT_TRUE(view->atFit());
    struct Step {
        QSize size;
        double zoom;
        bool atFit;
    };
    const auto follow = [&](std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << step.size.width() << " x " << step.size.height());
            view->resize(step.size);
            QApplication::processEvents();
            EXPECT_DOUBLE_EQ(view->zoom, step.zoom);
            EXPECT_EQ(view->atFit(), step.atFit);
        }
    };
    follow({
        {{502, 500}, 0.251, true},  // 0.001 above: more than nothing
        {{501, 500}, 0.2505, true},
        {{498, 500}, 0.249, true},  // smaller
        {{400, 400}, 0.2, true},
        {{1000, 800}, 0.5, true},
    });

    // Another zoom stays while the widget shrinks or grows below it; outgrown, the view is at fit.
    view->setZoom(0.6);
    EXPECT_FALSE(view->atFit());
    follow({
        {{800, 800}, 0.6, false},
        {{1100, 800}, 0.6, false},
        {{1300, 800}, 0.65, true},
        {{1000, 800}, 0.5, true},
    });
    view->setZoom(0);
    EXPECT_TRUE(view->atFit());
}

TEST_F(OvImageGeometry, WidgetWithoutAreaKeepsTheArithmeticFinite)
{
    build(2000, 1000, 0, 0);
    EXPECT_GT(view->zoom, 0.0);
    EXPECT_TRUE(view->visibleImageRect().isEmpty());
}

// The region tool at zoom 1 over a grey image that fills the widget.
class OvImageRegion : public OvImageGeometry {
protected:
    void SetUp() override
    {
        build(200, 150, 200, 150);
        view->toolMode = OvImage::RegionTool;
    }
};

TEST_F(OvImageRegion, DragsKeepRegionsOfAtLeastFourByFour)
{
    struct Case {
        QPoint from, to;
        QRect roi;
    };
    const Case cases[] = {
        {{10, 10}, {12, 19}, QRect()},                                        // 3 x 10
        {{10, 10}, {19, 12}, QRect()},                                        // 10 x 3
        {{10, 10}, {13, 13}, QRect(10, 10, 4, 4)},                            // 4 x 4
        {{13, 13}, {10, 10}, QRect(10, 10, 4, 4)},                            // towards the upper left
        {{40, 10}, {20, 50}, QRect(QPoint(20, 10), QPoint(40, 50))},          // towards the lower left
        {{190, 140}, {260, 300}, QRect(QPoint(190, 140), QPoint(199, 149))},  // beyond the image
    };
    for (const Case& c : cases) {
        QSignalSpy spy(view.get(), &OvImage::setRoi);
        leftDrag(view.get(), c.from, {c.to});
        EXPECT_EQ(view->roi, c.roi) << c.from.x() << "," << c.from.y() << " -> " << c.to.x() << "," << c.to.y();
        ASSERT_EQ(spy.count(), 2);  // cleared at the press, set at the move
        EXPECT_EQ(spy.at(0).at(0).toRect(), QRect());
        EXPECT_EQ(spy.at(1).at(0).toRect(), c.roi);
    }
}

TEST_F(OvImageRegion, PressClearsTheRegionAndOtherButtonsDoNothing)
{
    leftDrag(view.get(), {10, 10}, {{50, 50}});
    ASSERT_FALSE(view->roi.isNull());
    QSignalSpy spy(view.get(), &OvImage::setRoi);
    sendMouse(view.get(), QEvent::MouseButtonPress, {30, 30}, Qt::RightButton, Qt::RightButton);
    sendMouse(view.get(), QEvent::MouseMove, {80, 80}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(spy.count(), 0);
    sendMouse(view.get(), QEvent::MouseButtonPress, {30, 30}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view->roi.isNull());
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(OvImageRegion, BandIsDrawnBlackThenWhiteInSixFiveDashes)
{
    view->show();
    leftDrag(view.get(), {20, 20}, {{80, 60}});
    const QImage shot = view->grab().toImage();
    saveScreenshot(*view, "ovimage_band");
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    // Along the top edge after its first corner pixel: 6 white, 5 black (the solid line below
    // the gaps), 6 white, 5 black.
    const struct {
        int from, to;
        QRgb colour;
    } runs[] = {{21, 26, white}, {27, 31, black}, {32, 37, white}, {38, 42, black}};
    for (const auto& run : runs)
        for (int x = run.from; x <= run.to; ++x)
            EXPECT_EQ(shot.pixel(x, 20), run.colour) << x;
    // Inside and outside the band: the image.
    EXPECT_EQ(shot.pixel(50, 40), qRgb(120, 140, 160));
    EXPECT_EQ(shot.pixel(19, 40), qRgb(120, 140, 160));

    // A region below 4 x 4 draws no band.
    leftDrag(view.get(), {20, 20}, {{22, 60}});
    const QImage none = view->grab().toImage();
    for (int y = 20; y <= 60; ++y)
        EXPECT_EQ(none.pixel(20, y), qRgb(120, 140, 160)) << y;
}

// The hand tool at zoom 1 over an image larger than the widget.
class OvImageHand : public OvImageGeometry {
protected:
    void SetUp() override
    {
        build(2000, 1000, 500, 500);
        view->setZoom(1.0);
        view->toolMode = OvImage::HandTool;
    }
};

TEST_F(OvImageHand, SmallMovementsAndPresses)
{
    struct Case {
        std::initializer_list<QPoint> path;
        int smallMovements;
        bool panned;
    };
    const Case cases[] = {
        {{{102, 98}, {104, 104}}, 1, true},  // ends 4 pixels away in both directions
        {{{105, 100}}, 0, true},             // 5 pixels in one direction
        {{{100, 105}}, 0, true},
        {{{140, 60}, {101, 101}}, 1, true},  // far away and back
        {{}, 0, false},                      // press and release without a move
    };
    for (const Case& c : cases) {
        QSignalSpy small(view.get(), &OvImage::smallMouseMovement);
        QSignalSpy pressed(view.get(), &OvImage::mousePressedOnImage);
        QSignalSpy viewRect(view.get(), &OvImage::viewRectChanged);
        leftDrag(view.get(), {100, 100}, c.path);
        EXPECT_EQ(small.count(), c.smallMovements);
        ASSERT_EQ(pressed.count(), 2);
        EXPECT_TRUE(pressed.at(0).at(0).toBool());
        EXPECT_FALSE(pressed.at(1).at(0).toBool());
        EXPECT_EQ(viewRect.count() > 0, c.panned);
    }
}

TEST_F(OvImageHand, DragPansByTheMovedImagePixels)
{
    const int x0 = view->originX, y0 = view->originY;
    leftDrag(view.get(), {200, 200}, {{170, 190}, {150, 180}});
    EXPECT_EQ(view->originX, x0 - 50);
    EXPECT_EQ(view->originY, y0 - 20);

    // At zoom 2 one image pixel is two widget pixels: a 3-pixel move is q(1.5) = 2 image pixels
    // to the right, but q(-1.5) = -1 to the left.
    view->setZoom(2.0);
    const int x1 = view->originX;
    leftDrag(view.get(), {200, 200}, {{203, 200}});
    EXPECT_EQ(view->originX, x1 + 4);
    leftDrag(view.get(), {200, 200}, {{197, 200}});
    EXPECT_EQ(view->originX, x1 + 2);

    // Other buttons neither press nor pan.
    QSignalSpy pressed(view.get(), &OvImage::mousePressedOnImage);
    const int x2 = view->originX;
    sendMouse(view.get(), QEvent::MouseButtonPress, {200, 200}, Qt::RightButton, Qt::RightButton);
    sendMouse(view.get(), QEvent::MouseMove, {150, 200}, Qt::NoButton, Qt::RightButton);
    sendMouse(view.get(), QEvent::MouseButtonRelease, {150, 200}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(view->originX, x2);
}

TEST_F(OvImageGeometry, BrushAndFillToolsOnlySignal)
{
    build(200, 150, 200, 150);
    view->brushWidth = 7;
    view->brushValue = 3;
    QSignalSpy lines(view.get(), &OvImage::drawAlphaLine);
    QSignalSpy floods(view.get(), &OvImage::drawAlphaFlood);
    QSignalSpy regions(view.get(), &OvImage::viewRectChanged);

    view->toolMode = OvImage::BrushTool;
    leftDrag(view.get(), {10, 10}, {{20, 15}});
    view->setAutoComp(true);
    leftDrag(view.get(), {30, 30}, {});
    ASSERT_EQ(lines.count(), 5);
    // Press, move, release (width -1 at the end), then press and release with width -2.
    EXPECT_EQ(lines.at(1).at(0).toPoint(), QPoint(10, 10));
    EXPECT_EQ(lines.at(1).at(1).toPoint(), QPoint(20, 15));
    EXPECT_EQ(lines.at(1).at(2).toInt(), 7);
    EXPECT_EQ(lines.at(2).at(2).toInt(), -1);
    EXPECT_EQ(lines.at(4).at(2).toInt(), -2);
    EXPECT_EQ(lines.at(4).at(3).toInt(), 3);

    view->toolMode = OvImage::FillTool;
    leftDrag(view.get(), {40, 50}, {{60, 60}});
    ASSERT_EQ(floods.count(), 1);
    EXPECT_EQ(floods.at(0).at(0).toPoint(), QPoint(40, 50));
    EXPECT_EQ(floods.at(0).at(1).toInt(), 3);
    EXPECT_EQ(regions.count(), 0);
    EXPECT_TRUE(view->roi.isNull());
}

TEST(ImageViewTest, HoldsThePreviewWidgetAndShowsThePhoto)
{
    QImage photo(qEnvironmentVariable("OV_SOURCE_DIR") + "/samples/astronaut.png");
    ASSERT_FALSE(photo.isNull());
    photo = photo.convertToFormat(QImage::Format_ARGB32);
    ImageView view(&photo);
    EXPECT_EQ(view.objectName(), "ImageView");
    EXPECT_EQ(view.minimumSize(), QSize(460, 490));
    EXPECT_EQ(view.verticalLayout->objectName(), "verticalLayout");
    EXPECT_EQ(view.verticalLayout->spacing(), 1);
    OvImage* image = view.findChild<OvImage*>("previewImage_p");
    ASSERT_EQ(image, view.previewImage());
    EXPECT_EQ(image->minimumSize(), QSize(460, 469));
    EXPECT_EQ(image->backgroundRole(), QPalette::Light);

    view.resize(700, 560);
    image->setZoom(0);
    view.show();
    QApplication::processEvents();
    // 512 x 512 in 700 x 560: fit 560 / 512, at most 1.
    EXPECT_DOUBLE_EQ(image->zoom, 1.0);
    EXPECT_EQ(image->originX, (700 - 512) / 2);
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixel(image->originX + 256, image->originY + 256), photo.pixel(256, 256));
    // Around the image: the style's light colour.
    EXPECT_EQ(shot.pixel(5, 5), qRgb(88, 88, 88));
    EXPECT_FALSE(saveScreenshot(view, "imageview_astronaut").isEmpty());

    image->setZoom(2.0);
    image->toolMode = OvImage::RegionTool;
    leftDrag(image, {200, 150}, {{420, 330}});
    QApplication::processEvents();
    saveScreenshot(view, "imageview_astronaut_zoom200_roi");
}

TEST(ImageViewTest, UpdateRepaintsTheAreaOfTheImageRectangle)
{
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    ImageView view(&image);
    view.resize(600, 500);
    view.show();
    OvImage* preview = view.previewImage();
    preview->setZoom(2.0);
    QApplication::processEvents();

    struct PaintSpy : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } spy;
    preview->installEventFilter(&spy);
    const QRect rect(100, 80, 10, 5);
    view.updateImageView(rect);
    QApplication::processEvents();
    const QRect shown(preview->imageToWidget(rect.topLeft()), QSize(20, 10));
    EXPECT_TRUE(spy.painted.contains(shown)) << spy.painted.boundingRect().x();
    preview->removeEventFilter(&spy);
}
