#include "tiledfilter/TiledFilter.h"

#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "frame/ExportBoundary.h"
#include "frame/FilterJobValidation.h"
#include "frame/SaturatingCast.h"
#include "pixels/PixelType.h"
#include "tiledfilter/TileQueue.h"
#include "tiling/TileManager.h"

namespace ov {

namespace {

constexpr int32_t kProgressTotal = 10000;

// The output slots' planes: slot 0 uses the tile manager's own, the others get planes of the
// tile's size up front, on the calling thread.
class TileSlots {
public:
    TileSlots(const TileManager& tiles, int32_t slots) : tiles_(tiles)
    {
        extra_.resize(static_cast<size_t>(std::max(slots - 1, 0)));
        for (Extra& extra : extra_) {
            for (std::unique_ptr<GIMG<float>>& plane : extra.owned)
                plane = std::make_unique<GIMG<float>>(tiles_.tileWidth(), tiles_.tileHeight());
            extra.set = {extra.owned[0].get(), extra.owned[1].get(), extra.owned[2].get()};
        }
    }

    const PlaneSet& planes(int32_t slot) const
    {
        return slot == 0 ? tiles_.planes() : extra_[static_cast<size_t>(slot - 1)].set;
    }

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
          edgeSmoothArea_(values.edgeSmoothArea)
    {}

    // Plans the tiles and filters them all, up to a cancel; failures are thrown.
    int32_t run(TileQueueSize queue)
    {
        const TileSize largest = largestTile(job_.width, job_.height);
        if (!tiles_.setupTiles(job_, largest.width, largest.height, tileOverlapFraction(edgeSmoothArea_)))
            return kNoTile;
        positions_ = tiles_.upcomingTiles(std::numeric_limits<int32_t>::max());
        if (positions_.empty())
            return kNoTile;
        const auto tileCount = static_cast<int32_t>(positions_.size());
        const int32_t workers =
            std::min({std::max(queue.workers, 1), static_cast<int32_t>(pipelines_.size()), tileCount});
        const int32_t slots = workers == 1 ? 1 : std::clamp(queue.slots, 1, tileCount);
        slots_ = std::make_unique<TileSlots>(tiles_, slots);
        step_ = progressStep(tiles_.tilesX(), tiles_.tilesY());

        // The first tile is fetched before any progress call: a pixel type that cannot be
        // fetched ends the call with -1 at once.
        if (!tiles_.fetchTile(positions_[0], slots_->planes(0)))
            return kNoTile;
        if (!reportProgress(1))
            return OV_RESULT_CANCELLED;
        return workers == 1 ? runOnCallingThread() : runQueue(workers, slots);
    }

    TileManager& tiles() { return tiles_; }

private:
    static constexpr int32_t kNoTile = OV_RESULT_NO_TILE;

    // Progress call `call` (1-based), done = call x step; false when it asks to cancel.
    bool reportProgress(int32_t call) const
    {
        const int64_t done = int64_t{call} * step_;
        return job_.progress == nullptr || job_.progress(static_cast<int32_t>(done), kProgressTotal, job_.user) != 0;
    }

    int32_t tileCount() const { return static_cast<int32_t>(positions_.size()); }

    // Writes tile `tile` (the next in order) from `planes`, then reports the progress before the
    // next tile; false when that asks to cancel.
    bool writeAndReport(int32_t tile, const PlaneSet& planes)
    {
        tiles_.moveToNextTile();
        tiles_.writeTile(planes);
        return tile + 1 >= tileCount() || reportProgress(tile + 2);
    }

    // The tiles one after the other with pipeline 0 in slot 0; failures are thrown.
    int32_t runOnCallingThread()
    {
        const PlaneSet& planes = slots_->planes(0);
        for (int32_t tile = 0; tile < tileCount(); ++tile) {
            if (tile > 0)
                tiles_.fetchTile(positions_[static_cast<size_t>(tile)], planes);
            pipelines_[0](planes, values_);
            if (!writeAndReport(tile, planes))
                return OV_RESULT_CANCELLED;
        }
        return OV_RESULT_DONE;
    }

    // The workers (threads 1 ... workers) filter the tiles as they come; the calling thread
    // (thread 0) writes them back in order and reports progress. Nothing is thrown inside the
    // region: failures are carried out of it and raised after it.
    int32_t runQueue(int32_t workers, int32_t slots)
    {
        TileQueue queue(tileCount(), slots);
        int32_t result = OV_RESULT_DONE;
        std::exception_ptr failure;
        tiles_.setSerialWriteBack(true);
#pragma omp parallel num_threads(workers + 1)
        {
            const int thread = omp_get_thread_num();
            if (thread == 0) {
                try {
                    // A team of one (no threads to be had): the calling thread does it all.
                    result = omp_get_num_threads() > 1 ? writeInOrder(queue) : runOnCallingThread();
                } catch (...) {
                    failure = std::current_exception();
                }
                queue.close();
            } else {
                filterAsTheyCome(queue, pipelines_[static_cast<size_t>(thread - 1)]);
            }
        }
        tiles_.setSerialWriteBack(false);
        if (failure)
            std::rethrow_exception(failure);
        return result;
    }

    // The writer: each tile in turn once finished; the first failed tile's failure is thrown.
    int32_t writeInOrder(TileQueue& queue)
    {
        for (int32_t tile = 0; tile < tileCount(); ++tile) {
            const TileQueue::Finished finished = queue.awaitTile(tile);
            if (finished.failure)
                std::rethrow_exception(finished.failure);
            const bool goOn = writeAndReport(tile, slots_->planes(finished.slot));
            queue.release(finished.slot);
            if (!goOn)
                return OV_RESULT_CANCELLED;
        }
        return OV_RESULT_DONE;
    }

    // A worker: takes tiles until none is left or the queue closes, each fetched into its slot
    // (tile 0 already is) and filtered there.
    void filterAsTheyCome(TileQueue& queue, const TilePipeline& pipeline) noexcept
    {
        while (const std::optional<TileQueue::Taken> taken = queue.take()) {
            std::exception_ptr failure;
            try {
                const PlaneSet& planes = slots_->planes(taken->slot);
                if (taken->tile > 0)
                    tiles_.fetchTile(positions_[static_cast<size_t>(taken->tile)], planes);
                pipeline(planes, values_);
            } catch (...) {
                failure = std::current_exception();
            }
            queue.finish(taken->tile, std::move(failure));
        }
    }

    const PSFilterJob& job_;
    const OvFilterValues values_;
    const std::span<const TilePipeline> pipelines_;
    const float edgeSmoothArea_;
    TileManager tiles_;
    std::vector<TilePosition> positions_;
    std::unique_ptr<TileSlots> slots_;
    int64_t step_ = 0;
};

}  // namespace

int32_t filterTiled(const PSFilterJob* job, const OvFilterValues& values, std::span<const TilePipeline> pipelines,
                    TileQueueSize queue)
{
    if (!isUsableFilterJob(job) || buffersOverlap(*job))
        return OV_RESULT_BAD_JOB;
    if (pipelines.empty())
        return OV_RESULT_NO_TILE;
    std::unique_ptr<TileRun> run;
    const int32_t result = exportBoundary([&] {
        run = std::make_unique<TileRun>(*job, values, pipelines);
        return run->run(queue);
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

TileQueueSize defaultTileQueue() noexcept
{
    const int32_t threads = std::max(omp_get_max_threads(), 1);
    return {threads, threads + 2};
}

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
