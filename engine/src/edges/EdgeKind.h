#pragma once

#include <cstdint>

namespace ov {

// What an edge kind computes: the derivative mask, the shift p and gain g of its magnitudes,
// and whether it keeps only the thin lines of the Canny detector.
//   kind 0: edge, normal (5 x 5, p 5, g 32)    kind 1: edge, fine (3 x 3, p 2, g 4)
//   kind 2: line, normal (5 x 5, p 5, g 32)    kind 3: line, fine (3 x 3, p 2, g 4)
struct EdgeKind {
    int maskSize;
    int shift;
    int gain;
    bool lines;
};

// The kind's entry. The kind comes from outside (scripting can send any edge flags), so a
// kind below 0 counts as 0 and one above 3 as 3.
EdgeKind edgeKindOf(int32_t kind) noexcept;

}  // namespace ov
