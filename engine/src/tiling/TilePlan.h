#pragma once

#include <cstdint>

namespace ov {

// The tiling of one image axis: how many tiles, how long each is, how far apart they start.
struct AxisTiles {
    int32_t count;
    int32_t length;
    int32_t step;
};

// Plans the tiles along an axis of `length` pixels with tiles of at most about `largestTile`
// pixels that overlap by the fraction `overlap` (0.1 ... 0.4):
// - below 1.5 largest tiles: one tile of the axis rounded up to a multiple of 16 (which may
//   reach up to 15 pixels past the axis);
// - below 1.5 x 2 largest tiles x (1 - overlap): two tiles of length / 2 / (1 - overlap), the
//   second starting at length / 2, both rounded up to 16;
// - else tiles of the largest length rounded up to 16, as many as it takes to cover the axis
//   with about the overlap.
// With overlap 0.4 and largest tile 1280: up to 1919 one tile (1919 -> 1920), 1920 ... 2303
// two tiles (2000 -> 1680 at step 1008), from 2304 tiles of 1280 (5000 -> 6 at step 745).
AxisTiles planTiles(int32_t length, int32_t largestTile, float overlap) noexcept;

}  // namespace ov
