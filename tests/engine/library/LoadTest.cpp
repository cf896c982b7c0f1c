/*
 * Calls the set-up, trace and range-conversion exports of the loaded engine through the header's
 * function types. The conversions take the source pointer and its row bytes, the width and height
 * in pixels, then the destination pointer and its row bytes. They return 1 on success.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LoadedEngine.h"
#include "ovibrevinor30.h"

namespace {

using ov::test::LoadedEngine;

TEST_F(LoadedEngine, SetUpExportsReturnZero)
{
    auto setup = resolve<OvSetupLibFunc>("ovSetupLib");
    auto trace = resolve<SetDebugTraceFunc>("setDebugTrace");
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(trace, nullptr);
    // Any argument, including a negative one and the largest int32, gives 0.
    for (int32_t argument : {0, 1, -1, 0x7fffffff})
        EXPECT_EQ(setup(argument), 0);
    EXPECT_EQ(trace(), 0);
}

TEST_F(LoadedEngine, RangeConversionExports)
{
    auto toU15 = resolve<PsC1U8toU15Func>("psC1U8toU15");
    auto toU8 = resolve<PsC1U15toU8Func>("psC1U15toU8");
    ASSERT_NE(toU15, nullptr);
    ASSERT_NE(toU8, nullptr);

    // All 256 values as a 16 x 16 image.
    std::vector<uint8_t> src(256);
    for (int v = 0; v < 256; ++v)
        src[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
    std::vector<uint16_t> wide(256);
    EXPECT_EQ(toU15(src.data(), 16, 16, 16, wide.data(), 32), 1);
    // Each 8-bit value is multiplied by 128: 1 gives 128 and 255 gives 32640.
    EXPECT_EQ(wide[1], 128);
    EXPECT_EQ(wide[255], 32640);
    std::vector<uint8_t> back(256, 0xEE);
    EXPECT_EQ(toU8(wide.data(), 32, 16, 16, back.data(), 16), 1);
    // Back in 8 bits, every value above 0 comes back one level lower, so the round trip is not
    // exact.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(back[static_cast<size_t>(v)], v == 0 ? 0 : v - 1);

    const uint16_t host[6] = {192, 193, 320, 32768, 65535, 32640};
    uint8_t narrow[6];
    EXPECT_EQ(toU8(host, 12, 6, 1, narrow, 6), 1);
    // 192 gives 0, 193 gives 1 and 320 gives 2. 32768 and 65535, above the 15-bit range, both give
    // 255, while 32640 gives 254.
    EXPECT_EQ(std::vector<uint8_t>(narrow, narrow + 6), (std::vector<uint8_t>{0, 1, 2, 255, 255, 254}));

    // An empty region writes nothing and still succeeds.
    uint8_t untouched = 0xEE;
    // A width of 0 here and a height of 0 in the next call.
    EXPECT_EQ(toU8(host, 12, 0, 1, &untouched, 1), 1);
    EXPECT_EQ(toU15(&untouched, 1, 1, 0, wide.data(), 2), 1);
    EXPECT_EQ(untouched, 0xEE);
}

}  // namespace
