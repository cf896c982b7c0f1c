// The tiled filter export: the whole flattening filter on an 8-bit or 16-bit RGB image.

#include <type_traits>

#include "ovibrevinor30.h"
#include "pipeline/FilterValues.h"
#include "tiledfilter/EngineTiledFilter.h"

extern "C" {

OV_EXPORT int32_t ovBrevinorRGB2(PSFilterJob* job, int32_t /*reserved*/, int32_t colorSpace, float featureBoost,
                                 float smoothArea, float contrast, float brightness, float saturation,
                                 float saturationBoostInv, float detailStrength, float detailBoostInv, float detailArea,
                                 float smallDetailArea, float weakDetail, int32_t edgeFlags, float edgeSmoothArea,
                                 float edgeStrength, int32_t weakEdgeLevel, float smallEdgeLength, float edgeFatten)
{
    const ov::FilterValues values{colorSpace,      featureBoost,       smoothArea,     contrast,       brightness,
                                  saturation,      saturationBoostInv, detailStrength, detailBoostInv, detailArea,
                                  smallDetailArea, weakDetail,         edgeFlags,      edgeSmoothArea, edgeStrength,
                                  weakEdgeLevel,   smallEdgeLength,    edgeFatten};
    return ov::runTiledFilter(job, values);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&ovBrevinorRGB2), OvBrevinorRGB2Func>);
