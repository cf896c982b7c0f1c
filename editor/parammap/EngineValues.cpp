/*
 * Turns a piParam record into the engine's filter values in single precision. Each real parameter
 * goes through defaultReason and falls back to its table default when unusable. mapParams then
 * shapes sizes with sizeCurve and scales them by w = lmax / 10, and finally applies the
 * output-mode overrides.
 */
#include "parammap/EngineValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ovbridge/ParamsTable.h"

namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();

// Linear search of the parameter table by member pointer; a field absent from the table gives 0.
double defaultOf(double piParam::*field)
{
    for (const ov::ParamDef& entry : ov::kParamTable)
        if (entry.realField == field)
            return entry.defaultValue;
    return 0.0;
}

bool isBoostDivisor(double piParam::*field) { return field == &piParam::STBT || field == &piParam::DTBT; }

// The parameter's value, or its default when the mapping does not use the value.
double usedValue(const piParam& params, double piParam::*field)
{
    return defaultReason(params, field) == DefaultReason::None ? params.*field : defaultOf(field);
}

// The parameter in single precision.
float real(const piParam& params, double piParam::*field) { return float(usedValue(params, field)); }

// 1 / divisor, divided in double.
float reciprocal(const piParam& params, double piParam::*field)
{
    const double quotient = 1.0 / usedValue(params, field);
    // A tiny divisor's quotient lies beyond float: infinity, as the conversion would round it.
    return quotient <= kFloatMax ? float(quotient) : std::numeric_limits<float>::infinity();
}

// The feature-size curve 0.75 x^4 + 0.25 x.
float sizeCurve(float x)
{
    // x = 0.5 gives 0.75 x 0.0625 + 0.125 = 0.171875; x = 0 gives 0 and x = 1 gives 1.
    const float x2 = x * x;
    return 0.75f * (x2 * x2) + 0.25f * x;
}

float square(float x) { return x * x; }

// Truncation toward zero, saturated to the int range.
std::int32_t truncated(float value)
{
    constexpr float kLow = -2147483648.0f;  // exactly INT32_MIN
    constexpr float kHigh = 2147483648.0f;  // one above INT32_MAX
    // -2^31 and 2^31 are both exact floats, so these comparisons are exact, and any value strictly
    // between them converts by truncation without overflow.
    if (value <= kLow)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= kHigh)
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(value);
}

std::int32_t saturatedInt(std::int64_t value)
{
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

DefaultReason defaultReason(const piParam& params, double piParam::*field)
{
    const double value = params.*field;
    // The boost divisors are inverted, so they must be finite and positive; a NaN fails both
    // tests.
    if (isBoostDivisor(field))
        return std::isfinite(value) && value > 0.0 ? DefaultReason::None : DefaultReason::BoostDivisorNotPositive;
    // Other reals need only fit in a float: 1e39 is finite as a double but counts as
    // NotFiniteAsFloat.
    return std::isfinite(value) && std::fabs(value) <= kFloatMax ? DefaultReason::None
                                                                 : DefaultReason::NotFiniteAsFloat;
}

OvFilterValues mapParams(const piParam& p, int lmax)
{
    const float longSide = float(lmax);
    // w is a tenth of the long side. With lmax 4000, w is 400, so BVSZ 0.5 gives smoothArea
    // (0.171875 x 400)^2 = 4726.5625.
    const float w = longSide * 0.1f;
    // Computed once and shared by detailArea and smallDetailArea.
    const float detailCurve = sizeCurve(real(p, &piParam::DTLG));

    OvFilterValues v{};
    v.colorSpace = p.SCS;
    v.featureBoost = real(p, &piParam::FTBT);
    v.smoothArea = square(sizeCurve(real(p, &piParam::BVSZ)) * w);
    v.contrast = real(p, &piParam::LK);
    v.brightness = real(p, &piParam::LB);
    v.saturation = real(p, &piParam::SAT);
    v.saturationBoostInv = reciprocal(p, &piParam::STBT);
    v.detailStrength = real(p, &piParam::DTK);
    v.detailBoostInv = reciprocal(p, &piParam::DTBT);
    v.detailArea = square(detailCurve * w);
    v.smallDetailArea = square(real(p, &piParam::DTSM) * detailCurve * w);
    v.weakDetail = real(p, &piParam::DTTH);
    // Summed in 64 bits, then clamped to int32: DINV 1 and DMD 2 give 1002, and huge values
    // saturate instead of overflowing.
    v.edgeFlags = saturatedInt(std::int64_t(p.DINV) * 1000 + p.DMD);
    v.edgeSmoothArea = square(sizeCurve(real(p, &piParam::DBRV)) * w);
    v.edgeStrength = real(p, &piParam::DK);
    v.weakEdgeLevel = truncated(real(p, &piParam::DT));
    // Lengths scale with half the long side: DS 1 and lmax 4000 give 2000.
    v.smallEdgeLength = sizeCurve(real(p, &piParam::DS)) * 0.5f * longSide;
    v.edgeFatten = real(p, &piParam::EFTN);

    // The mode overrides come last, so they replace whatever the parameters mapped to.
    if (p.OMD == 2) {
        v.contrast = 0.0f;
        v.detailStrength = 0.0f;
        v.brightness = p.DINV != 0 ? -1.0f : 1.0f;
    } else if (p.OMD == 1) {
        v.edgeStrength = 0.0f;
    }
    return v;
}
