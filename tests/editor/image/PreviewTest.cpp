// The image data's preview computation over the fake engine: the regions and sizes the engine
// gets, the region copy, the edge strip, requests during a run, failures, its trace, thumbnail runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "engine/EngineCallbacks.h"
#include "parammap/EngineValues.h"
#include "support/EditorFixture.h"

namespace {

using Preview = EditorFixture;

// One row of the geometry table: the image and the requested region and decimation, then the
// expected values. width and height are the clipped region, which is the conversion's destination
// and the result image's size; outWidth and outHeight are the decimated size the engine gets;
// usedDec is the decimation actually applied.
struct GeometryCase {
    const char* name;
    int imageWidth, imageHeight, pixelType;
    QRect requested;  // null: the whole image
    int dec;
    // expected
    int width, height, usedDec, outWidth, outHeight, rowBytes;
    float scale;
};

void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

class PreviewGeometryTable : public EditorFixture, public testing::WithParamInterface<GeometryCase> {};

TEST_P(PreviewGeometryTable, TheEngineAndTheConversionGetTheRegionsSizes)
{
    // Taken by value, so the case stays valid whatever the fixture does with the parameter
    // storage.
    const GeometryCase c = GetParam();
    TestImage image(c.imageWidth, c.imageHeight, c.pixelType);
    auto data = image.imageData(window);
    window.params.BVSZ = 0.5;
    data->setInRectDec(c.requested.isNull() ? data->imageRect() : c.requested, c.dec);
    // A single change, so exactly one engine run and one conversion are expected below.
    data->doParamChanged(&window.params);

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();
    ASSERT_EQ(filterCalls().size(), 1u);
    const PSFilterJob& job = filterCalls()[0].job;
    EXPECT_EQ(job.type, c.pixelType);
    EXPECT_EQ(job.width, c.outWidth);
    EXPECT_EQ(job.height, c.outHeight);
    EXPECT_EQ(job.dec, c.usedDec);
    EXPECT_EQ(job.srcRowBytes, c.rowBytes);
    EXPECT_EQ(job.dstRowBytes, c.rowBytes);
    EXPECT_EQ(job.alloc, &memAllocProc);
    EXPECT_EQ(job.free, &memFreeProc);
    EXPECT_EQ(job.progress, &progressProc);
    // The window is passed as its ProgressHost base, so the pointer compared is that base
    // subobject's address and not necessarily the FakeWindow's own.
    EXPECT_EQ(job.user, static_cast<void*>(static_cast<ProgressHost*>(&window)));
    EXPECT_EQ(filterCalls()[0].reserved, 0);
    // Areas are mapped for the whole image, whatever the region and the decimation.
    EXPECT_EQ(filterCalls()[0].values.smoothArea,
              mapParams(window.params, std::max(c.imageWidth, c.imageHeight)).smoothArea);

    ASSERT_EQ(conversionCalls().size(), 1u);
    const FakeConversionCall& conversion = conversionCalls()[0];
    EXPECT_EQ(conversion.image.type, c.pixelType);
    EXPECT_EQ(conversion.image.width, c.outWidth);
    EXPECT_EQ(conversion.image.height, c.outHeight);
    EXPECT_EQ(conversion.image.rowBytes, c.rowBytes);
    EXPECT_EQ(conversion.dstWidth, c.width);
    EXPECT_EQ(conversion.dstHeight, c.height);
    EXPECT_EQ(conversion.scale, c.scale);

    ASSERT_NE(data->resultImage(), nullptr);
    EXPECT_EQ(data->resultImage()->size(), QSize(c.width, c.height));
    // After a finished run the preview is no longer stale, nothing is running, and the last thing
    // logged is the full progress.
    EXPECT_FALSE(data->needsUpdate());
    EXPECT_FALSE(data->busy());
    EXPECT_EQ(window.progressText, "processing...");
    EXPECT_EQ(window.log.back(), "progress 100/100");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewGeometryTable,
    testing::Values(
        GeometryCase{"OddWidthAtDec2", 101, 50, PS_RGB8, {}, 2, 101, 50, 2, 50, 25, 160, 2.0f},
        GeometryCase{"RowOfExactlySixteenBytesMultiple", 96, 10, PS_RGB8, {}, 1, 96, 10, 1, 96, 10, 304, 1.0f},
        GeometryCase{"SixteenBitAtDec2", 50, 20, PS_RGB16, {}, 2, 50, 20, 2, 25, 10, 160, 2.0f},
        GeometryCase{"SixteenBitAtDec1", 50, 20, PS_RGB16, {}, 1, 50, 20, 1, 50, 20, 304, 1.0f},
        // A 3 x 4000 selection at the fit zoom of the view (dec 8): decimated no further than 3.
        GeometryCase{"ThinImageAtFitZoom", 3, 4000, PS_RGB8, {}, 8, 3, 4000, 3, 1, 1333, 16, 3.0f},
        GeometryCase{"LowRegionInside", 200, 100, PS_RGB8, {10, 20, 30, 3}, 4, 30, 3, 3, 10, 1, 32, 3.0f},
        GeometryCase{
            "RegionClippedAtTheCorner", 200, 100, PS_RGB8, {150, 90, 100, 100}, 4, 50, 10, 4, 12, 2, 48, 50.0f / 12.0f},
        GeometryCase{"DecBelowOne", 40, 30, PS_RGB8, {}, 0, 40, 30, 1, 40, 30, 128, 1.0f}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

TEST_F(Preview, AnEmptyRegionCallsNoEngine)
{
    TestImage image(20, 10);
    auto data = image.imageData(window);
    // Nothing happens both before any region is set and for a region that lies wholly outside the
    // image.
    data->doParamChanged(&window.params);        // no region yet
    data->setInRectDec(QRect(30, 30, 5, 5), 1);  // outside the image
    data->doParamChanged(&window.params);
    EXPECT_TRUE(filterCalls().empty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(data->busy());
}

// With a decimation that does not divide the region, the enlarged output leaves a strip at the
// right and bottom: it shows the source, never uninitialised memory.
TEST_F(Preview, TheEdgeStripBeyondTheEnlargedOutputShowsTheSource)
{
    // At dec 2 the enlarged output covers 100 x 50, so each size leaves a one-pixel strip, one at
    // the right and one at the bottom.
    for (QSize size : {QSize(101, 50), QSize(100, 51)}) {
        TestImage image(size.width(), size.height());
        auto data = image.imageData(window);
        data->setInRectDec(data->imageRect(), 2);
        data->doParamChanged(&window.params);
        const QImage& result = *data->resultImage();
        ASSERT_EQ(result.size(), size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const bool enlarged = x < 100 && y < 50;
                // The block's top-left pixel: for x = 5 and y = 3 this is (4, 2).
                const int sx = x - x % 2, sy = y - y % 2;
                // Inside the enlarged output each channel is expected to be 255 minus the block's
                // top-left sample; in the strip the source's display pixel is expected.
                const QRgb expected = enlarged ? qRgb(255 - image.sample(sx, sy, 0), 255 - image.sample(sx, sy, 1),
                                                      255 - image.sample(sx, sy, 2))
                                               : image.displayPixel(x, y);
                ASSERT_EQ(result.pixel(x, y), expected) << "at " << x << ", " << y;
                // The view image must hold the same pixels, so the result has been composed into
                // it.
                ASSERT_EQ(data->viewImage()->pixel(x, y), expected) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(Preview, RegionCopyTakesTheTopLeftPixelOfEveryBlock)
{
    for (int type : {PS_RGB8, PS_RGB16}) {
        TestImage image(10, 7, type);
        auto data = image.imageData(window);
        const int pixelBytes = psBytesPerPixel(type);
        for (int dec : {1, 2, 3}) {
            for (QRect rect : {QRect(1, 1, 8, 6), QRect(7, 2, 3, 5), QRect(0, 0, 10, 7)}) {
                SCOPED_TRACE(testing::Message() << "type " << type << " dec " << dec << " rect " << rect.x() << ","
                                                << rect.y() << " " << rect.width() << "x" << rect.height());
                const int rowBytes = 80;
                // Eight rows of 80 bytes filled with 0xEE, so any byte written outside the whole
                // blocks shows.
                std::vector<uchar> out(std::size_t(rowBytes) * 8, 0xEE);
                ASSERT_TRUE(data->getInRectData(rect, dec, out.data(), rowBytes));
                // Only whole blocks are copied: a 3 x 5 rect at dec 2 gives 1 column and 2 rows.
                const int cols = rect.width() / dec, rows = rect.height() / dec;
                for (int i = 0; i < 8; ++i) {
                    for (int j = 0; j < rowBytes / pixelBytes; ++j) {
                        const uchar* pixel = out.data() + i * rowBytes + j * pixelBytes;
                        for (int c = 0; c < 3; ++c) {
                            int value;
                            if (type == PS_RGB16) {
                                std::uint16_t s;
                                std::memcpy(&s, pixel + 2 * c, 2);
                                value = s;
                            } else {
                                value = pixel[c];
                            }
                            if (i < rows && j < cols)
                                ASSERT_EQ(value, image.sample(rect.left() + j * dec, rect.top() + i * dec, c));
                            else
                                ASSERT_EQ(value, type == PS_RGB16 ? 0xEEEE : 0xEE) << "written outside";
                        }
                    }
                }
            }
        }
    }
}

TEST_F(Preview, RegionCopyRefusesRectanglesOutsideTheImage)
{
    TestImage image(10, 7);
    auto data = image.imageData(window);
    std::vector<uchar> out(1024, 0);
    EXPECT_FALSE(data->getInRectData(QRect(5, 0, 6, 2), 1, out.data(), 32));   // right edge at 10
    EXPECT_FALSE(data->getInRectData(QRect(0, 5, 2, 3), 1, out.data(), 32));   // bottom edge at 7
    EXPECT_FALSE(data->getInRectData(QRect(-1, 0, 2, 2), 1, out.data(), 32));  // left of the image
    EXPECT_FALSE(data->getInRectData(QRect(0, -2, 2, 2), 1, out.data(), 32));  // above it
    EXPECT_FALSE(data->getInRectData(QRect(0, 0, 2, 2), 0, out.data(), 32));   // no decimation
    // A 2 x 2 rect at dec 3 holds no whole block, so the copy succeeds and writes nothing.
    EXPECT_TRUE(data->getInRectData(QRect(0, 0, 2, 2), 3, out.data(), 32));    // no whole block: nothing
    // The buffer is still all zero, so none of the refused calls wrote anything either.
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 1024);
}

// Events served by the progress display can ask for another preview; it is dropped while one
// runs and computed once afterwards, with the latest parameters and region.
TEST_F(Preview, ARequestDuringAComputationIsDroppedThenRunOnceMore)
{
    TestImage image(64, 48);
    auto data = image.imageData(window);
    data->setInRectDec(data->imageRect(), 2);
    int requests = 0;
    // Only the first progress report changes the parameters and the region and asks twice for a
    // preview while the first run is busy.
    window.onProgress = [&](int done, int total) {
        if (requests++ > 0)
            return;
        window.params.BVSZ = 0.75;
        data->setInRectDec(QRect(8, 8, 16, 16), 1);
        data->doParamChanged(&window.params);
        data->doParamChanged(&window.params);
    };
    data->doParamChanged(&window.params);

    EXPECT_TRUE(traceHas(marker("OQ-MyImageData::doProc(), end", kReentryBlocked)));
    ASSERT_EQ(filterCalls().size(), 2u);
    // The first run uses the region set before the run at dec 2, 64 / 2 = 32, and the parameters
    // from before the change.
    EXPECT_EQ(filterCalls()[0].job.width, 32);
    EXPECT_EQ(filterCalls()[0].values.smoothArea, 0.0f);
    // The single further run uses the latest 16 x 16 region at dec 1, with the new size mapped for
    // the image's longer side of 64.
    EXPECT_EQ(filterCalls()[1].job.width, 16);
    EXPECT_EQ(filterCalls()[1].job.dec, 1);
    EXPECT_EQ(filterCalls()[1].values.smoothArea, mapParams(window.params, 64).smoothArea);
    EXPECT_EQ(data->resultImage()->size(), QSize(16, 16));
    EXPECT_FALSE(data->busy());
}

// A failed preview shows its box and ends the run through the window: nothing is thrown through
// the event loop, and no further preview is computed.
TEST_F(Preview, AnEngineFailureEndsTheRunWithItsBox)
{
    TestImage image(40, 30);
    auto data = image.imageData(window);
    data->setInRectDec(data->imageRect(), 1);
    engine.state().filterResult = -4;

    QObject scope;
    // The change is made from inside the event loop, so anything thrown would have to pass through
    // exec.
    QTimer::singleShot(0, &scope, [&] { data->doParamChanged(&window.params); });
    // Exiting with 1 here lets the expected 0 show that the loop was ended some other way.
    QTimer::singleShot(10000, &scope, [] { QCoreApplication::exit(1); });  // a watchdog, should nothing end it
    int code = -1;
    EXPECT_NO_THROW(code = QCoreApplication::exec());
    EXPECT_EQ(code, 0);

    EXPECT_EQ(boxes, QStringList{"Proc Engine Error - Error Code: 996"});
    ASSERT_TRUE(window.failure.has_value());
    // failure is set once the run has been ended through the window and holds the message it was
    // given.
    EXPECT_EQ(*window.failure, std::optional<QString>("Proc Engine Error"));
    EXPECT_TRUE(data->runFailed());
    EXPECT_FALSE(data->busy());
    EXPECT_TRUE(traceHas("Error - Proc Engine Error - Error Code: 996"));

    // After the failure neither a change nor an update request runs the engine or shows another
    // box.
    data->doParamChanged(&window.params);
    data->requestUpdate(QRect());
    EXPECT_EQ(filterCalls().size(), 1u);
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(Preview, AFailedRegionCopyEndsTheRunWithBox1005)
{
    MyImageData data(&window);
    QImage display(40, 30, QImage::Format_ARGB32);
    // No host rows and a row size of 0, so the region copy fails before the engine is called.
    data.init(40, 30, display.bits(), int(display.bytesPerLine()), nullptr, 0, PS_RGB8);  // no host rows
    data.setInRectDec(data.imageRect(), 1);
    data.doParamChanged(&window.params);
    EXPECT_EQ(boxes, QStringList{"GetInRectData failure - Error Code: 1005"});
    EXPECT_EQ(window.failure, std::optional<std::optional<QString>>(QString("getInRectData failure")));
    EXPECT_TRUE(traceHas(marker("OA:DoProc() - getInRectData", kFailure)));
    EXPECT_TRUE(filterCalls().empty());
}

TEST_F(Preview, TheEngineRunIsTraced)
{
    TestImage image(20, 10);
    auto data = image.imageData(window);
    data->setInRectDec(data->imageRect(), 1);
    data->doParamChanged(&window.params);
    const QByteArray expectedInOrder[] = {
        marker("OQ-MyImageData::doProc()", kBegin),
        marker("OQ-MyImageData::procImData()", kBegin),
        marker("OQ: procInRect()-start dllproc", kStart),
        "OQ-MyImageData::procImData() - end, rc - 1",
        marker("OQ-MyImageData::doProc(), PSImage2QImage()", kBegin),
        marker("OQ-MyImageData::doProc(), PSImage2QImage()", kEnd),
        "OQ-OvImageData::makeViewImage(), rect - 0, 0, 20, 10",
        marker("OQ-MyImageData::doProc()", kEnd),
    };
    qsizetype from = 0;
    for (const QByteArray& line : expectedInOrder) {
        // Each line is searched from where the previous one was found, so the order is checked;
        // the added newline makes the line match up to the end of a trace line.
        const qsizetype at = traceDevice->contents().indexOf(line + "\n", from);
        ASSERT_GE(at, 0) << line.constData();
        from = at;
    }
}

TEST_F(Preview, ThumbnailRunsUseTheWholeImagesSizeAndNoProgress)
{
    TestImage image(400, 300, PS_RGB16);
    auto data = image.imageData(window);
    const std::unique_ptr<QImage> small = data->makeScaledSrc(8);
    ASSERT_NE(small, nullptr);
    // 400 / 8 = 50 and 300 / 8 = 37.5; keeping 4 : 3 with 37 rows gives 49 columns.
    EXPECT_EQ(small->size(), QSize(49, 37));  // fits 50 x 37 with the aspect ratio 4 : 3
    EXPECT_EQ(data->makeScaledSrc(0)->size(), QSize(400, 300));

    // 50 pixels of 6 bytes, 300 bytes, take a 304-byte stride, for 37 rows.
    std::vector<uchar> src(304 * 37), dst(304 * 37);
    window.params.BVSZ = 0.5;
    EXPECT_EQ(data->procBufData(&window.params, src.data(), dst.data(), 50, 37, 304, 8), 1);
    ASSERT_EQ(filterCalls().size(), 1u);
    const PSFilterJob& job = filterCalls()[0].job;
    EXPECT_EQ(job.type, PS_RGB16);
    EXPECT_EQ(job.srcRowBytes, 304);
    EXPECT_EQ(job.dstRowBytes, 304);
    EXPECT_EQ(job.dec, 8);
    // A thumbnail run passes no progress callback and logs nothing in the window.
    EXPECT_EQ(job.progress, nullptr);
    // The areas are mapped for the whole image's longer side, 400, not for the 50-pixel buffer.
    EXPECT_EQ(filterCalls()[0].values.smoothArea, mapParams(window.params, 400).smoothArea);
    EXPECT_TRUE(window.log.empty());
}

}  // namespace
