#pragma once

#include <cstdint>

#include "autolevel/Rgb8Image.h"

namespace ov {

// What ovRGB2YCbCrAutoLevel shows of the image's BT.601 YCbCr form.
enum class YCbCrView : int32_t {
    Rgb = 0,       // the image itself, with the automatic gain
    Luma = 1,      // Y as grey, with the automatic gain
    Chroma = 2,    // Cb and Cr over a neutral luma of 128, with a common contrast
    BlueDiff = 3,  // Cb as grey, with its contrast
    RedDiff = 4,   // Cr as grey, with its contrast
};

// Replaces the image by the chosen view (PreviewAutoLevel.h and ChromaStretch.h for the gain
// and the contrast, applied only when target > 1). Returns 1, or 0 with nothing changed
// when mode is not one of the views. Throws std::bad_alloc when the YCbCr planes cannot be
// allocated (before anything is changed).
int32_t rgbToYCbCrAutoLevel(const Rgb8Image& image, int32_t mode, int32_t target);

}  // namespace ov
