// The mapping of the 20 filter parameters to the 18 values of the engine's filter export
// (OvFilterValues, the engine's public record).
//
// Pure C++ (no Qt), compiled with exact single-precision arithmetic (no FMA contraction), so
// the values are the same bit for bit on every build.
#pragma once

#include <cstdint>

#include "ovbridge/PiParam.h"
#include "ovibrevinor30.h"

// Maps the parameters for an image whose larger side is lmax (the whole source image, also for
// previews and thumbnails: the engine scales areas and lengths by the decimation itself).
//
// All arithmetic is in single precision, each parameter converted to float first; the two
// reciprocals are divided in double and then converted. A real parameter that is not finite in
// single precision, and a boost divisor (STBT, DTBT) of 0 or less, counts as its default; other
// values outside the controls' ranges are kept. OMD 2 (edges only) passes contrast 0,
// detailStrength 0 and brightness -1 (DINV set) or +1; OMD 1 (base only) passes edgeStrength 0.
OvFilterValues mapParams(const piParam& params, int lmax);

// Why mapParams takes a real parameter as its default instead of its value.
enum class DefaultReason {
    None,                    // the value is used
    NotFiniteAsFloat,        // not finite, or beyond the range of single precision
    BoostDivisorNotPositive  // STBT or DTBT not finite, or 0 or less
};
DefaultReason defaultReason(const piParam& params, double piParam::*field);

// Calls the engine's filter export with the job and the 18 values in argument order.
inline int32_t callFilterExport(OvBrevinorRGB2Func filter, PSFilterJob* job, const OvFilterValues& v)
{
    return filter(job, 0, OV_FILTER_VALUES_ARGS(v));
}
