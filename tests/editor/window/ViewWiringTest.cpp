// The main window's preview widget, navigator and image data as the window connects them: the
// region the image data computes, the navigator's red rectangle and the preview's visible region
// stay the same region through zooming, panning in either view and region drags.
#include <gtest/gtest.h>

#include <cmath>

#include "image/MyImageData.h"
#include "support/MainWindowFixture.h"
#include "support/MouseEvents.h"
#include "window/NavView.h"
#include "window/OvImage.h"

namespace {

class ViewWiring : public MainWindowFixture {
protected:
    void SetUp() override
    {
        window = makeWindow(source);
        showLaidOut(*window);
        view = window->previewImage();
        nav = window->findChild<NavView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(nav, nullptr);
    }

    // The navigator's rectangle of an image rectangle.
    QRect onThumbnail(const QRect& r) const
    {
        return QRect(QPoint(int(r.left() * nav->scale), int(r.top() * nav->scale)),
                     QPoint(int(r.right() * nav->scale), int(r.bottom() * nav->scale)));
    }

    // The three show the region the preview shows now, which is returned.
    QRect expectSameRegion()
    {
        const QRect shown = view->visibleImageRect();
        EXPECT_EQ(window->imageData->inRect(), shown);
        EXPECT_EQ(window->imageData->dec(), view->dec());
        EXPECT_EQ(nav->viewRect, onThumbnail(shown));
        return shown;
    }

    TestImage source{2400, 1800};
    std::unique_ptr<MyMainWindow> window;
    OvImage* view = nullptr;
    NavView* nav = nullptr;
};

}  // namespace

TEST_F(ViewWiring, ZoomAndPanKeepTheRegionsTogether)
{
    // At the fit factor the whole image shows, every dec-th pixel computed.
    const QRect fitted = expectSameRegion();
    EXPECT_EQ(fitted.topLeft(), QPoint(0, 0));
    EXPECT_GT(window->imageData->dec(), 1);

    window->zoom100();
    const QRect full = expectSameRegion();
    EXPECT_EQ(window->imageData->dec(), 1);
    ASSERT_GT(full.left(), 100);  // room to pan left

    // 10 thumbnail pixels to the left: the visible region moves left by as many image pixels.
    const QPoint onNav = onThumbnail(full).center();
    leftDrag(nav, onNav, {onNav - QPoint(10, 0)});
    const int navStep = int(std::lround(10 / nav->scale));
    EXPECT_EQ(expectSameRegion(), full.translated(-navStep, 0));

    // A hand drag of 30 pixels to the left at 100 % moves it right by 30.
    window->handToolButtonClicked();
    const QPoint onView = view->rect().center();
    leftDrag(view, onView, {onView - QPoint(30, 0)});
    EXPECT_EQ(expectSameRegion(), full.translated(30 - navStep, 0));
}

TEST_F(ViewWiring, RegionDragsReachTheImageDataAndTheNavigator)
{
    window->zoom100();
    window->selectToolButtonClicked();
    leftDrag(view, {300, 250}, {{100, 50}});
    const QRect roi(view->widgetToImage(QPoint(100, 50)), view->widgetToImage(QPoint(300, 250)));
    EXPECT_EQ(roi.size(), QSize(201, 201));
    EXPECT_EQ(view->roi, roi);
    EXPECT_EQ(window->imageData->roi(), roi);
    EXPECT_EQ(nav->roiRect, onThumbnail(roi));

    sendMouse(view, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(window->imageData->roi().isEmpty());
    EXPECT_TRUE(nav->roiRect.isNull());
}
