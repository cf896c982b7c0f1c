#pragma once

#include "pixels/PlaneConversion.h"

namespace ov {

// The colour stage: the user's contrast, brightness, saturation and saturation boost applied
// to the three planes of a tile (R, G, B, nominally in [0, 1]), in place, in turn:
//   - planesToHls;
//   - L = ((L - 0.5) * contrast) + (brightness + 0.5), each operation in single precision;
//   - S = S * saturation;
//   - when |saturationBoostInv - 1| > 0.0001: S follows the power curve
//     m * (S / m)^saturationBoostInv, m the tile's largest S capped at 1;
//   - hlsToPlanes.
// The hue is never changed other than by the clamp of hlsToPlanes.
void adjustColour(const PlaneSet& planes, float contrast, float brightness, float saturation, float saturationBoostInv);

// R, G, B -> H, L, S in the same three planes (the model of HlsConversion.h).
void planesToHls(const PlaneSet& planes) noexcept;

// H, L, S -> R, G, B, after clamping each of H, L, S to [0, 1] (NaN becomes 0).
void hlsToPlanes(const PlaneSet& planes) noexcept;

}  // namespace ov
