#pragma once

#include <cstdint>

#include "display/HostImageView.h"
#include "ovibrevinor30.h"
#include "primitives/Pixels8u4View.h"

namespace ov {

// The steps of PSImageICC2QImage: with no profile pointer set (or no pair at all) the plain
// display conversion; otherwise a packed copy of the region to convert, its colours
// transformed from the source to the destination profile (IccTransform.h), then the plain
// display conversion of the copy, whose result is the result.
//
// When a profile cannot be read or an 8-bit transform cannot be built the result is -2, and
// the destination still receives the plain conversion of the image, so that it never holds
// what it held before. -3 when the call is unusable (as convertToDisplay, checked before any
// pixel is read); -500 when the copy or the row buffers cannot be allocated.
int32_t convertToDisplayWithProfiles(const IccProfilePair* profiles, const HostImageView& image,
                                     const Pixels8u4View& dst, float scale) noexcept;

}  // namespace ov
