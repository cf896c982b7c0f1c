// The preview's pixels pinned by checksums on the real engine: the view image and the processed
// preview after a parameter change, at a decimation that enlarges the engine's output (as the
// fit zoom does) and at full size, for 8-bit and 16-bit images; and the view image again after
// the view has shown the source and the preview once more. Any change in how the preview is
// converted, enlarged or composed shows here as a changed checksum.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <ostream>

#include "core/ThrownText.h"
#include "engine/OvImProc.h"
#include "image/MyImageData.h"
#include "ovbridge/RunRecord.h"
#include "support/EditorFixture.h"
#include "support/RealEngineBinding.h"
#include "support/TestImage.h"

namespace {

// FNV-1a over the pixel bytes of rect (rows without their padding).
std::uint64_t checksum(const QImage& image, const QRect& rect)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uchar* row = image.constScanLine(y) + rect.left() * 4;
        for (int i = 0; i < rect.width() * 4; ++i) {
            h ^= row[i];
            h *= 1099511628211ULL;
        }
    }
    return h;
}

struct ChecksumCase {
    const char* name;
    int pixelType;
    int width;
    int height;
    QRect inRect;  // null: the whole image
    int dec;
    std::uint64_t view;    // the whole view image after the change
    std::uint64_t result;  // the processed preview of the in-rect
};

void PrintTo(const ChecksumCase& c, std::ostream* os) { *os << c.name; }

class PreviewChecksum : public OnRealEngine<testing::TestWithParam<ChecksumCase>> {
protected:
    ScopedTrace trace;
    FakeWindow window;
};

TEST_P(PreviewChecksum, ViewAndResultAfterAChangeKeepTheirPixels)
{
    const ChecksumCase& c = GetParam();
    TestImage image(c.width, c.height, c.pixelType);
    std::unique_ptr<MyImageData> data = image.imageData(window);
    data->setup();
    const QRect inRect = c.inRect.isNull() ? data->imageRect() : c.inRect;
    data->setInRectDec(inRect, c.dec);
    window.params.BVSZ = 0.8;
    window.params.DK = 1.0;
    data->doParamChanged(&window.params);
    ASSERT_FALSE(window.failure.has_value());

    const std::uint64_t view = checksum(*data->viewImage(), data->imageRect());
    ASSERT_NE(data->resultImage(), nullptr);
    ASSERT_EQ(data->resultImage()->size(), inRect.size());
    const std::uint64_t result = checksum(*data->resultImage(), data->resultImage()->rect());
    EXPECT_EQ(view, c.view);
    EXPECT_EQ(result, c.result);

    // The source shown, then the stored preview again without a new computation.
    data->modeChange(inRect, 0);
    EXPECT_EQ(checksum(*data->viewImage(), inRect), checksum(*data->srcImage(), inRect));
    data->setNeedsUpd();
    data->modeChange(inRect, 1);
    EXPECT_EQ(checksum(*data->viewImage(), data->imageRect()), c.view);
}

// The checksums were taken from the preview as it was composed before its work was spread over
// the threads and done in place in the view image.
INSTANTIATE_TEST_SUITE_P(Previews, PreviewChecksum,
                         testing::Values(ChecksumCase{"fit8", PS_RGB8, 1500, 1000, QRect(), 5, 0x24b8a1f3d23759d6ULL,
                                                      0x24b8a1f3d23759d6ULL},
                                         ChecksumCase{"fitOdd8", PS_RGB8, 1003, 701, QRect(), 3, 0x9dd9d8b0c5b15cd0ULL,
                                                      0x9dd9d8b0c5b15cd0ULL},
                                         ChecksumCase{"full8", PS_RGB8, 1500, 1000, QRect(300, 200, 640, 400), 1,
                                                      0x201b7b7d3ce5b182ULL, 0x3457f7b902b6f101ULL},
                                         ChecksumCase{"fit16", PS_RGB16, 1500, 1000, QRect(), 5, 0x73e6f84898c65ab2ULL,
                                                      0x73e6f84898c65ab2ULL},
                                         ChecksumCase{"part16", PS_RGB16, 1500, 1000, QRect(100, 50, 901, 603), 2,
                                                      0xf8a8e6df667e4ec8ULL, 0x499a0f1d9a122557ULL}),
                         [](const testing::TestParamInfo<ChecksumCase>& info) { return std::string(info.param.name); });

}  // namespace
