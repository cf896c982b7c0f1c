// The view image that the image data composes: the source at first, processed pixels over it in
// the preview mode, colour management, redraws after pans and small moves, the region of interest.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/PageBytes.h"
#include "image/UnshownImage.h"
#include "support/EditorFixture.h"

namespace {

using ViewComposition = EditorFixture;

bool sameRegion(const QImage& a, const QImage& b, const QRect& r) { return a.copy(r) == b.copy(r); }

// An image data with a view filter that records what it was given and paints it white.
class FilteredImageData : public MyImageData {
public:
    using MyImageData::MyImageData;
    bool hasViewFilter() const override { return true; }
    void filterViewRect(uchar* pixels, int bytesPerLine, int width, int height) override
    {
        calls.push_back({width, height});
        for (int y = 0; y < height; ++y)
            std::memset(pixels + std::ptrdiff_t(y) * bytesPerLine, 0xFF, width * 4);
    }
    std::vector<QSize> calls;
};

TEST_F(ViewComposition, TheViewStartsAsTheSourceAndKeepsItsAddress)
{
    TestImage image(30, 20);
    auto data = image.imageData(window);
    ASSERT_NE(data->viewImage(), nullptr);
    EXPECT_EQ(data->viewImage()->format(), QImage::Format_ARGB32);
    EXPECT_EQ(*data->viewImage(), *data->srcImage());
    EXPECT_EQ(data->roi(), QRect(0, 0, 30, 20));
    EXPECT_EQ(data->viewMode(), 1);
    EXPECT_TRUE(data->needsUpdate());
    EXPECT_EQ(data->dec(), 1);
    EXPECT_EQ(data->history().status(), 0);

    QImage* view = data->viewImage();
    data->setInRectDec(data->imageRect(), modeValue(ViewMode::Preview));
    data->doParamChanged(&window.params);
    EXPECT_EQ(data->viewImage(), view);
    EXPECT_NE(*data->viewImage(), *data->srcImage());
}

TEST_F(ViewComposition, ProcessedPixelsGoOverTheSourceOnlyInPreviewMode)
{
    TestImage image(30, 20);
    auto data = image.imageData(window);
    QImage processed(10, 5, QImage::Format_ARGB32);
    processed.fill(qRgb(1, 2, 3));
    const QRect rect(5, 4, 10, 5);

    EXPECT_TRUE(data->makeViewImage(rect, &processed, false));
    EXPECT_EQ(data->viewImage()->copy(rect), processed);

    // A rectangle larger than the processed image gets the copy limited to both.
    EXPECT_TRUE(data->makeViewImage(QRect(20, 15, 20, 20), &processed, false));
    EXPECT_EQ(data->viewImage()->copy(QRect(20, 15, 10, 5)), processed.copy(0, 0, 10, 5));

    data->modeChange(data->imageRect(), modeValue(ViewMode::Original));
    EXPECT_TRUE(data->makeViewImage(rect, &processed, false));
    EXPECT_TRUE(sameRegion(*data->viewImage(), *data->srcImage(), data->imageRect()));

    EXPECT_TRUE(data->makeViewImage(QRect(), &processed, false));  // empty: nothing to do
}

TEST_F(ViewComposition, TheFilterHookSeesEveryComposedRectangle)
{
    TestImage image(30, 20);
    FilteredImageData data(&window);
    QImage display(30, 20, QImage::Format_ARGB32);
    display.fill(qRgb(9, 9, 9));
    data.init(30, 20, display.bits(), int(display.bytesPerLine()), image.rows(), image.rowBytes(), PS_RGB8);
    EXPECT_TRUE(data.calls.empty());  // init composes without the hook

    data.makeViewImage(QRect(-5, -5, 10, 10), nullptr, true);
    ASSERT_EQ(data.calls.size(), 1u);
    EXPECT_EQ(data.calls[0], QSize(5, 5));
    EXPECT_EQ(data.viewImage()->pixel(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(data.viewImage()->pixel(5, 5), qRgb(9, 9, 9));

    data.makeViewImage(QRect(40, 40, 5, 5), nullptr, true);  // outside: nothing composed
    EXPECT_EQ(data.calls.size(), 1u);
}

// A run without a window: over an unshown display image the view image is unshown too, all
// zero as the composition of the source would leave it, and gone with the image data.
TEST_F(ViewComposition, AnUnshownSourceMakesAnUnshownViewOfTheSamePixels)
{
    TestImage image(30, 20);
    QImage display = makeUnshownImage(30, 20, QImage::Format_ARGB32);
    EXPECT_TRUE(isUnshownImage(display.constBits()));
    const uchar* viewBits = nullptr;
    {
        MyImageData data(&window);
        data.init(30, 20, display.bits(), int(display.bytesPerLine()), image.rows(), image.rowBytes(), PS_RGB8);
        viewBits = data.viewImage()->constBits();
        EXPECT_TRUE(isUnshownImage(viewBits));
        EXPECT_EQ(data.viewImage()->format(), QImage::Format_ARGB32);
        EXPECT_EQ(*data.viewImage(), *data.srcImage());
        EXPECT_EQ(data.viewImage()->pixel(29, 19), 0u);

        // OK's copy of the whole image reads the host rows as ever.
        std::vector<uchar> rows(std::size_t(image.rowBytes()) * 20);
        ASSERT_TRUE(data.getInRectData(data.imageRect(), 1, rows.data(), image.rowBytes()));
        EXPECT_EQ(std::memcmp(rows.data(), image.rows(), rows.size()), 0);
    }
    EXPECT_FALSE(isUnshownImage(viewBits));

    // An ordinary display image keeps an ordinary view.
    QImage shown(30, 20, QImage::Format_ARGB32);
    shown.fill(qRgb(1, 2, 3));
    EXPECT_FALSE(isUnshownImage(shown.constBits()));
    MyImageData data(&window);
    data.init(30, 20, shown.bits(), int(shown.bytesPerLine()), image.rows(), image.rowBytes(), PS_RGB8);
    EXPECT_FALSE(isUnshownImage(data.viewImage()->constBits()));
    EXPECT_EQ(data.viewImage()->pixel(29, 19), qRgb(1, 2, 3));
}

// OK's source copy: all zero, writable to its end, and none for nothing.
TEST(PageBytes, AllZeroWritableAndNoneForNothing)
{
    for (std::size_t bytes : {std::size_t(1), std::size_t(4097), std::size_t(5) << 20}) {
        PageBytes block = allocatePageBytes(bytes);
        ASSERT_TRUE(block) << bytes;
        EXPECT_TRUE(std::all_of(block.get(), block.get() + bytes, [](uchar b) { return b == 0; })) << bytes;
        std::memset(block.get(), 0x77, bytes);
        EXPECT_EQ(block[bytes - 1], 0x77);
    }
    EXPECT_FALSE(allocatePageBytes(0));
    EXPECT_FALSE(allocatePageBytes(SIZE_MAX));
}

TEST_F(ViewComposition, SetupColourManagesTheSourceAndComposesTheWholeView)
{
    TestImage image(30, 20);
    auto data = image.imageData(window);
    const QImage expected = data->srcImage()->copy();
    data->srcImage()->fill(Qt::black);
    data->makeViewImage(data->imageRect(), nullptr, false);

    data->setup();
    ASSERT_EQ(conversionCalls().size(), 1u);
    const FakeConversionCall& call = conversionCalls()[0];
    EXPECT_EQ(call.image.pixels, image.rows());
    EXPECT_EQ(call.image.rowBytes, image.rowBytes());
    EXPECT_EQ(call.dstWidth, 30);
    EXPECT_EQ(call.dstHeight, 20);
    EXPECT_EQ(call.scale, 1.0f);
    EXPECT_EQ(*data->srcImage(), expected);
    EXPECT_EQ(*data->viewImage(), expected);
    EXPECT_TRUE(traceHas(marker("OQ-OvImageData::setup(), PS2QImage()", kEnd)));
}

TEST_F(ViewComposition, UpdateOfTheWholeImageInOriginalModeRedrawsWithoutTheEngine)
{
    TestImage image(30, 20);
    auto data = image.imageData(window);
    data->setInRectDec(QRect(0, 0, 10, 10), 1);
    data->doParamChanged(&window.params);
    data->modeChange(data->imageRect(), modeValue(ViewMode::Original));
    QSignalSpy updates(data.get(), &OvImageData::updateView);

    data->requestUpdate(QRect());
    EXPECT_EQ(filterCalls().size(), 1u);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0][0].toRect(), QRect(0, 0, 30, 20));
    EXPECT_EQ(*data->viewImage(), *data->srcImage());
}

TEST_F(ViewComposition, UpdateInPreviewModeRecomputesTheRectangle)
{
    TestImage image(30, 20);
    auto data = image.imageData(window);
    QSignalSpy updates(data.get(), &OvImageData::updateView);
    data->requestUpdate(QRect(2, 3, 12, 8));
    ASSERT_EQ(filterCalls().size(), 1u);
    EXPECT_EQ(filterCalls()[0].job.width, 12);
    EXPECT_EQ(data->inRect(), QRect(2, 3, 12, 8));
    ASSERT_EQ(updates.size(), 2);  // the computation's, then the request's
    EXPECT_EQ(updates[1][0].toRect(), QRect(2, 3, 12, 8));
}

TEST_F(ViewComposition, BackToThePreviewAfterAPanRecomputesAndAfterASmallMoveRecomposes)
{
    TestImage image(30, 20);
    auto data = image.imageData(window);
    data->setInRectDec(QRect(0, 0, 10, 10), 1);
    data->doParamChanged(&window.params);
    ASSERT_EQ(filterCalls().size(), 1u);

    // Panned while the original shows: the preview is stale.
    data->modeChange(data->imageRect(), modeValue(ViewMode::Original));
    data->modeChange(data->imageRect(), modeValue(ViewMode::Original));  // the same mode: nothing
    data->setInRectDec(QRect(10, 5, 10, 10), modeValue(ViewMode::Preview));
    EXPECT_TRUE(data->needsUpdate());
    data->modeChange(data->imageRect(), modeValue(ViewMode::Preview));
    EXPECT_EQ(filterCalls().size(), 2u);
    EXPECT_EQ(filterCalls()[1].job.width, 10);

    // A click-sized move keeps the stored preview: switching back only recomposes it.
    data->modeChange(data->imageRect(), modeValue(ViewMode::Original));
    data->setInRectDec(QRect(11, 5, 10, 10), 1);
    data->setNeedsUpd();
    QSignalSpy updates(data.get(), &OvImageData::updateView);
    data->modeChange(QRect(10, 5, 10, 10), modeValue(ViewMode::Preview));
    EXPECT_EQ(filterCalls().size(), 2u);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(data->viewImage()->copy(QRect(10, 5, 10, 10)), *data->resultImage());
}

TEST_F(ViewComposition, TheRegionOfInterestIsClippedAndOnlyStored)
{
    TestImage image(30, 20);
    auto data = image.imageData(window);
    data->setRoi(QRect(QPoint(25, 15), QPoint(40, 40)));
    EXPECT_EQ(data->roi(), QRect(QPoint(25, 15), QPoint(29, 19)));
    EXPECT_TRUE(filterCalls().empty());
}

}  // namespace
