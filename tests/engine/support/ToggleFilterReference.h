#pragma once

#include "support/BytePlane.h"

namespace ov::test {

// The toggle filter written out pixel by pixel: n = trunc(amount) (at most 32) dilations and
// erosions of the interior with the frame refilled from the interior after each, the nearer of
// the two (dilated on a tie), and for a fraction above 0.06 one more toggled pass blended in
// with weight trunc(fraction * 255) by w(x, a) = (x a + floor(x a / 256) + 1) >> 8.
BytePlane referenceToggleFilter(const BytePlane& plane, float amount);

}  // namespace ov::test
