/*
 * Looks up the mask size, shift, gain and line mode of an edge kind, clamping the kind to 0 ... 3.
 */
#include "edges/EdgeKind.h"

#include <algorithm>

namespace ov {

namespace {

constexpr EdgeKind kKinds[4] = {
    {5, 5, 32, false},
    {3, 2, 4, false},
    {5, 5, 32, true},
    {3, 2, 4, true},
};

}  // namespace

EdgeKind edgeKindOf(int32_t kind) noexcept { return kKinds[std::clamp(kind, 0, 3)]; }

}  // namespace ov
