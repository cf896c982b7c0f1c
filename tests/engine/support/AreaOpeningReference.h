#pragma once

#include <cstdint>
#include <vector>

namespace ov::test {

// The area filter's result computed the slow, obvious way: for every level above the plane's
// minimum, label the 4-connected components of {v >= level} by flood fill and raise each pixel of
// a component of at least `threshold` pixels to that level. Pixels that no level raises are 0.
std::vector<std::uint8_t> referenceAreaFilter(const std::vector<std::uint8_t>& plane, int width, int height,
                                              std::uint64_t threshold);

}  // namespace ov::test
