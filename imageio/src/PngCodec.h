// PNG files: 8- and 16-bit grey, grey with alpha, RGB and RGBA; palettes, sub-byte grey and
// transparency chunks are widened to one of those on reading. The iCCP profile is carried.
#pragma once

#include "FileSettings.h"
#include "ImagePixels.h"
#include "InputFile.h"
#include "LoadedImage.h"

#include <memory>

namespace ov::imageio {

// Throws ImageIOError.
std::unique_ptr<LoadedImage> readPng(const InputFile& file);
void writePng(int fd, const FileSettings& settings, const ImagePixels& pixels);

}  // namespace ov::imageio
