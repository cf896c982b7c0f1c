#include "filters/RunGrid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "filters/GridMemory.h"

namespace ov {

namespace {

// Never a level: the first column always starts a run.
constexpr std::uint32_t kNoLevel = 0x100;

// Runs of the plane, plus a sentinel per row and the two frame rows of two runs each.
std::size_t unitsFor(std::size_t runs, std::int32_t height) { return runs + static_cast<std::size_t>(height) + 4; }

std::size_t runBytes(std::size_t units) { return lineAligned(units * sizeof(RunGrid::Run)); }
std::size_t slotBytes(std::size_t units) { return lineAligned(units * sizeof(std::uint32_t)); }
std::size_t rowStartBytes(std::int32_t height)
{
    return lineAligned((static_cast<std::size_t>(height) + 1) * sizeof(std::uint32_t));
}

}  // namespace

std::size_t RunGrid::runsIn(PlaneView<const std::uint8_t> plane)
{
    std::size_t runs = 0;
    for (std::int32_t y = 0; y < plane.height; ++y) {
        const std::uint8_t* src = plane.row(y);
        std::size_t changes = 0;
        for (std::int32_t x = 1; x < plane.width; ++x)
            changes += src[x] != src[x - 1];
        runs += 1 + changes;
    }
    return runs;
}

std::size_t RunGrid::bytesFor(std::size_t runs, std::int32_t width, std::int32_t height)
{
    const std::size_t units = unitsFor(runs, height);
    if (units >= kReached)
        return 0;
    return runBytes(units) + slotBytes(units) + rowStartBytes(height) +
           2 * static_cast<std::size_t>(width) * sizeof(std::uint32_t);
}

RunGrid::RunGrid(std::byte* memory, std::size_t runs, std::int32_t width, std::int32_t height)
    : width_(width), height_(height), runs_(reinterpret_cast<Run*>(memory)),
      slots_(reinterpret_cast<std::uint32_t*>(memory + runBytes(unitsFor(runs, height)))),
      rowStart_(slots_ + slotBytes(unitsFor(runs, height)) / sizeof(std::uint32_t)),
      rowMaps_(rowStart_ + rowStartBytes(height) / sizeof(std::uint32_t))
{}

void RunGrid::setFrame(std::uint32_t at, std::uint32_t nextStart)
{
    runs_[at] = {0, kReached, 0, 0};
    runs_[at + 1] = {nextStart, kReached, 0, 0};
}

// The sentinel that closes a row; its links are never followed.
void RunGrid::closeRow(std::uint32_t at)
{
    runs_[at].start = static_cast<std::uint32_t>(width_);
    runs_[at].cell = kReached;
}

void RunGrid::closeRows(std::uint32_t bottom)
{
    rowStart_[height_] = bottom;
    setFrame(bottom, static_cast<std::uint32_t>(width_));
}

LevelCounts RunGrid::countLevels() const
{
    const std::uint32_t w = static_cast<std::uint32_t>(width_);
    SplitLevelCounts counts;
    for (std::int32_t y = 0; y < height_; ++y)
        for (std::uint32_t r = rowStart_[y]; runs_[r].start < w; ++r)
            counts.add(r, runs_[r].cell);
    return counts.totals();
}

// Each row's runs are found with one store per pixel whatever the run lengths: a pixel's start
// and level are written at the next free run and kept only where the level changes. A map from
// column to run, for this row and the row above, gives the links.
LevelCounts RunGrid::load(PlaneView<const std::uint8_t> plane, std::uint8_t flip)
{
    Run* const runs = runs_;
    const std::uint32_t w = static_cast<std::uint32_t>(width_);
    setFrame(0, w);
    std::uint32_t* above = rowMaps_;
    std::uint32_t* below = rowMaps_ + w;
    std::fill_n(above, w, 0u);  // the top frame run covers every column
    std::uint32_t aboveFirst = 0;
    std::uint32_t n = 2;
    for (std::int32_t y = 0; y < height_; ++y) {
        const std::uint8_t* src = plane.row(y);
        const std::uint32_t first = n;
        rowStart_[y] = first;
        std::uint32_t last = kNoLevel;
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t v = src[x];
            runs[n].start = x;
            runs[n].cell = static_cast<std::uint8_t>(v ^ flip);
            n += v != last;
            below[x] = n - 1;
            last = v;
        }
        runs[n] = {w, kReached, 0, 0};
        for (std::uint32_t r = first; r < n; ++r)
            runs[r].up = above[runs[r].start];
        for (std::uint32_t r = aboveFirst; runs[r].start < w; ++r)
            runs[r].down = below[runs[r].start];
        ++n;
        aboveFirst = first;
        std::swap(above, below);
    }
    closeRows(n);
    for (std::uint32_t r = aboveFirst; runs[r].start < w; ++r)
        runs[r].down = n;
    return countLevels();
}

// A merged run takes the start and links of its first old run, renumbered: the slots, once read,
// map every old run to its new number. The runs move down in place, never past an old run still to
// be read; the down links come last, since they point at rows not yet renumbered.
LevelCounts RunGrid::reload(std::uint8_t flip)
{
    Run* const runs = runs_;
    std::uint32_t* const renumbered = slots_;
    const std::uint32_t w = static_cast<std::uint32_t>(width_);
    const std::uint32_t oldBottom = rowStart_[height_];

    for (std::int32_t y = 0; y < height_; ++y)
        for (std::uint32_t r = rowStart_[y]; runs[r].start < w; ++r)
            runs[r].cell =
                static_cast<std::uint8_t>(static_cast<std::uint8_t>(slots_[runs[r].cell & ~kReached]) ^ flip);

    renumbered[0] = 0;
    renumbered[1] = 1;
    std::uint32_t n = 2;
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint32_t r = rowStart_[y];
        rowStart_[y] = n;
        std::uint32_t last = kNoLevel;
        for (; runs[r].start < w; ++r) {
            const Run old = runs[r];
            runs[n].start = old.start;
            runs[n].cell = old.cell;
            runs[n].up = renumbered[old.up];
            n += old.cell != last;
            renumbered[r] = n - 1;
            last = old.cell;
        }
        closeRow(n);
        renumbered[r] = n;
        ++n;
    }
    renumbered[oldBottom] = n;
    renumbered[oldBottom + 1] = n + 1;

    // Only the first old run of a new run gives its down link; the others write to the old
    // bottom sentinel, which is not read.
    const std::uint32_t unread = oldBottom + 1;
    std::uint32_t previous = renumbered[1];
    for (std::uint32_t old = 2; old < oldBottom; ++old) {
        const std::uint32_t target = renumbered[old];
        const std::uint32_t link = renumbered[runs[old].down];
        runs[target != previous ? target : unread].down = link;
        previous = target;
    }
    closeRows(n);
    return countLevels();
}

void RunGrid::store(PlaneView<std::uint8_t> plane, std::uint8_t flip) const
{
    const std::uint32_t w = static_cast<std::uint32_t>(width_);
    for (std::int32_t y = 0; y < height_; ++y) {
        std::uint8_t* dst = plane.row(y);
        for (std::uint32_t r = rowStart_[y]; runs_[r].start < w; ++r) {
            const std::uint8_t v = static_cast<std::uint8_t>(slots_[runs_[r].cell & ~kReached]) ^ flip;
            const std::uint32_t end = runs_[r + 1].start;
            // Eight at a time while the row has room; the runs after this one overwrite the excess.
            const std::uint64_t eight = v * std::uint64_t{0x0101010101010101};
            std::uint32_t x = runs_[r].start;
            for (; x < end && x + 8 <= w; x += 8)
                std::memcpy(dst + x, &eight, 8);
            for (; x < end; ++x)
                dst[x] = v;
        }
    }
}

}  // namespace ov
