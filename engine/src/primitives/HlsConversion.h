#pragma once

#include "primitives/PlaneView.h"

namespace ov {

// RGB <-> hue, lightness, saturation of float samples in [0, 1], on three planes of one size
// in place (R, G, B <-> H, L, S).
//
// The model: with max and min of R, G, B,
//   L = (max + min) / 2;
//   S = (max - min) / (max + min) when L <= 0.5, else (max - min) / (2 - max - min); 0 for grey;
//   H = hue angle / 360 in [0, 1): red 0, yellow 1/6, green 1/3, cyan 1/2, blue 2/3,
//       magenta 5/6; 0 for grey.
// Each pixel is converted in double precision and its three results stored as float, so a
// round trip changes a sample by no more than a few float rounding steps. Samples outside
// [0, 1] are converted by the same formulas (S may then be negative or infinite); callers
// clamp before converting back.
void rgbToHls(PlaneView<float> r, PlaneView<float> g, PlaneView<float> b) noexcept;

// The inverse, for H, L, S in [0, 1]; the hue is taken modulo 1. S = 0 gives grey L.
void hlsToRgb(PlaneView<float> h, PlaneView<float> l, PlaneView<float> s) noexcept;

}  // namespace ov
