#pragma once

#include <cstddef>

#include "filters/AreaFilterScratch.h"

namespace ov {

// The area filter's working memory for the stages of one tile, kept for all the tiles of one
// export call. The smoothing, detail and edge stages of a tile run at the same time, so each
// has its own: one per plane for smoothing and edges, one for the detail stage. When the
// stages run one after the other (a tile filtered on one thread) they all share the first.
// Memory is taken on first use only, so a stage that never runs costs nothing.
struct TileScratch {
    PlaneScratch smoothing;
    AreaFilterScratch detail;
    PlaneScratch edges;

    AreaFilterScratch& smoothingOf(size_t plane, bool shared) { return shared ? smoothing[0] : smoothing[plane]; }
    AreaFilterScratch& detailOf(bool shared) { return shared ? smoothing[0] : detail; }
    AreaFilterScratch& edgesOf(size_t plane, bool shared) { return shared ? smoothing[0] : edges[plane]; }
};

}  // namespace ov
