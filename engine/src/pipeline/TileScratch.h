#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "filters/AreaFilterScratch.h"
#include "frame/ParallelFor.h"
#include "image/WorkPlanes.h"

namespace ov {

// The working memory for the stages of one tile, kept for all the tiles of one export call: the
// area filter's memory and the working planes. The smoothing, detail and edge stages of a tile
// may run at the same time, so each has its own: one per plane for smoothing and edges, one for
// the detail stage. When the stages run one after the other (a tile filtered on one thread)
// they all share the first area-filter memory and the tile's own working planes. Memory is
// taken on first use only, so a stage that never runs costs nothing.
struct TileScratch {
    PlaneScratch smoothing;
    AreaFilterScratch detail;
    PlaneScratch edges;

    // The tile's edge copies, luminance and their temporaries; with `shared`, every stage's.
    WorkPlanes tilePlanes;
    std::array<WorkPlanes, kPlaneCount> smoothingPlanes;
    WorkPlanes detailPlanes;
    std::array<WorkPlanes, kPlaneCount> edgePlanes;

    AreaFilterScratch& smoothingOf(size_t plane, bool shared) { return shared ? smoothing[0] : smoothing[plane]; }
    AreaFilterScratch& detailOf(bool shared) { return shared ? smoothing[0] : detail; }
    AreaFilterScratch& edgesOf(size_t plane, bool shared) { return shared ? smoothing[0] : edges[plane]; }

    WorkPlanes& smoothingPlanesOf(size_t plane, bool shared) { return shared ? tilePlanes : smoothingPlanes[plane]; }
    WorkPlanes& detailPlanesOf(bool shared) { return shared ? tilePlanes : detailPlanes; }
    WorkPlanes& edgePlanesOf(size_t plane, bool shared) { return shared ? tilePlanes : edgePlanes[plane]; }
};

// The working memory of every thread of a team that filters tiles side by side, by OpenMP thread
// number: a thread that takes over stage work of another thread's tile does it in its own.
using TeamScratch = std::span<TileScratch>;

}  // namespace ov
