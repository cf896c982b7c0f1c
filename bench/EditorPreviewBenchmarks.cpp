// Speed of the editor's preview after a parameter change, as the user waits for it: the engine
// call over the visible region, its display conversion and the composition into the view image
// (MyImageData::doParamChanged), with the real engine. A 1280 x 800 view of a 6000 x 4000 image
// made from the sample photograph, at the fit zoom (every 5th pixel of the whole image) and at
// 100 % (the centre 1280 x 800), with the default values and with a typical flattening
// (BVSZ 0.8, DK 1), with 8-bit and at the fit zoom also with 16-bit samples. Milliseconds per
// preview.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/OvImProc.h"
#include "hostrows/HostRowLayout.h"
#include "image/HostRowConversion.h"
#include "image/MyImageData.h"
#include "image/OvWindowApi.h"
#include "ovbridge/ParamsTable.h"
#include "window/OvImage.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr QSize kView(1280, 800);

// The window as the image data sees it: the parameters, a progress display that only serves
// events, as the window's does.
class BenchWindow : public OvWindowApi {
public:
    const piParam& currentParameters() const override { return params; }
    void setParams(const piParam& p) override { params = p; }
    void setProgressText(const QString&) override {}
    void showProgress(int, int) override { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    void failRun(const std::optional<QString>&) override { failed = true; }
    const QWidget* displayWidget() const override { return nullptr; }

    piParam params = ov::defaultParams();
    bool failed = false;
};

// The photograph enlarged to 6000 x 4000 as 8-bit or 16-bit host rows (each sample v as v x 128),
// and its display copy.
struct BenchImage {
    explicit BenchImage(int pixelType) : pixelType(pixelType)
    {
        const QImage photo = QImage(QString(OV_DEFAULT_SOURCE_DIR) + "/samples/astronaut.png")
                                 .scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB888);
        const bool sixteen = pixelType == PS_RGB16;
        rowBytes = int(ov::rowBytesFor(kWidth, sixteen ? 6 : 3));
        host.assign(std::size_t(rowBytes) * kHeight + 64, 0);
        for (int y = 0; y < kHeight && !photo.isNull(); ++y) {
            uchar* row = &host[std::size_t(y) * rowBytes];
            if (!sixteen) {
                std::memcpy(row, photo.constScanLine(y), std::size_t(kWidth) * 3);
                continue;
            }
            for (int i = 0; i < kWidth * 3; ++i) {
                const std::uint16_t v = std::uint16_t(photo.constScanLine(y)[i] * 128);
                std::memcpy(row + 2 * i, &v, 2);
            }
        }
        display = QImage(kWidth, kHeight, QImage::Format_ARGB32);
        if (sixteen)
            rgb16ToQImage(kWidth, kHeight, host.data(), rowBytes, display.bits(), int(display.bytesPerLine()));
        else
            rgb8ToQImage(kWidth, kHeight, host.data(), rowBytes, display.bits(), int(display.bytesPerLine()));
    }

    int pixelType = PS_RGB8;
    int rowBytes = 0;
    std::vector<uchar> host;
    QImage display;
};

BenchImage& benchImage(int pixelType)
{
    static BenchImage image8(PS_RGB8);
    if (pixelType != PS_RGB16)
        return image8;
    static BenchImage image16(PS_RGB16);
    return image16;
}

void previewAfterChange(benchmark::State& state, bool fitZoom, bool flattening, int pixelType = PS_RGB8)
{
    static ScopedImProc binding(std::make_unique<OvImProc>(QString(OV_ENGINE_DIR) + "/ovibrevinor30"));
    BenchImage& image = benchImage(pixelType);
    BenchWindow window;
    MyImageData data(&window);
    data.init(kWidth, kHeight, image.display.bits(), int(image.display.bytesPerLine()), image.host.data(),
              image.rowBytes, image.pixelType);
    data.setup();
    if (fitZoom) {
        const double zoom = std::min(double(kView.width()) / kWidth, double(kView.height()) / kHeight);
        data.setInRectDec(QRect(0, 0, kWidth, kHeight), OvImage::decForZoom(zoom));
    } else {
        data.setInRectDec(QRect(QPoint((kWidth - kView.width()) / 2, (kHeight - kView.height()) / 2), kView), 1);
    }
    if (flattening) {
        window.params.BVSZ = 0.8;
        window.params.DK = 1.0;
    }
    for (auto _ : state) {
        data.doParamChanged(&window.params);
        // What the user sees after the change: the view image (the processed preview's full-size
        // copy is made only when the view shows it again).
        benchmark::DoNotOptimize(data.viewImage()->constBits());
        benchmark::ClobberMemory();
    }
    if (window.failed)
        state.SkipWithError("the preview failed");
    state.SetLabel(QString("%1 x %2 at dec %3")
                       .arg(data.inRect().width() / data.dec())
                       .arg(data.inRect().height() / data.dec())
                       .arg(data.dec())
                       .toStdString());
}

// The engine call of the same preview alone (the region copied out at its decimation, filtered),
// to tell the engine's share from the display conversion and composition.
void engineCallAlone(benchmark::State& state, bool fitZoom, bool flattening, int pixelType = PS_RGB8)
{
    static ScopedImProc binding(std::make_unique<OvImProc>(QString(OV_ENGINE_DIR) + "/ovibrevinor30"));
    BenchImage& image = benchImage(pixelType);
    BenchWindow window;
    MyImageData data(&window);
    data.init(kWidth, kHeight, image.display.bits(), int(image.display.bytesPerLine()), image.host.data(),
              image.rowBytes, image.pixelType);
    const QRect region = fitZoom ? QRect(0, 0, kWidth, kHeight)
                                 : QRect(QPoint((kWidth - kView.width()) / 2, (kHeight - kView.height()) / 2), kView);
    const int dec =
        fitZoom ? OvImage::decForZoom(std::min(double(kView.width()) / kWidth, double(kView.height()) / kHeight)) : 1;
    const int width = region.width() / dec;
    const int height = region.height() / dec;
    const int rowBytes = int(ov::rowBytesFor(width, pixelType == PS_RGB16 ? 6 : 3));
    std::vector<uchar> in(std::size_t(rowBytes) * (height + 1)), out(in.size());
    data.getInRectData(region, dec, in.data(), rowBytes);
    if (flattening) {
        window.params.BVSZ = 0.8;
        window.params.DK = 1.0;
    }
    for (auto _ : state) {
        const int rc = data.procImData(&window.params, pixelType, width, height, in.data(), rowBytes, out.data(),
                                       rowBytes, dec, 0, 0);
        if (rc != 1)
            state.SkipWithError("the engine failed");
    }
}

BENCHMARK_CAPTURE(engineCallAlone, fit_flattening, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(engineCallAlone, fit_flattening_16bit, true, true, PS_RGB16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(engineCallAlone, full_size_flattening, false, true)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(previewAfterChange, fit_defaults, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(previewAfterChange, fit_flattening, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(previewAfterChange, fit_flattening_16bit, true, true, PS_RGB16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(previewAfterChange, full_size_defaults, false, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(previewAfterChange, full_size_flattening, false, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
