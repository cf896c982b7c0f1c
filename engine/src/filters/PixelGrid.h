#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/MaxTreeFlood.h"
#include "primitives/PlaneView.h"

namespace ov {

// The plane's pixels as the flood's units. The cells are the plane with a one-pixel frame, rows
// W + 1 apart (the pad column on the left of a row is also the right neighbour of the row above);
// the working memory is 8 bytes per pixel, the cell and the slot.
class PixelGrid {
public:
    // Working memory for a plane of width x height, or 0 when the plane is too large for the
    // grid's 31-bit unit numbers.
    static std::size_t bytesFor(std::int32_t width, std::int32_t height);

    PixelGrid(std::byte* memory, std::int32_t width, std::int32_t height);

    std::uint32_t* slots() const { return slots_; }

    // The frame and the plane's levels (v ^ flip) into the cells.
    LevelCounts load(PlaneView<const std::uint8_t> plane, std::uint8_t flip);
    // Every pixel's output level (its node's resolved slot, ^ flip) into the plane.
    void store(PlaneView<std::uint8_t> plane, std::uint8_t flip) const;

    std::uint32_t firstUnit() const { return static_cast<std::uint32_t>(stride_) + 1; }  // pixel (0, 0)
    std::uint32_t& cell(std::uint32_t unit) const { return cells_[unit]; }
    static std::uint32_t area(std::uint32_t) { return 1; }

    // Visits the neighbours right, up, left, down until a visit returns true.
    template <class Visit>
    bool visitNeighbours(std::uint32_t pixel, const Visit& visit) const
    {
        const std::uint32_t stride = static_cast<std::uint32_t>(stride_);
        return visit(pixel + 1) || visit(pixel - stride) || visit(pixel - 1) || visit(pixel + stride);
    }

private:
    const std::int32_t width_;
    const std::int32_t height_;
    const std::size_t stride_;
    std::uint32_t* const cells_;
    std::uint32_t* const slots_;
};

}  // namespace ov
