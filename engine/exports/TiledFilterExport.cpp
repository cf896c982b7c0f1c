// The tiled filter export: the whole flattening filter on an 8-bit or 16-bit RGB image.

#include <type_traits>

#include "ovibrevinor30.h"
#include "pipeline/FilterValues.h"
#include "tiledfilter/EngineTiledFilter.h"

extern "C" {

OV_EXPORT int32_t ovBrevinorRGB2(PSFilterJob* job, int32_t /*reserved*/, OV_FILTER_VALUES_PARAMS)
{
    const OvFilterValues values{OV_FILTER_VALUES_NAMES};
    return ov::runTiledFilter(job, values);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&ovBrevinorRGB2), OvBrevinorRGB2Func>);
