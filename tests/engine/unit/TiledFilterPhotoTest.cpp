#include "tiledfilter/EngineTiledFilter.h"

#include "SamplePhoto.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <string>

namespace ov {
namespace {

using test::HostImage;

struct ValueSet {
    std::string name;
    OvFilterValues values;
    int32_t dec;
};

// Flattened with colour edges and details in luma and chroma; mono lines on black only; a plain
// flattening in R, G, B; the first again as a preview at dec 2.
const ValueSet kValueSets[] = {
    {"flattened, details, colour edges",
     {1, 0.5f, 400.0f, 1.1f, 0.05f, 1.2f, 0.8f, 0.5f, 0.7f, 200.0f, 10.0f, 0.1f, 0, 50.0f, 0.6f, 10, 20.0f, 1.5f},
     1},
    {"mono lines on black",
     {0, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.1f, 1006, 20.0f, 0.8f, 5, 10.0f, 0.0f},
     1},
    {"flattened in RGB",
     {0, 0.0f, 2000.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 900.0f, 0.0f, 0.1f, 0, 2000.0f, 0.0f, 10, 150.0f, 0.0f},
     1},
    {"flattened, details, colour edges at dec 2",
     {1, 0.5f, 400.0f, 1.1f, 0.05f, 1.2f, 0.8f, 0.5f, 0.7f, 200.0f, 10.0f, 0.1f, 0, 50.0f, 0.6f, 10, 20.0f, 1.5f},
     2},
};

HostImage filtered(const HostImage& source, const ValueSet& set, int threads)
{
    HostImage src = source;
    HostImage dst(src.type, src.width, src.height, 3, 0xAB);
    PSFilterJob job = test::jobFor(src, dst, set.dec);
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    const int32_t result = runTiledFilter(&job, set.values);
    omp_set_num_threads(before);
    EXPECT_EQ(result, 1) << set.name;
    return dst;
}

// The real pipeline on the sample photograph at 1, 2 and 8 threads: the same bytes. The 8-bit
// image has two tiles (filtered side by side from 2 threads on), the 16-bit one a single tile
// (its stages' work dealt out to the threads).
TEST(TiledFilterOnAPhoto, TheOutputIsTheSameAtOneTwoAndEightThreads)
{
    const HostImage images[] = {test::samplePhoto(PS_RGB8, 2100, 300), test::samplePhoto(PS_RGB16, 600, 400)};
    for (const HostImage& image : images)
        for (const ValueSet& set : kValueSets) {
            const HostImage one = filtered(image, set, 1);
            EXPECT_FALSE(one.samePixels(image)) << set.name;
            for (int threads : {2, 8})
                EXPECT_TRUE(filtered(image, set, threads).samePixels(one))
                    << set.name << " at " << (image.wide() ? 16 : 8) << " bits, " << threads << " threads";
        }
}

}  // namespace
}  // namespace ov
