// The TIFF fields a save keeps because they describe the image rather than its encoding: the
// descriptive texts, XMP and IPTC of the image's directory, and the EXIF and GPS directories.
#pragma once

#include "FileSettings.h"

#include <tiffio.h>

#include <vector>

namespace ov::imageio {

// The kept fields of the image directory the handle is on, read after the pixels (reading the
// EXIF and GPS directories leaves the handle on them). A directory that cannot be read is left out.
void readDescriptiveFields(TIFF* tif, TiffSettings& settings);

// Writes the EXIF and GPS directories; to be called on a handle that has written nothing else
// yet. Afterwards the handle is on a new image directory that carries the fields of settings,
// with the EXIF and GPS pointers. False when libtiff refuses a step.
bool writeDescriptiveFields(TIFF* out, const TiffSettings& settings);

}  // namespace ov::imageio
