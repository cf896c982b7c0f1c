// A host image with a pattern, its display copy as main builds it, and an image data over both.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

#include "image/MyImageData.h"

class TestImage {
public:
    // pixelType 1 (8-bit) or 3 (16-bit); every sample differs from its neighbours.
    TestImage(int width, int height, int pixelType = 1);
    // The bundled photograph (samples/astronaut.png below OV_SOURCE_DIR) as 8-bit host rows with
    // their display copy; an empty image when the file cannot be read.
    static TestImage samplePhoto();

    int width() const { return w; }
    int height() const { return h; }
    int pixelType() const { return type; }
    int rowBytes() const { return stride; }
    std::uint8_t* rows() { return host.data(); }
    // Sample c (0 R, 1 G, 2 B) of pixel (x, y) of the host rows.
    int sample(int x, int y, int c) const;
    // The display pixel that main makes of pixel (x, y).
    QRgb displayPixel(int x, int y) const { return display.pixel(x, y); }

    // The display copy's pixels and row stride, as main hands them to the window.
    uchar* displayBits() { return display.bits(); }
    int displayRowBytes() const { return int(display.bytesPerLine()); }

    // An image data over this image, initialised as the window does.
    std::unique_ptr<MyImageData> imageData(OvWindowApi& window);

private:
    int w, h, type, stride;
    std::vector<std::uint8_t> host;
    QImage display;
};
