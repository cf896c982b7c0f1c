// TIFF files: the first page, contiguous 8- or 16-bit unsigned grey or RGB, extra samples kept
// (the first is taken as alpha when the file does not say), in strips or tiles. The ICC profile,
// the lossless compression and predictor, the orientation and the resolution are carried.
#pragma once

#include "FileSettings.h"
#include "ImagePixels.h"
#include "InputFile.h"
#include "LoadedImage.h"

#include <memory>

namespace ov::imageio {

// Throws ImageIOError.
std::unique_ptr<LoadedImage> readTiff(const InputFile& file);
void writeTiff(int fd, const FileSettings& settings, const ImagePixels& pixels);

}  // namespace ov::imageio
