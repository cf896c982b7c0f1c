#pragma once

#include <cstdint>

#include "image/Img.h"
#include "image/WorkPlanes.h"

namespace ov {

// The toggle filter: sharpens the transitions between regions of an 8-bit plane, in place.
// The plane is dilated and eroded n times (n = the amount's whole part, at most 32) with a flat
// 3 x 3 square over its interior, the one-pixel frame refilled from the interior after every
// pass; each pixel then takes the nearer of its dilated and eroded values (the dilated one on a
// tie). When the amount's fraction f exceeds 0.06, one more pass toggles the result again and is
// blended into it with weight trunc(f * 255) out of 255. Amounts below 0.01 (and NaN) do nothing.
// Its working planes and the passes' row buffers come from `work`: std::bad_alloc when a plane
// cannot be had, code 108 when the row buffers cannot.
void toggleFilter(GIMG<uint8_t>& plane, float amount, WorkPlanes& work);
// The same with working planes of its own, released on return.
void toggleFilter(GIMG<uint8_t>& plane, float amount);

}  // namespace ov
