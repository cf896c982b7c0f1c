/*
 * Answers questions about a PSPixelType code, such as its channel count and the address of one
 * pixel.
 */
#include "pixels/PixelType.h"

#include <cstddef>

namespace ov {

int32_t psChannelCount(int32_t type) noexcept
{
    switch (type) {
    case PS_RGB8:
    case PS_RGB16:
    case PS_XRGB8:
    case PS_XRGB16:
        return 3;
    case PS_GRAY8:
    case PS_GRAY16:
        return 1;
    default:
        return 0;
    }
}

uint8_t* psPixelAddress(int32_t type, uint8_t* pixels, int32_t rowBytes, int32_t x, int32_t y) noexcept
{
    const int32_t bpp = psBytesPerPixel(type);
    // A size of zero marks an invalid code, so no address is formed.
    if (bpp == 0)
        return nullptr;
    // The offset is computed in ptrdiff_t: y 40000 times rowBytes 60000 would overflow int32.
    return pixels + static_cast<ptrdiff_t>(y) * rowBytes + static_cast<ptrdiff_t>(x) * bpp;
}

const uint8_t* psPixelAddress(int32_t type, const uint8_t* pixels, int32_t rowBytes, int32_t x, int32_t y) noexcept
{
    // The const overload reuses the mutable one and returns the result as const again.
    return psPixelAddress(type, const_cast<uint8_t*>(pixels), rowBytes, x, y);
}

}  // namespace ov
