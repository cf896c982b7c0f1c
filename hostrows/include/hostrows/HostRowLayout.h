// The layout of host rows: the image rows the editor works on in place, as the plug-in module hands
// them over in the image segment and the image-file library in stand-alone mode. Header only, below
// both, so that neither depends on the other for it.
#pragma once

#include <cstdint>

namespace ov {

// Bytes of one interleaved RGB pixel of host rows: 3 at 8 bits per channel, 6 at 16.
constexpr int hostBytesPerPixel(int bitsPerChannel) { return 3 * (bitsPerChannel / 8); }

// The row stride of host rows: the smallest multiple of 16 greater than the row's byte count (30
// gives 32, 32 gives 48). In 64 bits.
constexpr std::int64_t rowBytesFor(std::int64_t width, int bytesPerPixel)
{
    const std::int64_t n = width * bytesPerPixel;
    return (n / 16 + 1) * 16;
}

// Bytes behind the last row that nobody writes; they stay zero.
inline constexpr std::uint64_t kHostRowsTrailerBytes = 64;

}  // namespace ov
