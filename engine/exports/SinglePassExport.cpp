// The older filter export: the whole flattening filter in place on one 8-bit or 16-bit RGB
// buffer, in one pass or in tiles blended in full-size accumulators.

#include <type_traits>

#include "ovibrevinor30.h"
#include "pipeline/FilterValues.h"
#include "pipeline/RunTilePipeline.h"
#include "pipeline/TileScratch.h"
#include "singlepass/SinglePassFilter.h"

extern "C" {

OV_EXPORT int32_t ovBrevinorRGB(uint8_t* pixels, int32_t type, int32_t rowBytes, int32_t width, int32_t height,
                                int32_t dec, AllocCallback alloc, FreeCallback free, ProgressCallback progress,
                                void* user, OV_FILTER_VALUES_PARAMS)
{
    const ov::SinglePassCall call{pixels, type, rowBytes, width, height, dec, alloc, free, progress, user};
    const OvFilterValues values{OV_FILTER_VALUES_NAMES};
    // The tiles are filtered one after the other, so one pipeline and its area-filter memory
    // serve them all; the memory is taken on first use and released on return.
    ov::TileScratch scratch;
    return ov::filterSinglePass(call, values, ov::engineTilePipeline(scratch));
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&ovBrevinorRGB), OvBrevinorRGBFunc>);
