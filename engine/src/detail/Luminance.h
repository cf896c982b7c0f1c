#pragma once

#include "image/Img.h"
#include "image/WorkPlanes.h"

namespace ov {

// lum = 0.299 R, then + 0.587 G, then + 0.114 B: each product formed into a plane of its own
// and added in that order, every operation in single precision. All four planes have one size.
// The temporary plane comes from `work`; throws std::bad_alloc when it cannot be had.
void computeLuminance(const GIMG<float>& r, const GIMG<float>& g, const GIMG<float>& b, GIMG<float>& lum,
                      WorkPlanes& work);
// The same with a temporary plane of its own, released on return.
void computeLuminance(const GIMG<float>& r, const GIMG<float>& g, const GIMG<float>& b, GIMG<float>& lum);

}  // namespace ov
