/*
 * Reads and writes 8-bit RGB PNG files through libpng's simplified interface, reporting a failure
 * as libpng's message in error rather than by throwing.
 */
#include "PngFile.h"

#include <png.h>

#include <cstring>

namespace ov {

std::optional<RgbImage> readPng(const std::string& path, std::string& error)
{
    png_image png;
    // The simplified interface needs its control structure zeroed and its version set before the
    // first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = png.message;
        return std::nullopt;
    }
    // Set after the header is read, so libpng converts whatever the file holds to 8-bit RGB;
    // PNG_IMAGE_SIZE depends on this format.
    png.format = PNG_FORMAT_RGB;
    RgbImage image;
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means packed rows of width x 3 bytes, the layout RgbImage keeps.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

bool writePng(const std::string& path, const RgbImage& image, std::string& error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), image.rowBytes(), nullptr)) {
        error = png.message;
        return false;
    }
    return true;
}

}  // namespace ov
