// A patterned host image with its display copy, and an image data over both.
#include "support/TestImage.h"

#include <cstring>

#include "hostrows/HostRowLayout.h"
#include "image/HostRowConversion.h"
#include "ovibrevinor30.h"

namespace {

// Each channel steps by a different amount, so neighbouring samples differ; for example x=1, y=2,
// c=0 gives 7+26 = 33, which stays 33 for 8-bit and becomes 33*128 + 1 = 4225 for 16-bit.
int patternSample(int x, int y, int c, int pixelType)
{
    const int v = (x * 7 + y * 13 + c * 50) % 251;
    return pixelType == 3 ? v * 128 + (x % 128) : v;
}

}  // namespace

// The host rows are laid out with the stride from ov::rowBytesFor, and the buffer is 64 bytes
// longer than stride times height; the display copy is ARGB32, matching what the conversions below
// write.
TestImage::TestImage(int width, int height, int pixelType)
    : w(width), h(height), type(pixelType), stride(int(ov::rowBytesFor(width, psBytesPerPixel(pixelType)))),
      host(std::size_t(stride) * std::size_t(height) + 64), display(width, height, QImage::Format_ARGB32)
{
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int v = patternSample(x, y, c, type);
                if (type == 3) {
                    const std::uint16_t s = std::uint16_t(v);
                    // A 16-bit pixel takes 6 bytes with samples at 2*c; memcpy writes each sample
                    // in native byte order without needing an aligned address.
                    std::memcpy(&host[std::size_t(y) * stride + std::size_t(x) * 6 + 2 * c], &s, 2);
                } else {
                    host[std::size_t(y) * stride + std::size_t(x) * 3 + c] = std::uint8_t(v);
                }
            }
        }
    }
    // The display copy is made from the finished host rows, so every display pixel follows its
    // host sample.
    if (type == 3)
        rgb16ToQImage(w, h, host.data(), stride, display.bits(), int(display.bytesPerLine()));
    else
        rgb8ToQImage(w, h, host.data(), stride, display.bits(), int(display.bytesPerLine()));
}

TestImage TestImage::samplePhoto()
{
    // Converting to RGB888 makes each scanline w*3 bytes, the 8-bit host layout; an unreadable
    // file gives a null image of size 0 x 0, hence an empty TestImage.
    const QImage photo =
        QImage(qEnvironmentVariable("OV_SOURCE_DIR") + "/samples/astronaut.png").convertToFormat(QImage::Format_RGB888);
    // The 8-bit constructor fills the pattern first; the copy below overwrites every host row with
    // the photograph.
    TestImage image(photo.width(), photo.height());
    for (int y = 0; y < image.h; ++y)
        std::memcpy(&image.host[std::size_t(y) * image.stride], photo.constScanLine(y), std::size_t(image.w) * 3);
    rgb8ToQImage(image.w, image.h, image.host.data(), image.stride, image.display.bits(),
                 int(image.display.bytesPerLine()));
    return image;
}

// Reads the same layout the constructor writes: 6 bytes a pixel for type 3, 3 bytes otherwise.
int TestImage::sample(int x, int y, int c) const
{
    if (type == 3) {
        std::uint16_t s;
        std::memcpy(&s, &host[std::size_t(y) * stride + std::size_t(x) * 6 + 2 * c], 2);
        return s;
    }
    return host[std::size_t(y) * stride + std::size_t(x) * 3 + c];
}

std::unique_ptr<MyImageData> TestImage::imageData(OvWindowApi& window)
{
    auto data = std::make_unique<MyImageData>(&window);
    data->init(w, h, display.bits(), int(display.bytesPerLine()), host.data(), stride, type);
    return data;
}
