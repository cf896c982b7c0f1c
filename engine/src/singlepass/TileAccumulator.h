#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "image/Img.h"
#include "pixels/PlaneConversion.h"
#include "singlepass/AccumulatorBuffer.h"

namespace ov {

// Blends the processed tiles of a large image by weighted averaging: every tile adds its
// planes, weighted by a triangular window that falls to almost 0 at the tile's border, into
// full-size R, G and B sums, and the window into a weight sum; each output pixel is then the
// weighted average of all tiles covering it.
//
// Window: W(x, y) = b_w(x) * b_h(y) + 0.000001 over the tile size, b_n the Bartlett window of
// length n. Weights start at 1e-24, sums at 0.
class TileAccumulator {
public:
    // Takes the four accumulators (AccumulatorBuffer.h) and builds the window; `allocated()`
    // says whether every accumulator got a block. Throws std::bad_alloc when the window
    // cannot be allocated.
    TileAccumulator(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight,
                    const BufferCallbacks& callbacks);

    bool allocated() const { return allocated_; }

    // Adds the tile whose top-left pixel is (x, y) of the image; only its part inside the
    // image (the planes may reach past the right and bottom edges) is added. Rows in parallel.
    void add(const PlaneSet& planes, int32_t x, int32_t y) noexcept;

    // Divides the sums by the weights and writes the averages over the whole image (codes 1,
    // 3, 5, 6; planeBuffersToPS). The sums are used up.
    void writeAverage(int32_t type, uint8_t* pixels, int32_t rowBytes) noexcept;

private:
    int32_t width_;
    int32_t height_;
    std::array<std::unique_ptr<AccumulatorBuffer>, 3> sums_;
    std::unique_ptr<AccumulatorBuffer> weights_;
    bool allocated_ = false;
    std::unique_ptr<GIMG<float>> window_;
};

}  // namespace ov
