/*
 * Builds full-size sum and weight buffers plus the tile window, adds each tile's window-weighted
 * planes into them, and finally divides the sums by the weights and writes the averages to the
 * caller's pixels. add and writeAverage touch every buffer and the window without checks, so they
 * rely on allocated() having been true.
 */
#include "singlepass/TileAccumulator.h"

#include <algorithm>
#include <vector>

#include "frame/ParallelRows.h"
#include "primitives/WindowFunctions.h"

namespace ov {

namespace {

constexpr float kWindowFloor = 0.000001f;
// Weights start at a tiny positive value so the later division stays defined for a pixel that no
// tile reached; such a pixel ends up as 0.
constexpr float kInitialWeight = 1e-24f;

void fillTileWindow(GIMG<float>& window)
{
    const std::vector<float> across = bartlettWindow(window.width);
    const std::vector<float> down = bartlettWindow(window.height);
    for (int32_t y = 0; y < window.height; ++y) {
        float* w = window.row(y);
        for (int32_t x = 0; x < window.width; ++x)
            w[x] = across[static_cast<size_t>(x)] * down[static_cast<size_t>(y)] + kWindowFloor;
    }
}

void fillRows(const AccumulatorBuffer& buffer, int32_t width, int32_t height, float value)
{
    parallelRows(height, [&](int32_t y) noexcept { std::fill_n(buffer.row(y), width, value); });
}

}  // namespace

TileAccumulator::TileAccumulator(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight,
                                 const BufferCallbacks& callbacks)
    : width_(width), height_(height)
{
    for (std::unique_ptr<AccumulatorBuffer>& sum : sums_) {
        sum = std::make_unique<AccumulatorBuffer>(width, height, callbacks);
        // Stops at the first failed block; allocated_ stays false, and the blocks already taken
        // are released by their destructors.
        if (!sum->allocated())
            return;
    }
    weights_ = std::make_unique<AccumulatorBuffer>(width, height, callbacks);
    if (!weights_->allocated())
        return;
    allocated_ = true;
    for (const std::unique_ptr<AccumulatorBuffer>& sum : sums_)
        fillRows(*sum, width, height, 0.0f);
    fillRows(*weights_, width, height, kInitialWeight);
    window_ = std::make_unique<GIMG<float>>(tileWidth, tileHeight);
    fillTileWindow(*window_);
}

void TileAccumulator::add(const PlaneSet& planes, int32_t x, int32_t y) noexcept
{
    // Clips the tile to the image: a tile 1280 wide at x = 1720 in a 3000-wide image adds all 1280
    // columns, while at x = 2000 it adds only 1000.
    const int32_t insideWidth = std::min(window_->width, width_ - x);
    const int32_t insideHeight = std::min(window_->height, height_ - y);
    parallelRows(insideHeight, [&](int32_t j) noexcept {
        const float* w = window_->row(j);
        for (size_t k = 0; k < 3; ++k) {
            const float* p = planes[k]->row(j);
            float* sum = sums_[k]->row(y + j) + x;
            for (int32_t i = 0; i < insideWidth; ++i)
                sum[i] = sum[i] + p[i] * w[i];
        }
        float* weight = weights_->row(y + j) + x;
        for (int32_t i = 0; i < insideWidth; ++i)
            weight[i] = weight[i] + w[i];
    });
}

void TileAccumulator::writeAverage(int32_t type, uint8_t* pixels, int32_t rowBytes) noexcept
{
    parallelRows(height_, [&](int32_t y) noexcept {
        const float* weight = weights_->row(y);
        for (const std::unique_ptr<AccumulatorBuffer>& sum : sums_) {
            float* s = sum->row(y);
            for (int32_t x = 0; x < width_; ++x)
                s[x] = s[x] / weight[x];
        }
    });
    planeBuffersToPS({sums_[0]->data(), sums_[1]->data(), sums_[2]->data()},
                     {sums_[0]->step(), sums_[1]->step(), sums_[2]->step()}, width_, height_, type, pixels, rowBytes);
}

}  // namespace ov
