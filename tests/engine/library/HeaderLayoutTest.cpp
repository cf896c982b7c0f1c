#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "ovibrevinor30.h"

extern "C" size_t ovCRecordLayout(int index);

namespace {

// x86-64 Linux, the same as Win64: sizes and field offsets of the three records.
const std::vector<size_t> kLayout = {
    80, 0, 8, 16, 24, 32, 36, 40, 44, 48, 56, 64, 72,  // PSFilterJob
    32, 0, 8, 16, 20, 24, 28,                          // PSImage
    32, 0, 8, 16, 24,                                  // IccProfilePair
};

TEST(HeaderLayout, RecordsHaveTheirFixedLayoutInCAndCpp)
{
#define LAYOUT(expression) expression,
    const std::vector<size_t> cpp = {
#include "RecordLayout.inc"
    };
#undef LAYOUT
    EXPECT_EQ(cpp, kLayout);
    std::vector<size_t> c;
    for (int i = 0; i < static_cast<int>(kLayout.size()); ++i)
        c.push_back(ovCRecordLayout(i));
    EXPECT_EQ(c, kLayout);
}

TEST(HeaderLayout, PixelTypeCodes)
{
    EXPECT_EQ(PS_RGB8, 1);
    EXPECT_EQ(PS_RGB16, 3);
    EXPECT_EQ(PS_XRGB8, 5);
    EXPECT_EQ(PS_XRGB16, 6);
    EXPECT_EQ(PS_GRAY8, 7);
    EXPECT_EQ(PS_GRAY16, 8);
    EXPECT_EQ(sizeof(PSPixelType), 4u);
}

}  // namespace
