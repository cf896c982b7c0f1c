// The preview widget, the navigator and the image data connected as the main window connects
// them: the region the image data computes, the navigator's red rectangle and the preview's
// visible region stay the same region through zooming, panning in either view and region drags.
#include <gtest/gtest.h>

#include "image/MyImageData.h"
#include "support/FakeWindow.h"
#include "support/MouseEvents.h"
#include "support/TestImage.h"
#include "window/NavView.h"
#include "window/OvImage.h"

namespace {

class ViewWiring : public testing::Test {
protected:
    ViewWiring() : source(1200, 900), data(source.imageData(window)), view(data->viewImage()), nav(data->srcImage())
    {
        QObject::connect(&view, &OvImage::setRoi, data.get(), &OvImageData::setRoi);
        QObject::connect(&view, &OvImage::setRoi, &nav, &NavView::setRoi);
        QObject::connect(&view, &OvImage::viewRectChanged, &nav, &NavView::displayImageRect);
        QObject::connect(&view, &OvImage::viewRectChanged, data.get(), &OvImageData::setInRectDec);
        QObject::connect(data.get(), &OvImageData::updateView, &view, &OvImage::updateView);
        QObject::connect(&nav, &NavView::moveOrig, &view, &OvImage::updateOrigPositionWithOffset);
        QObject::connect(&view, &OvImage::smallMouseMovement, data.get(), &OvImageData::setNeedsUpd);
        view.resize(400, 300);
        view.setZoom(0);
    }

    // The navigator's rectangle of an image rectangle (scale 0.2 here).
    QRect onThumbnail(const QRect& r) const
    {
        return QRect(QPoint(int(r.left() * nav.scale), int(r.top() * nav.scale)),
                     QPoint(int(r.right() * nav.scale), int(r.bottom() * nav.scale)));
    }

    void expectSameRegion(const QRect& expected, int dec)
    {
        EXPECT_EQ(view.visibleImageRect(), expected);
        EXPECT_EQ(data->inRect(), expected);
        EXPECT_EQ(data->dec(), dec);
        EXPECT_EQ(nav.viewRect, onThumbnail(expected));
    }

    TestImage source;
    FakeWindow window;
    std::unique_ptr<MyImageData> data;
    OvImage view;
    NavView nav;
};

}  // namespace

TEST_F(ViewWiring, ZoomAndPanKeepTheRegionsTogether)
{
    // 1200 x 900 in 400 x 300: fit 1/3, everything visible, every third pixel computed.
    expectSameRegion(QRect(QPoint(0, 0), QPoint(1197, 897)), 3);

    view.setZoom(1.0);
    expectSameRegion(QRect(400, 300, 400, 300), 1);

    // 10 thumbnail pixels to the left are 50 image pixels: the visible region moves left.
    leftDrag(&nav, {120, 90}, {{110, 90}});
    expectSameRegion(QRect(350, 300, 400, 300), 1);

    // A hand drag of 30 pixels to the left moves it right by 30.
    view.toolMode = OvImage::HandTool;
    leftDrag(&view, {200, 150}, {{170, 150}});
    expectSameRegion(QRect(380, 300, 400, 300), 1);
}

TEST_F(ViewWiring, RegionDragsReachTheImageDataAndTheNavigator)
{
    view.setZoom(1.0);
    view.toolMode = OvImage::RegionTool;
    leftDrag(&view, {300, 250}, {{100, 50}});
    const QRect roi(QPoint(500, 350), QPoint(700, 550));
    EXPECT_EQ(view.roi, roi);
    EXPECT_EQ(data->roi(), roi);
    EXPECT_EQ(nav.roiRect, onThumbnail(roi));

    sendMouse(&view, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(data->roi().isEmpty());
    EXPECT_TRUE(nav.roiRect.isNull());
}
