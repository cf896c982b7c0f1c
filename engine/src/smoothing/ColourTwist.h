#pragma once

#include "pixels/PlaneConversion.h"

namespace ov {

// The colour twists around the smoothing stage, in place over plane 0's region (the three planes
// have one size), pixel by pixel in single precision: R, G, B into one luma and two chroma planes
// offset into [0, 1], and back. A round trip changes no value by more than 0.0001.
void twistToLumaChroma(const PlaneSet& planes) noexcept;
void twistToRgb(const PlaneSet& planes) noexcept;

}  // namespace ov
