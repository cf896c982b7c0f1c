/*
 * Accepts an image with pixels, a positive size and rows of 3 × width bytes.
 */
#include "autolevel/Rgb8Image.h"

namespace ov {

bool isUsableRgb8Image(const Rgb8Image& image) noexcept
{
    return image.data != nullptr && image.width > 0 && image.height > 0 && image.rowBytes >= ptrdiff_t{3} * image.width;
}

}  // namespace ov
