/*
 * Lays an 8-bit plane out as the flood's pixel units in one working block. The cells come first:
 * one per pixel plus a frame marked as reached. The slots start on the next cache line, one per
 * pixel. load fills the cells with each level xor flip and counts the levels. The flood turns
 * every cell into its node's slot, and store writes each pixel's resolved level back.
 */
#include "filters/PixelGrid.h"

#include <algorithm>

#include "filters/GridMemory.h"

namespace ov {

namespace {

std::size_t paddedCells(std::int32_t width, std::int32_t height)
{
    // Each row takes width + 1 cells because its left pad doubles as the right pad of the row
    // above, and two frame rows are added, so a 3 x 2 plane needs 4 x 4 = 16 cells.
    return (static_cast<std::size_t>(height) + 2) * (static_cast<std::size_t>(width) + 1);
}

}  // namespace

std::size_t PixelGrid::bytesFor(std::int32_t width, std::int32_t height)
{
    const std::size_t cells = paddedCells(width, height);
    // Every cell index must stay below bit 31, which the flood uses as its reached flag.
    if (cells >= kReached)
        return 0;
    return lineAligned(cells * sizeof(std::uint32_t)) +
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(std::uint32_t);
}

PixelGrid::PixelGrid(std::byte* memory, std::int32_t width, std::int32_t height)
    : width_(width), height_(height), stride_(static_cast<std::size_t>(width) + 1),
      cells_(reinterpret_cast<std::uint32_t*>(memory)),
      slots_(reinterpret_cast<std::uint32_t*>(memory + lineAligned(paddedCells(width, height) * sizeof(std::uint32_t))))
{}

LevelCounts PixelGrid::load(PlaneView<const std::uint8_t> plane, std::uint8_t flip)
{
    const std::size_t stride = stride_;
    std::fill_n(cells_, stride, kReached);  // top frame row
    for (std::int32_t y = 0; y < height_; ++y)
        cells_[(static_cast<std::size_t>(y) + 1) * stride] = kReached;  // left pad, also right of the row above
    std::fill_n(cells_ + (static_cast<std::size_t>(height_) + 1) * stride, stride, kReached);  // bottom frame row

    SplitLevelCounts counts;
    for (std::int32_t y = 0; y < height_; ++y) {
        const std::uint8_t* src = plane.row(y);
        std::uint32_t* cells = cells_ + (static_cast<std::size_t>(y) + 1) * stride + 1;
        std::int32_t x = 0;
        // Pixels are taken four at a time, and column k is counted in way k, so runs of equal
        // levels spread over different counters.
        for (; x + 4 <= width_; x += 4)
            for (std::uint32_t k = 0; k < 4; ++k) {
                const std::uint8_t v = src[x + k] ^ flip;
                cells[x + k] = v;
                counts.add(k, v);
            }
        for (; x < width_; ++x) {
            const std::uint8_t v = src[x] ^ flip;
            cells[x] = v;
            counts.add(0, v);
        }
    }
    return counts.totals();
}

void PixelGrid::store(PlaneView<std::uint8_t> plane, std::uint8_t flip) const
{
    for (std::int32_t y = 0; y < height_; ++y) {
        const std::uint32_t* cells = cells_ + (static_cast<std::size_t>(y) + 1) * stride_ + 1;
        std::uint8_t* dst = plane.row(y);
        for (std::int32_t x = 0; x < width_; ++x)
            dst[x] = static_cast<std::uint8_t>(slots_[cells[x] & ~kReached]) ^ flip;
    }
}

}  // namespace ov
