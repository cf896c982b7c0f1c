#pragma once

#include <array>

#include "primitives/PlaneView.h"

namespace ov {

// A curve given by 9 knots: level[i] is an input value, value[i] what it becomes.
struct CubicKnots {
    static constexpr int kCount = 9;
    std::array<float, kCount> level;
    std::array<float, kCount> value;
};

// Maps every sample through the knots, in place. A sample v with level[k] <= v < level[k+1]
// (k = 0 ... 7) becomes the cubic polynomial through the four knots j ... j+3,
// j = min(max(k - 1, 0), 5), evaluated at v; every other sample (below level[0], at or above
// level[8], NaN, or with no such k because the levels do not rise) is left as it is.
//
// The cubic is evaluated in Lagrange form in double precision and stored as float. Where two
// of the four knots share a level (levels so close together that they coincide in float), the
// cubic does not exist and the segment is the straight line from knot k to knot k+1.
void cubicLookup(PlaneView<float> plane, const CubicKnots& knots) noexcept;

}  // namespace ov
