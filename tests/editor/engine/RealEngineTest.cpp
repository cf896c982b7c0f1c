// The editor's binding and preview computation on the real engine library and the bundled photo.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

#include "core/ThrownText.h"
#include "engine/OvImProc.h"
#include "image/HostRowConversion.h"
#include "image/MyImageData.h"
#include "ovbridge/RunRecord.h"
#include "support/EditorFixture.h"
#include "support/RealEngineBinding.h"
#include "support/TestImage.h"

namespace {

class RealEngine : public OnRealEngine<> {
protected:
    // Each test gets its own trace and window, which receives the progress and failure reports.
    ScopedTrace trace;
    FakeWindow window;
};

TEST_F(RealEngine, ComputesAPreviewOfTheBundledPhoto)
{
    TestImage photo = TestImage::samplePhoto();
    ASSERT_GT(photo.width(), 0);
    const int w = photo.width(), h = photo.height();

    MyImageData data(&window);
    data.init(w, h, photo.displayBits(), photo.displayRowBytes(), photo.rows(), photo.rowBytes(), PS_RGB8);
    data.setup();
    data.setInRectDec(data.imageRect(), 2);
    window.params.BVSZ = 0.4;
    window.params.DK = 1.0;
    // Changing the parameters runs the engine on the photo and fills the result, view and source
    // images.
    data.doParamChanged(&window.params);

    ASSERT_FALSE(window.failure.has_value()) << window.log.back();
    ASSERT_NE(data.resultImage(), nullptr);
    ASSERT_EQ(data.resultImage()->size(), QSize(w, h));
    // Flattened and edged, but still the same photo.
    long long difference = 0;
    int changed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb a = data.viewImage()->pixel(x, y), b = data.srcImage()->pixel(x, y);
            const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            difference += d;
            changed += d != 0;
        }
    }
    // More than a tenth of the pixels must change, while the mean difference per channel stays
    // below 64.
    EXPECT_GT(changed, w * h / 10);
    EXPECT_LT(difference / (3LL * w * h), 64);
    // The last progress report must mark the run as complete.
    EXPECT_EQ(window.log.back(), "progress 100/100");
}

}  // namespace
