#pragma once

#include <cstdint>

#include "ovibrevinor30.h"

namespace ov {

// Queries on a PSPixelType code. Invalid codes (0, 2, 4, 9 and up, negatives) have no
// channels and no pixel size.

// Bytes per pixel, per sample and the first colour sample: psBytesPerPixel, psBytesPerSample and
// psFirstColourSample of the public header.
// Colour channels: 3 for codes 1, 3, 5, 6; 1 for 7, 8; 0 for every other code.
int32_t psChannelCount(int32_t type) noexcept;
// Address of pixel (x, y): pixels + y * rowBytes + x * bytes per pixel, computed in
// ptrdiff_t; null for invalid codes.
uint8_t* psPixelAddress(int32_t type, uint8_t* pixels, int32_t rowBytes, int32_t x, int32_t y) noexcept;
const uint8_t* psPixelAddress(int32_t type, const uint8_t* pixels, int32_t rowBytes, int32_t x, int32_t y) noexcept;

}  // namespace ov
