#include "primitives/ByteMorphology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "frame/ExportBoundary.h"

namespace ov {
namespace {

// Naive interior 3 x 3 extreme of a packed plane, from a copy of the input.
std::vector<uint8_t> naiveInterior(const std::vector<uint8_t>& in, int w, int h, bool dilate)
{
    std::vector<uint8_t> out = in;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            int v = in[y * w + x];
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int n = in[(y + dy) * w + x + dx];
                    v = dilate ? std::max(v, n) : std::min(v, n);
                }
            out[y * w + x] = static_cast<uint8_t>(v);
        }
    return out;
}

// Every shape from 1 x 1 to 9 x 9 at a row step wider than the row: the interior takes the
// extreme of the values from before the pass, the frame and the row padding stay as they were.
TEST(ByteMorphology, InteriorPassesMatchTheNaiveExtremeOfTheOldValues)
{
    std::mt19937 random(5);
    for (const bool dilate : {true, false}) {
        for (int h = 1; h <= 9; ++h) {
            for (int w = 1; w <= 9; ++w) {
                const int step = w + 3;
                std::vector<uint8_t> packed(w * h);
                for (auto& v : packed)
                    v = static_cast<uint8_t>(random() % 5 * 60);
                std::vector<uint8_t> strided(step * h, 7);
                for (int y = 0; y < h; ++y)
                    std::copy_n(packed.begin() + y * w, w, strided.begin() + y * step);

                // Exactly the rows the pass asks for, holding what an earlier pass left there.
                std::vector<uint8_t> rows(morphologyBufferSize(w), 0xAB);
                const PlaneView<uint8_t> view{strided.data(), step, w, h};
                dilate ? dilate3x3Interior(view, rows) : erode3x3Interior(view, rows);

                const std::vector<uint8_t> expected = naiveInterior(packed, w, h, dilate);
                for (int y = 0; y < h; ++y) {
                    ASSERT_TRUE(std::equal(expected.begin() + y * w, expected.begin() + (y + 1) * w,
                                           strided.begin() + y * step))
                        << (dilate ? "dilate " : "erode ") << w << " x " << h << " row " << y;
                    ASSERT_TRUE(std::all_of(strided.begin() + y * step + w, strided.begin() + (y + 1) * step,
                                            [](uint8_t v) { return v == 7; }));
                }
            }
        }
    }
}

TEST(ByteMorphology, RowsShorterThanAskedForAreRefusedWithCode108)
{
    std::vector<uint8_t> plane(4 * 4, 9);
    std::vector<uint8_t> rows(morphologyBufferSize(4) - 1);
    EXPECT_EQ(exportBoundary([&] {
                  dilate3x3Interior({plane.data(), 4, 4, 4}, rows);
                  return 1;
              }),
              -892);
    EXPECT_TRUE(std::all_of(plane.begin(), plane.end(), [](uint8_t v) { return v == 9; }));
}

}  // namespace
}  // namespace ov
