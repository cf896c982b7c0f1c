#include "tiledfilter/EngineTiledFilter.h"

#include <algorithm>
#include <vector>

#include "frame/ExportBoundary.h"
#include "frame/FilterJobValidation.h"
#include "pipeline/RunTilePipeline.h"
#include "tiledfilter/TiledFilter.h"

namespace ov {

int32_t runTiledFilter(const PSFilterJob* job, const OvFilterValues& values, TileQueueSize queue) noexcept
{
    if (!isUsableFilterJob(job))
        return OV_RESULT_BAD_JOB;
    return exportBoundary([&] {
        // Working memory for each thread of the queue's team (thread 0 writes the tiles back,
        // threads 1 ... workers filter them), and a pipeline for each worker in its thread's.
        const auto workers = static_cast<size_t>(std::max(queue.workers, 1));
        std::vector<TileScratch> team(workers + 1);
        std::vector<TilePipeline> pipelines;
        pipelines.reserve(workers);
        for (size_t worker = 0; worker < workers; ++worker)
            pipelines.push_back(engineTilePipeline(team[worker + 1], team));
        return filterTiled(job, values, pipelines, queue);
    });
}

int32_t runTiledFilter(const PSFilterJob* job, const OvFilterValues& values) noexcept
{
    return runTiledFilter(job, values, defaultTileQueue());
}

}  // namespace ov
