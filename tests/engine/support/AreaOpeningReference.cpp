/*
 * Computes an area opening by brute force, as a reference for the engine's area filter. For each
 * grey level above the plane's minimum, it flood-fills the 4-connected components of pixels at or
 * above that level. A component of at least threshold pixels writes that level into the output.
 * Levels rise, so each pixel ends at the highest level whose component was large enough.
 */
#include "support/AreaOpeningReference.h"

#include <algorithm>

namespace ov::test {

std::vector<std::uint8_t> referenceAreaFilter(const std::vector<std::uint8_t>& plane, int width, int height,
                                              std::uint64_t threshold)
{
    const int count = width * height;
    std::vector<std::uint8_t> out(count, 0);
    // An empty plane returns at once, before min_element would have to dereference an empty range.
    if (count == 0)
        return out;
    // Levels at or below the minimum are never visited, so a flat plane of 40s gives all zeros.
    const int minimum = *std::min_element(plane.begin(), plane.end());

    std::vector<int> label(count);
    std::vector<int> component;
    for (int level = minimum + 1; level < 256; ++level) {
        std::fill(label.begin(), label.end(), 0);
        for (int seed = 0; seed < count; ++seed) {
            if (plane[seed] < level || label[seed])
                continue;
            component.assign(1, seed);
            label[seed] = 1;
            // Breadth-first search over a growing vector: component serves as both queue and
            // member list, and label marks queued pixels so none is added twice.
            for (std::size_t i = 0; i < component.size(); ++i) {
                const int p = component[i];
                const int x = p % width, y = p / width;
                const int neighbours[4][2] = {{x + 1, y}, {x, y - 1}, {x - 1, y}, {x, y + 1}};
                for (const auto& n : neighbours) {
                    if (n[0] < 0 || n[0] >= width || n[1] < 0 || n[1] >= height)
                        continue;
                    const int q = n[1] * width + n[0];
                    if (plane[q] >= level && !label[q]) {
                        label[q] = 1;
                        component.push_back(q);
                    }
                }
            }
            // A threshold of 0 or 1 keeps every component.
            if (component.size() >= threshold)
                for (int p : component)
                    out[p] = static_cast<std::uint8_t>(level);
        }
    }
    return out;
}

}  // namespace ov::test
