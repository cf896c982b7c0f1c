#pragma once

#include <cstdint>

#include "image/SignalAllocation.h"

namespace ov {

// The n x n non-flat structuring element of the edge stage's grey dilation, row by row:
// element (row j, column i) = trunc((exp(q) - 1) * scale) with
// q = ((j - c)^2 + (i - c)^2) * (-0.5) / s and centre c = n * 0.5 - 0.5, all in single
// precision. With scale 255 the centre of an odd n is 0 and the rest falls off toward -255
// like a Gaussian of variance s. Raises code 108 when the table cannot be allocated (n not
// positive, or n * n past the signal limit).
SignalPtr<int32_t> gaussianStructuringElement(float s, int32_t n, int32_t scale);

}  // namespace ov
