#include "tiledfilter/TiledFilter.h"

#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "frame/ExportBoundary.h"
#include "frame/FilterJobValidation.h"
#include "frame/SaturatingCast.h"
#include "pixels/PixelType.h"
#include "tiling/TileManager.h"

namespace ov {

namespace {

constexpr int32_t kProgressTotal = 10000;

// The planes of the tiles in flight: slot 0 uses the tile manager's own, the others get planes
// of the tile's size when first needed.
class TileSlots {
public:
    explicit TileSlots(const TileManager& tiles) : tiles_(tiles) {}

    const PlaneSet& planes(int32_t slot)
    {
        if (slot == 0)
            return tiles_.planes();
        auto& extra = extra_[static_cast<size_t>(slot - 1)];
        if (!extra.owned[0])
            for (std::unique_ptr<GIMG<float>>& plane : extra.owned)
                plane = std::make_unique<GIMG<float>>(tiles_.tileWidth(), tiles_.tileHeight());
        extra.set = {extra.owned[0].get(), extra.owned[1].get(), extra.owned[2].get()};
        return extra.set;
    }

    void reserve(int32_t slots) { extra_.resize(static_cast<size_t>(std::max(slots - 1, 0))); }

private:
    struct Extra {
        OwnedPlanes owned;
        PlaneSet set{};
    };
    const TileManager& tiles_;
    std::vector<Extra> extra_;
};

// Whether the source and destination pixels share bytes. The destination receives each row
// of tiles before the next one is read from the source, so shared bytes would be read back
// already filtered.
bool buffersOverlap(const PSFilterJob& job)
{
    if (job.type != PS_RGB8 && job.type != PS_RGB16)
        return false;  // never filtered
    const auto span = [&](const uint8_t* first, int32_t rowBytes) {
        const auto begin = reinterpret_cast<uintptr_t>(first);
        const uint64_t bytes =
            uint64_t(job.height - 1) * uint64_t(rowBytes) + uint64_t(job.width) * psBytesPerPixel(job.type);
        return std::pair<uintptr_t, uintptr_t>{begin, begin + bytes};
    };
    const auto [srcBegin, srcEnd] = span(job.src, job.srcRowBytes);
    const auto [dstBegin, dstEnd] = span(job.dst, job.dstRowBytes);
    return srcBegin < dstEnd && dstBegin < srcEnd;
}

class TileRun {
public:
    TileRun(const PSFilterJob& job, const OvFilterValues& values, std::span<const TilePipeline> pipelines)
        : job_(job), values_(tileFilterValues(values, job.dec)), pipelines_(pipelines),
          slots_(static_cast<int32_t>(pipelines.size())), edgeSmoothArea_(values.edgeSmoothArea), planes_(tiles_)
    {}

    // Plans the tiles and filters them all, up to a cancel; failures are thrown.
    int32_t run()
    {
        const TileSize largest = largestTile(job_.width, job_.height);
        if (!tiles_.setupTiles(job_, largest.width, largest.height, tileOverlapFraction(edgeSmoothArea_)))
            return kNoTile;
        const int64_t step = progressStep(tiles_.tilesX(), tiles_.tilesY());
        planes_.reserve(slots_);

        // The first tile is fetched before any progress call: a pixel type that cannot be
        // fetched ends the call with -1 at once.
        std::vector<TilePosition> batch = tiles_.upcomingTiles(slots_);
        if (batch.empty() || !tiles_.fetchTile(batch[0], planes_.planes(0)))
            return kNoTile;
        bool firstFetched = true;
        int64_t done = 0;
        while (!batch.empty()) {
            // Progress before each tile is dispatched; a cancel keeps the tiles before it.
            size_t dispatched = 0;
            bool cancelled = false;
            for (; dispatched < batch.size(); ++dispatched) {
                done += step;
                if (job_.progress != nullptr &&
                    job_.progress(static_cast<int32_t>(done), kProgressTotal, job_.user) == 0) {
                    cancelled = true;
                    break;
                }
            }
            batch.resize(dispatched);
            filterBatch(batch, firstFetched);
            firstFetched = false;
            writeBatch(batch);
            if (cancelled)
                return OV_RESULT_CANCELLED;
            batch = tiles_.upcomingTiles(slots_);
        }
        return OV_RESULT_DONE;
    }

    TileManager& tiles() { return tiles_; }

private:
    static constexpr int32_t kNoTile = OV_RESULT_NO_TILE;

    void filterOne(size_t i, bool alreadyFetched)
    {
        const int32_t slot = static_cast<int32_t>(i);
        const PlaneSet& planes = planes_.planes(slot);
        if (!alreadyFetched)
            tiles_.fetchTile(batch_[i], planes);
        pipelines_[i](planes, values_);
    }

    // Fetches and filters the batch's tiles; a single tile uses the stages' own parallel loops,
    // several are dealt out one per thread. Each tile's failure is kept for writeBatch.
    void filterBatch(const std::vector<TilePosition>& batch, bool firstFetched)
    {
        batch_ = batch;
        failures_.assign(batch.size(), nullptr);
        if (batch.empty())
            return;  // cancelled before the first tile: no team (num_threads must be positive)
        if (batch.size() == 1) {
            try {
                filterOne(0, firstFetched);
            } catch (...) {
                failures_[0] = std::current_exception();
            }
            return;
        }
        for (size_t i = 0; i < batch.size(); ++i)
            planes_.planes(static_cast<int32_t>(i));  // made here, on the calling thread
        const int count = static_cast<int>(batch.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(count)
        for (int i = 0; i < count; ++i) {
            try {
                filterOne(static_cast<size_t>(i), firstFetched && i == 0);
            } catch (...) {
                failures_[static_cast<size_t>(i)] = std::current_exception();
            }
        }
    }

    // Writes the batch back in order; the first failed tile ends the run with its failure, as
    // if the tiles had been filtered one after the other.
    void writeBatch(const std::vector<TilePosition>& batch)
    {
        for (size_t i = 0; i < batch.size(); ++i) {
            tiles_.moveToNextTile();
            if (failures_[i])
                std::rethrow_exception(failures_[i]);
            tiles_.writeTile(planes_.planes(static_cast<int32_t>(i)));
        }
    }

    const PSFilterJob& job_;
    const OvFilterValues values_;
    const std::span<const TilePipeline> pipelines_;
    const int32_t slots_;
    const float edgeSmoothArea_;
    TileManager tiles_;
    TileSlots planes_;
    std::vector<TilePosition> batch_;
    std::vector<std::exception_ptr> failures_;
};

}  // namespace

int32_t filterTiled(const PSFilterJob* job, const OvFilterValues& values, std::span<const TilePipeline> pipelines)
{
    if (!isUsableFilterJob(job) || buffersOverlap(*job))
        return OV_RESULT_BAD_JOB;
    if (pipelines.empty())
        return OV_RESULT_NO_TILE;
    std::unique_ptr<TileRun> run;
    const int32_t result = exportBoundary([&] {
        run = std::make_unique<TileRun>(*job, values, pipelines);
        return run->run();
    });
    if (!run)
        return result;
    // Released on every path; a failed guard check wins over every other result.
    const int32_t released = exportBoundary([&] {
        run->tiles().releaseTiles();
        return OV_RESULT_DONE;
    });
    return released == OV_RESULT_DONE ? result : released;
}

int32_t defaultTileSlots() noexcept { return std::max(omp_get_max_threads(), 1); }

TileSize largestTile(int32_t width, int32_t height) noexcept
{
    const float a = static_cast<float>(height) / static_cast<float>(width);
    if (a > 2.0f)
        return {640, 1280};
    if (a < 0.5f)
        return {1280, 640};
    if (a > 1.0f)
        return {saturatingTrunc<int32_t>(1280.0f / a), 1280};
    return {1280, saturatingTrunc<int32_t>(a * 1280.0f)};
}

int32_t progressStep(int32_t tilesX, int32_t tilesY) noexcept
{
    const int64_t planned = int64_t{tilesX} * tilesY;
    return planned > 0 ? static_cast<int32_t>(kProgressTotal / planned) : kProgressTotal;
}

}  // namespace ov
