#pragma once

#include "autolevel/Rgb8Image.h"

namespace ov {

// Raises the gain of all three channels so that the brightest channel's mean approaches the
// target: with m the largest channel mean (double precision) and f = target / (m + 0.0001),
// when f > 1 every sample v becomes min(255, v * k / 8 rounded with halves to even), where
// k = min(trunc(8 f), 250); the gain moves in steps of 1/8 from 1 up to 31.25. Otherwise (a
// target at or below the mean, or NaN) nothing changes.
void previewAutoLevel(const Rgb8Image& image, float target) noexcept;

}  // namespace ov
