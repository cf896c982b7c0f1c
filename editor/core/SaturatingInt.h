// Conversions from double to int that are defined for every input: NaN gives 0, values beyond
// the int range give its ends. Every conversion of a computed or user-supplied double to an int
// in the editor goes through these.
#pragma once

#include <climits>
#include <cmath>

namespace ov {

// Truncation toward zero, saturated to the int range.
inline int truncSat(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// Rounding to the nearest integer with halves rounded upward (2.5 gives 3, -2.5 gives -2),
// computed in double precision and saturated to the int range.
inline int roundSat(double v) { return truncSat(std::floor(v + 0.5)); }

}  // namespace ov
