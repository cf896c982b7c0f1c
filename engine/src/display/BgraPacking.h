#pragma once

#include "display/HostImageView.h"
#include "primitives/Pixels8u4View.h"

namespace ov {

// Writes the top-left target.width x target.height pixels of a three-colour host image
// (codes 1, 3, 5, 6) into the target as the bytes B, G, R, 255: the layout of a 32-bit RGB
// display image on a little-endian machine. Colour samples are read after the first sample
// for the X-RGB codes. An 8-bit sample is taken as it is; a 16-bit sample s gives 255 when
// s >= 32768 and s >> 7 otherwise. Rows are converted in parallel. The caller keeps the
// target inside the image.
void packBgra(const HostImageView& image, const Pixels8u4View& target) noexcept;

}  // namespace ov
