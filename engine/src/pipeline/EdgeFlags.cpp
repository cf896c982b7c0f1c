/*
 * Splits an edge-flags integer into inverse, mono and kind; for example 1006 gives inverse, mono
 * and kind 2.
 */
#include "pipeline/EdgeFlags.h"

#include <algorithm>

namespace ov {

EdgeFlags decodeEdgeFlags(int32_t flags) noexcept
{
    EdgeFlags decoded;
    decoded.inverse = flags >= 1000;
    if (decoded.inverse)
        flags -= 1000;
    decoded.mono = flags >= 4;
    if (decoded.mono)
        flags -= 4;
    decoded.kind = std::clamp(flags, 0, 3);
    return decoded;
}

}  // namespace ov
