#pragma once

#include <cstdint>

namespace ov {

// How the edges of a tile are drawn, decoded from the edge flags kind + 4 (mono) + 1000
// (inverse).
struct EdgeFlags {
    bool inverse = false;  // edges brighten (added) instead of darken (multiplied by 1 - E)
    bool mono = false;     // one map, the largest of the three, for all channels
    int32_t kind = 0;      // the edge stage's kind, 0 ... 3
};

// inverse = flags >= 1000 (then 1000 off), mono = the rest >= 4 (then 4 off), kind = what is
// left. The flags come from outside (scripting, presets), so a kind outside 0 ... 3 is clamped.
EdgeFlags decodeEdgeFlags(int32_t flags) noexcept;

}  // namespace ov
