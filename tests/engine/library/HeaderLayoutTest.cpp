#include <gtest/gtest.h>

#include "ovibrevinor30.h"

extern "C" int32_t ovCBytesPerPixelRgb16(void);

namespace {

// The record layouts are asserted in the header itself, for C and C++ compilers alike.

TEST(HeaderLayout, PixelTypeCodes)
{
    EXPECT_EQ(PS_RGB8, 1);
    EXPECT_EQ(PS_RGB16, 3);
    EXPECT_EQ(PS_XRGB8, 5);
    EXPECT_EQ(PS_XRGB16, 6);
    EXPECT_EQ(PS_GRAY8, 7);
    EXPECT_EQ(PS_GRAY16, 8);
    EXPECT_EQ(sizeof(PSPixelType), 4u);
    EXPECT_EQ(ovCBytesPerPixelRgb16(), 6);
}

}  // namespace
