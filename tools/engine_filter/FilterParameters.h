#pragma once

#include <cstdint>
#include <string>

#include "ovibrevinor30.h"

// The 20 filter parameters with their defaults, and the 18 values of ovBrevinorRGB2 that the
// editor derives from them for an image (its longer side sets the scale of areas and lengths).
struct FilterParameters {
    int32_t OMD = 0;       // output: 0 combined, 1 base only, 2 edges only
    int32_t SCS = 0;       // colour space of the smoothing: 0 RGB, 1 YCbCr
    double BVSZ = 0.0;     // Brevinor Size
    double FTBT = 0.0;     // Feature Boost
    double DTK = 0.0;      // Details Strength
    double DTBT = 1.0;     // Details Boost
    double DTLG = 0.2;     // Details Size
    double DTSM = 0.0;     // Remove Small
    double DTTH = 0.1;     // Remove Weak
    double LB = 0.0;       // Brightness
    double LK = 1.0;       // Contrast
    double SAT = 1.0;      // Saturation
    double STBT = 1.0;     // Saturation Boost
    int32_t DMD = 0;       // Edge Type
    int32_t DINV = 0;      // Edge on black
    double DK = 0.0;       // Edge Strength
    double DBRV = 0.3;     // Edge Brevinor
    double DT = 10.0;      // Reduce Weak
    double DS = 0.2;       // Reduce Small
    double EFTN = 0.0;     // Fatten Edge

    // Sets one parameter from "CODE=value" (e.g. "BVSZ=0.4"); false for an unknown code or a
    // value that is not a number.
    bool set(const std::string& assignment);
};

// The 18 filter values in argument order.
struct FilterValues18 {
    int32_t colorSpace;
    float featureBoost, smoothArea, contrast, brightness, saturation, saturationBoostInv, detailStrength,
        detailBoostInv, detailArea, smallDetailArea, weakDetail;
    int32_t edgeFlags;
    float edgeSmoothArea, edgeStrength;
    int32_t weakEdgeLevel;
    float smallEdgeLength, edgeFatten;
};

// The editor's mapping for an image of width x height, all in single precision: with
// w = 0.1 x the longer side and g(x) = 0.75 x^4 + 0.25 x, areas are (g(size) w)^2, the small
// edge length g(DS) x 0.5 x the longer side, the boosts inverted, and OMD 1 drops the edges
// while OMD 2 draws only the edges on white (or black with DINV).
FilterValues18 filterValuesFor(const FilterParameters& p, int32_t width, int32_t height);

// Calls the export with the job and the values.
int32_t callFilter(OvBrevinorRGB2Func filter, PSFilterJob* job, const FilterValues18& v);
