#include "filters/AreaFilter.h"

#include <cstddef>

#include "filters/MaxTreeFlood.h"
#include "filters/PixelGrid.h"
#include "filters/RunGrid.h"

namespace ov {

namespace {

// Bright features are filtered as they are, dark ones on the complement: v ^ 0xFF = 255 - v.
std::uint8_t flipOf(const AreaFilterParams& step) { return step.polarity == FeaturePolarity::Dark ? 0xFF : 0x00; }

// Runs take the flood's place of pixels once they are this long on average: a run costs about as
// much as two pixels to flood, and a run grid needs more working memory per unit.
constexpr double kLeastMeanRun = 2.0;

bool runsPay(FloodUnits units, std::size_t runs, PlaneView<const std::uint8_t> plane)
{
    if (units != FloodUnits::Choose)
        return units == FloodUnits::Runs;
    const double pixels = static_cast<double>(plane.width) * static_cast<double>(plane.height);
    return pixels >= kLeastMeanRun * static_cast<double>(runs);
}

// One step on the plane's pixels, in memory already reserved.
void filterPixels(const AreaFilterParams& step, PlaneView<std::uint8_t> plane, const AreaFilterScratch& scratch)
{
    PixelGrid grid(scratch.memory(), plane.width, plane.height);
    MaxTreeFlood tree(grid.slots());
    const std::uint8_t flip = flipOf(step);
    tree.prepare(step, grid.load(plane, flip));
    tree.flood(grid);
    tree.resolveNodes();
    grid.store(plane, flip);
}

// The steps on the plane's runs, in memory already reserved: the plane is read once and written
// once, each step's runs made from the runs of the step before.
void filterRuns(std::span<const AreaFilterParams> steps, std::size_t runs, PlaneView<std::uint8_t> plane,
                const AreaFilterScratch& scratch)
{
    RunGrid grid(scratch.memory(), runs, plane.width, plane.height);
    MaxTreeFlood tree(grid.slots());
    std::uint8_t flip = flipOf(steps.front());
    LevelCounts units = grid.load(plane, flip);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            const std::uint8_t next = flipOf(steps[i]);
            units = grid.reload(static_cast<std::uint8_t>(flip ^ next));
            flip = next;
        }
        tree.prepare(steps[i], units);
        tree.flood(grid);
        tree.resolveNodes();
    }
    grid.store(plane, flip);
}

}  // namespace

int areaFilterSequence(std::span<const AreaFilterParams> steps, PlaneView<std::uint8_t> plane,
                       AreaFilterScratch& scratch, FloodUnits units)
{
    if (plane.width <= 0 || plane.height <= 0 || steps.empty())
        return 0;
    const std::size_t pixelBytes = PixelGrid::bytesFor(plane.width, plane.height);
    if (pixelBytes == 0)
        return kAreaFilterOutOfMemory;

    // Only the first step's memory can fail the call, before the plane is touched.
    std::size_t runs = units == FloodUnits::Pixels ? 0 : RunGrid::runsIn(plane);
    bool asRuns = runsPay(units, runs, plane);
    if (!scratch.reserve(asRuns ? RunGrid::bytesFor(runs, plane.width, plane.height) : pixelBytes))
        return kAreaFilterOutOfMemory;
    for (std::size_t i = 0;;) {
        if (asRuns) {
            filterRuns(steps.subspan(i), runs, plane, scratch);
            return 0;
        }
        filterPixels(steps[i], plane, scratch);
        if (++i == steps.size())
            return 0;
        if (units == FloodUnits::Choose) {
            // Without memory for runs, the pixels go on in the memory they have.
            runs = RunGrid::runsIn(plane);
            asRuns = runsPay(units, runs, plane) && scratch.reserve(RunGrid::bytesFor(runs, plane.width, plane.height));
        }
    }
}

int areaFilterSequence(std::span<const AreaFilterParams> steps, PlaneView<std::uint8_t> plane,
                       AreaFilterScratch& scratch)
{
    return areaFilterSequence(steps, plane, scratch, FloodUnits::Choose);
}

int areaFilter(const AreaFilterParams& params, PlaneView<std::uint8_t> plane, AreaFilterScratch& scratch)
{
    return areaFilterSequence({&params, 1}, plane, scratch);
}

int areaFilter(const AreaFilterParams& params, GIMG<std::uint8_t>& plane, AreaFilterScratch& scratch)
{
    return areaFilter(params, PlaneView<std::uint8_t>{plane.buffer, plane.step, plane.width, plane.height}, scratch);
}

}  // namespace ov
