#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "image/Img.h"

namespace ov {

// Host rows <-> the engine's three float planes (R, G, B).
//
// A host sample v becomes p = v * (1/S) + 0.49 * (1/S) (two single-precision operations),
// with S = 256 for 8-bit and 32768 for 16-bit codes; it comes back as p * S rounded to nearest
// with ties to even and saturated, 16-bit colour samples at most 32768. A sample that goes to
// a plane and back unchanged comes back as itself.
//
// Every conversion works over the region of interest of the planes, all three of plane 0's
// size; regions are not clipped against the host image.

using PlaneSet = std::array<GIMG<float>*, 3>;
using OwnedPlanes = std::array<std::unique_ptr<GIMG<float>>, 3>;

// The tile fetch: the tile of plane 0's size at (x, y) of the host image (width x height),
// codes 1 and 3 only. The part of the tile past the image's right or bottom edge repeats the
// last column and row inside it. Needs 0 <= x < width and 0 <= y < height. Returns 1, or 0
// (nothing read or written) for other codes.
int32_t psTileToPlanes(int32_t type, const uint8_t* src, int32_t srcRowBytes, int32_t width, int32_t height, int32_t x,
                       int32_t y, const PlaneSet& planes);

// The region of plane 0's size whose top-left pixel is `first`; codes 1, 3, 5, 6. Returns 1,
// or 0 (nothing read or written) for other codes.
int32_t psToPlanes(int32_t type, const uint8_t* first, int32_t srcRowBytes, const PlaneSet& planes);

// Makes the three slots hold planes of width x height (creating or replacing planes of
// another size, keeping those of that size) and loads the region at (x, y) into them. Returns
// 3, or 0 for codes other than 1, 3, 5, 6 (after the planes were made).
int32_t psLoadPlanes(int32_t type, const uint8_t* pixels, int32_t rowBytes, int32_t x, int32_t y, int32_t width,
                     int32_t height, OwnedPlanes& planes);

// Writes the planes into the region whose top-left pixel is `dst`; codes 1, 3, 5, 6 (the
// X-RGB codes leave each pixel's sample 0 alone). The planes keep their values multiplied by
// S afterwards. Returns 1, or 0 (nothing read or written) for other codes.
int32_t planesToPS(const PlaneSet& planes, int32_t type, uint8_t* dst, int32_t dstRowBytes);

// The same for three float buffers of width x height at their own row steps (bytes).
int32_t planeBuffersToPS(const std::array<float*, 3>& buffers, const std::array<int32_t, 3>& steps, int32_t width,
                         int32_t height, int32_t type, uint8_t* dst, int32_t dstRowBytes);

}  // namespace ov
