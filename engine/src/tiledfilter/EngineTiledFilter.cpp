#include "tiledfilter/EngineTiledFilter.h"

#include <vector>

#include "frame/ExportBoundary.h"
#include "frame/FilterJobValidation.h"
#include "pipeline/RunTilePipeline.h"
#include "tiledfilter/TiledFilter.h"

namespace ov {

int32_t runTiledFilter(const PSFilterJob* job, const OvFilterValues& values) noexcept
{
    if (!isUsableFilterJob(job))
        return OV_RESULT_BAD_JOB;
    return exportBoundary([&] {
        const TileQueueSize queue = defaultTileQueue();
        const auto workers = static_cast<size_t>(queue.workers);
        std::vector<TileScratch> scratch(workers);
        std::vector<TilePipeline> pipelines;
        pipelines.reserve(workers);
        for (TileScratch& s : scratch)
            pipelines.push_back(engineTilePipeline(s));
        return filterTiled(job, values, pipelines, queue);
    });
}

}  // namespace ov
