/*
 * Tests twistToLumaChroma and twistToRgb, which convert three float planes in place. Planes wraps
 * three one-row GIMG images filled from vectors, and set() hands their pointers to the routines,
 * so results are read back from the same images. The samples are the eight RGB cube corners plus
 * seeded random colours, checked for a round trip within 1e-4, for a result inside the unit range,
 * and for greys giving fixed chroma.
 */
#include "smoothing/ColourTwist.h"

#include "support/ImageFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace ov {
namespace {

struct Planes {
    explicit Planes(const std::vector<float> (&values)[3])
    {
        for (int i = 0; i < 3; ++i) {
            // Width is the vector's length and height is 1.
            images[i] = std::make_unique<GIMG<float>>(static_cast<int32_t>(values[i].size()), 1);
            test::fill(*images[i], values[i]);
        }
    }
    // The set holds raw pointers owned by images, so it must not outlive this Planes.
    PlaneSet set() const { return {images[0].get(), images[1].get(), images[2].get()}; }
    std::array<std::unique_ptr<GIMG<float>>, 3> images;
};

// The eight corners of the RGB cube and random colours inside it.
void cubeSamples(std::vector<float> (&rgb)[3])
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int corner = 0; corner < 8; ++corner)
        for (int c = 0; c < 3; ++c)
            rgb[c].push_back(static_cast<float>((corner >> c) & 1));
    for (int i = 0; i < 500; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[c].push_back(unit(random));
}

TEST(ColourTwist, RoundTripChangesNoValueByMoreThanOneTenThousandth)
{
    std::vector<float> rgb[3];
    cubeSamples(rgb);
    const Planes planes(rgb);
    twistToLumaChroma(planes.set());
    // The second call turns the same planes back, so the round trip needs no extra buffers.
    twistToRgb(planes.set());
    for (int c = 0; c < 3; ++c) {
        const std::vector<float> back = test::contentsOf(*planes.images[c]);
        for (size_t i = 0; i < back.size(); ++i)
            ASSERT_NEAR(back[i], rgb[c][i], 1e-4) << "channel " << c << ", sample " << i;
    }
}

TEST(ColourTwist, LumaAndChromaOfTheCubeLieInTheUnitRange)
{
    std::vector<float> rgb[3];
    cubeSamples(rgb);
    const Planes planes(rgb);
    twistToLumaChroma(planes.set());
    for (int c = 0; c < 3; ++c)
        for (const float v : test::contentsOf(*planes.images[c])) {
            EXPECT_GE(v, -1e-6f);
            EXPECT_LE(v, 1.0f + 1e-6f);
        }
}

// Grey has luma equal to its level and the chroma planes at their offsets.
TEST(ColourTwist, GreyHasConstantChroma)
{
    std::vector<float> grey[3];
    for (const float v : {0.0f, 0.25f, 0.5f, 1.0f})
        for (auto& c : grey)
            c.push_back(v);
    const Planes planes(grey);
    twistToLumaChroma(planes.set());
    const std::vector<float> y = test::contentsOf(*planes.images[0]);
    const std::vector<float> u = test::contentsOf(*planes.images[1]);
    const std::vector<float> v = test::contentsOf(*planes.images[2]);
    for (size_t i = 0; i < y.size(); ++i) {
        EXPECT_NEAR(y[i], grey[0][i], 1e-6);
        // Every grey gets the same chroma values whatever its level; the second chroma plane is
        // allowed a slightly looser tolerance.
        EXPECT_NEAR(u[i], 0.61176f, 1e-6);
        EXPECT_NEAR(v[i], 0.53725f, 2e-6);
    }
}

}  // namespace
}  // namespace ov
