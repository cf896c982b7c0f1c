#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/MaxTreeFlood.h"
#include "primitives/PlaneView.h"

namespace ov {

// Horizontal runs of equal level as the flood's units: on planes with long runs (smoothed
// photographs, the later steps of a sequence) far fewer units than pixels.
//
// The runs are stored row after row, each row closed by a sentinel run that starts at the width;
// a frame row of one run [0, W) and its sentinel lies above the first row and below the last. So
// a run ends where the next one starts, its left and right neighbours are the runs before and
// after it (a sentinel at a row's ends), and the frame and the sentinels are reached from the
// start. Run r's neighbours in the row above are the run `up` that holds the column where r
// starts and the runs after it that start before r ends; likewise below.
class RunGrid {
public:
    struct Run {
        std::uint32_t start;
        std::uint32_t cell;
        std::uint32_t up;
        std::uint32_t down;
    };

    // The number of runs of equal level in the plane's rows.
    static std::size_t runsIn(PlaneView<const std::uint8_t> plane);
    // Working memory for a plane of width x height with at most `runs` runs, or 0 when they are
    // too many for the grid's 31-bit unit numbers.
    static std::size_t bytesFor(std::size_t runs, std::int32_t width, std::int32_t height);

    RunGrid(std::byte* memory, std::size_t runs, std::int32_t width, std::int32_t height);

    std::uint32_t* slots() const { return slots_; }

    // The plane's runs of levels v ^ flip, and their links.
    LevelCounts load(PlaneView<const std::uint8_t> plane, std::uint8_t flip);
    // The finished step's output (^ flip) as the next step's levels: runs whose outputs are equal
    // merge. Overwrites the slots.
    LevelCounts reload(std::uint8_t flip);
    // Every run's output level (its node's resolved slot, ^ flip) into the plane.
    void store(PlaneView<std::uint8_t> plane, std::uint8_t flip) const;

    std::uint32_t firstUnit() const { return rowStart_[0]; }
    std::uint32_t& cell(std::uint32_t unit) const { return runs_[unit].cell; }
    std::uint32_t area(std::uint32_t unit) const { return runs_[unit + 1].start - runs_[unit].start; }

    // Visits the neighbours right, left, above and below until a visit returns true.
    template <class Visit>
    bool visitNeighbours(std::uint32_t unit, const Visit& visit) const
    {
        const Run* const runs = runs_;
        const std::uint32_t end = runs[unit + 1].start;
        if (visit(unit + 1) || visit(unit - 1))
            return true;
        for (std::uint32_t q = runs[unit].up;; ++q) {
            if (visit(q))
                return true;
            if (runs[q + 1].start >= end)
                break;
        }
        for (std::uint32_t q = runs[unit].down;; ++q) {
            if (visit(q))
                return true;
            if (runs[q + 1].start >= end)
                break;
        }
        return false;
    }

private:
    void setFrame(std::uint32_t at, std::uint32_t nextStart);
    void closeRow(std::uint32_t at);
    void closeRows(std::uint32_t bottom);
    LevelCounts countLevels() const;

    const std::int32_t width_;
    const std::int32_t height_;
    Run* const runs_;
    std::uint32_t* const slots_;
    // The first run of each row, and the bottom frame run at [height].
    std::uint32_t* const rowStart_;
    // Two rows of run numbers per column, for the links of a fresh load.
    std::uint32_t* const rowMaps_;
};

}  // namespace ov
