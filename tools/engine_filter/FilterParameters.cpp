/*
 * Turns "CODE=value" text into fields of FilterParameters and maps the parameters, for one image
 * size, to the 18 values the filter export takes in order. set looks the code up in two static
 * tables of member pointers, one for double fields and one for int32_t fields, whose values are
 * truncated and clamped. filterValuesFor scales areas and lengths by a tenth of the longer image
 * side through the curve g, and callFilter spreads the struct into the export's arguments.
 */
#include "FilterParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// g(0) = 0 and g(1) = 1; g(0.2) = 0.75 x 0.0016 + 0.05 = 0.0512.
float g(float x)
{
    const float x2 = x * x;
    return 0.75f * (x2 * x2) + 0.25f * x;
}

float squared(float v) { return v * v; }

// The whole text must be consumed and the value finite: "0.4" passes, while "", "0.4x", "inf",
// "nan" and "1e400", which overflows to infinity, are rejected.
bool parseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0' && std::isfinite(value);
}

// Truncating toward zero and clamping before the cast keeps it in range: 2.9 gives 2, -2.9 gives
// -2, 1e12 gives 2147483647.
int32_t truncated(double v)
{
    return static_cast<int32_t>(std::clamp(std::trunc(v), double(std::numeric_limits<int32_t>::min()),
                                           double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

bool FilterParameters::set(const std::string& assignment)
{
    // Splits at the first '=': "BVSZ=0.4" gives code "BVSZ" and text "0.4"; the number is parsed
    // before the code is looked up, so a bad number fails even for a known code.
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string code = assignment.substr(0, eq);
    double value = 0;
    if (!parseNumber(assignment.substr(eq + 1), value))
        return false;
    struct Real {
        const char* code;
        double FilterParameters::*field;
    };
    static const Real reals[] = {{"BVSZ", &FilterParameters::BVSZ}, {"FTBT", &FilterParameters::FTBT},
                                 {"DTK", &FilterParameters::DTK},   {"DTBT", &FilterParameters::DTBT},
                                 {"DTLG", &FilterParameters::DTLG}, {"DTSM", &FilterParameters::DTSM},
                                 {"DTTH", &FilterParameters::DTTH}, {"LB", &FilterParameters::LB},
                                 {"LK", &FilterParameters::LK},     {"SAT", &FilterParameters::SAT},
                                 {"STBT", &FilterParameters::STBT}, {"DK", &FilterParameters::DK},
                                 {"DBRV", &FilterParameters::DBRV}, {"DT", &FilterParameters::DT},
                                 {"DS", &FilterParameters::DS},     {"EFTN", &FilterParameters::EFTN}};
    for (const Real& r : reals)
        if (code == r.code) {
            // A match writes through the member pointer into this object's field.
            this->*r.field = value;
            return true;
        }
    struct Integer {
        const char* code;
        int32_t FilterParameters::*field;
    };
    static const Integer integers[] = {{"OMD", &FilterParameters::OMD},
                                       {"SCS", &FilterParameters::SCS},
                                       {"DMD", &FilterParameters::DMD},
                                       {"DINV", &FilterParameters::DINV}};
    for (const Integer& i : integers)
        if (code == i.code) {
            // Integer fields get the truncated, clamped value, so "OMD=1.7" stores 1.
            this->*i.field = truncated(value);
            return true;
        }
    return false;
}

FilterValues18 filterValuesFor(const FilterParameters& p, int32_t width, int32_t height)
{
    // For 1000 x 600 pixels, lmax is 1000 and w is 100; BVSZ 0.4 gives g = 0.1192 and smoothArea
    // about 11.92 squared, 142.1.
    const float lmax = static_cast<float>(std::max(width, height));
    const float w = lmax * 0.1f;
    const float detailSize = g(static_cast<float>(p.DTLG));
    FilterValues18 v{};
    v.colorSpace = p.SCS;
    v.featureBoost = static_cast<float>(p.FTBT);
    v.smoothArea = squared(g(static_cast<float>(p.BVSZ)) * w);
    // OMD 2 zeroes contrast and detail strength and sets brightness to -1 with DINV, else 1; OMD 1
    // zeroes only edgeStrength.
    v.contrast = p.OMD == 2 ? 0.0f : static_cast<float>(p.LK);
    v.brightness = p.OMD == 2 ? (p.DINV != 0 ? -1.0f : 1.0f) : static_cast<float>(p.LB);
    v.saturation = static_cast<float>(p.SAT);
    v.saturationBoostInv = static_cast<float>(1.0 / p.STBT);
    v.detailStrength = p.OMD == 2 ? 0.0f : static_cast<float>(p.DTK);
    v.detailBoostInv = static_cast<float>(1.0 / p.DTBT);
    v.detailArea = squared(detailSize * w);
    // DTSM scales the detail length before squaring.
    v.smallDetailArea = squared(static_cast<float>(p.DTSM) * detailSize * w);
    v.weakDetail = static_cast<float>(p.DTTH);
    // DINV goes to the thousands and DMD below: DINV 1 and DMD 2 give 1002.
    v.edgeFlags = truncated(double(p.DINV) * 1000.0 + double(p.DMD));
    v.edgeSmoothArea = squared(g(static_cast<float>(p.DBRV)) * w);
    v.edgeStrength = p.OMD == 1 ? 0.0f : static_cast<float>(p.DK);
    v.weakEdgeLevel = truncated(p.DT);
    // With DS 0.2 and lmax 1000: 0.0512 x 0.5 x 1000 = 25.6.
    v.smallEdgeLength = g(static_cast<float>(p.DS)) * 0.5f * lmax;
    v.edgeFatten = static_cast<float>(p.EFTN);
    return v;
}

int32_t callFilter(OvBrevinorRGB2Func filter, PSFilterJob* job, const FilterValues18& v)
{
    // The second argument is always 0; the rest follow the struct's field order.
    return filter(job, 0, v.colorSpace, v.featureBoost, v.smoothArea, v.contrast, v.brightness, v.saturation,
                  v.saturationBoostInv, v.detailStrength, v.detailBoostInv, v.detailArea, v.smallDetailArea,
                  v.weakDetail, v.edgeFlags, v.edgeSmoothArea, v.edgeStrength, v.weakEdgeLevel, v.smallEdgeLength,
                  v.edgeFatten);
}
