/*
 * Checks that the fused scale-and-convert routines between float and byte planes give exactly what
 * the separate multiply and widen or narrow steps give, and that narrowing rounds and saturates
 * each sample. Every plane is one row over a vector, so each routine sees a width equal to the
 * element count and a height of 1. The inputs include signed zeros, infinities, NaN, a denormal
 * and half-way points, so both rounding and saturation are exercised.
 */
#include "primitives/ChannelConversion.h"
#include "frame/SaturatingCast.h"
#include "primitives/PlaneArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace ov {
namespace {

template <class T>
PlaneView<T> rowView(std::vector<T>& v)
{
    // The row step is the byte size of the whole vector, which for a single row is the width times
    // the sample size.
    return {v.data(), static_cast<ptrdiff_t>(v.size() * sizeof(T)), static_cast<int32_t>(v.size()), 1};
}

// Values around every rounding and saturation edge, at the scales the stages use.
std::vector<float> edgeValues()
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> v = {0.0f,
                            -0.0f,
                            0.5f / 255.5f,
                            1.5f / 255.5f,
                            2.5f / 255.5f,
                            254.5f / 255.5f,
                            1.0f,
                            -1.0f,
                            1e30f,
                            -1e30f,
                            inf,
                            -inf,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::denorm_min()};
    // Adds 600 evenly spaced values from -0.1 up to 599 / 511 - 0.1, about 1.07, so the range runs
    // past both ends of [0, 1].
    for (int i = 0; i < 600; ++i)
        v.push_back(static_cast<float>(i) / 511.0f - 0.1f);
    return v;
}

bool sameFloats(const std::vector<float>& a, const std::vector<float>& b)
{
    // Compares bits rather than using ==, so NaN must match NaN and 0.0 must not match -0.0.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(ScaledByteConversion, GivesTheBytesOfAMultiplyThenANarrowing)
{
    for (const float scale : {255.5f, 1.0f, 0.5f}) {
        std::vector<float> plane = edgeValues();
        std::vector<uint8_t> fused(plane.size()), stepwise(plane.size());
        scaleToBytes(rowView(plane), scale, rowView(fused));
        // multiplyC scales the plane in place; the fused call above has already read the unscaled
        // values.
        multiplyC(rowView(plane), scale);
        narrowPlane(rowView(plane), rowView(stepwise));
        EXPECT_EQ(fused, stepwise) << "scale " << scale;
    }
}

TEST(ScaledByteConversion, GivesTheFloatsOfAWideningThenAMultiply)
{
    std::vector<uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    for (const float scale : {0.0039138943f, 1.0f, 3.0f}) {
        std::vector<float> fused(bytes.size()), stepwise(bytes.size());
        scaleFromBytes(rowView(bytes), scale, rowView(fused));
        widenPlane(rowView(bytes), rowView(stepwise));
        multiplyC(rowView(stepwise), scale);
        EXPECT_TRUE(sameFloats(fused, stepwise)) << "scale " << scale;
    }
}

TEST(ScaledByteConversion, NarrowingGivesTheSaturatingRoundOfEverySample)
{
    std::vector<float> plane = edgeValues();
    // The second half is scaled by 255.5, so values land in the byte range; for example 0.5 /
    // 255.5 becomes a 0.5 tie.
    for (auto& v : edgeValues())
        plane.push_back(v * 255.5f);
    std::vector<uint8_t> bytes(plane.size()), expected(plane.size());
    narrowPlane(rowView(plane), rowView(bytes));
    for (size_t i = 0; i < plane.size(); ++i)
        expected[i] = saturatingRound<uint8_t>(plane[i]);
    EXPECT_EQ(bytes, expected);
}

TEST(ScaledByteConversion, NarrowingRoundsTiesToEvenAndSaturates)
{
    std::vector<float> plane = {0.5f, 1.5f, 2.5f, -3.0f, 254.5f, 255.5f, 300.0f, std::nanf("")};
    std::vector<uint8_t> bytes(plane.size());
    narrowPlane(rowView(plane), rowView(bytes));
    // Ties go to even (0.5 to 0, 1.5 and 2.5 to 2, 254.5 to 254), 255.5 and 300 saturate to 255,
    // and both -3 and NaN give 0.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 2, 2, 0, 254, 255, 255, 0}));
}

}  // namespace
}  // namespace ov
