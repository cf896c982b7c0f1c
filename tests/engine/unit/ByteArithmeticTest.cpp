#include "primitives/ByteArithmetic.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

PlaneView<uint8_t> rowView(std::vector<uint8_t>& v)
{
    return {v.data(), static_cast<ptrdiff_t>(v.size()), static_cast<int32_t>(v.size()), 1};
}

TEST(ByteArithmetic, SaturatingConstantsAndComplement)
{
    std::vector<uint8_t> p = {0, 5, 30, 200, 255};
    subtractC(rowView(p), 10);
    EXPECT_EQ(p, (std::vector<uint8_t>{0, 0, 20, 190, 245}));
    addC(rowView(p), 20);
    EXPECT_EQ(p, (std::vector<uint8_t>{20, 20, 40, 210, 255}));
    std::vector<uint8_t> c(p.size());
    complement(rowView(p), rowView(c));
    EXPECT_EQ(c, (std::vector<uint8_t>{235, 235, 215, 45, 0}));
    std::vector<uint8_t> empty;
    EXPECT_EQ(maximumOf(rowView(empty)), 0);
}

TEST(ByteArithmetic, NearerExtremeTakesTheDilatedValueOnATie)
{
    std::vector<uint8_t> dilated = {200, 200, 200, 50, 90};
    std::vector<uint8_t> eroded = {0, 0, 0, 10, 100};
    std::vector<uint8_t> plane = {100, 99, 101, 60, 80};  // tie, nearer eroded, nearer dilated, above, below
    takeNearerExtreme(rowView(dilated), rowView(eroded), rowView(plane));
    // Distances saturate at 0: a value above both measures 0 both ways and takes the dilated one;
    // one below both measures 0 down and takes the eroded one.
    EXPECT_EQ(plane, (std::vector<uint8_t>{200, 0, 200, 50, 100}));
}

// The composition's weight w(x, a) = (x a + floor(x a / 256) + 1) >> 8 is floor(x a / 255) for
// every pair of bytes, so blending a value with itself loses one level for most weights.
TEST(ByteArithmetic, AddWeightedUsesTheCompositionRounding)
{
    for (uint32_t x = 0; x < 256; ++x) {
        std::vector<uint8_t> src = {static_cast<uint8_t>(x)};
        for (uint32_t a = 0; a < 256; ++a) {
            std::vector<uint8_t> dst = {0};
            addWeighted(rowView(src), a, rowView(dst), 0);
            ASSERT_EQ(dst[0], x * a / 255) << x << " " << a;
        }
    }
    std::vector<uint8_t> a = {100, 255, 0};
    std::vector<uint8_t> b = {100, 255, 255};
    addWeighted(rowView(a), 128, rowView(b), 127);
    EXPECT_EQ(b, (std::vector<uint8_t>{99, 255, 127}));
}

}  // namespace
}  // namespace ov
