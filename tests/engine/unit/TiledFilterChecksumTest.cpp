// The tiled filter's output pinned by checksums: a 2600 x 1300 photograph (3 x 3 tiles, so that
// tiles finish out of order and wait for their turn to be written) filtered at 8 and 16 bits with
// the default and a typical flattening's values, at every thread count from 1 to 8 and with tile
// queues of several sizes. Any change of the engine's arithmetic, its tiling or the order of its
// float operations changes a checksum.

#include "tiledfilter/EngineTiledFilter.h"

#include "SamplePhoto.h"
#include "ovbridge/ParamsTable.h"
#include "parammap/EngineValues.h"
#include "tiledfilter/TiledFilter.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::HostImage;

constexpr int32_t kWidth = 2600;
constexpr int32_t kHeight = 1300;

// FNV-1a over the pixels, row padding left out.
uint64_t checksum(const HostImage& image)
{
    uint64_t hash = 0xcbf29ce484222325u;
    const size_t rowBytes = static_cast<size_t>(image.width) * psBytesPerPixel(image.type);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixel(0, y);
        for (size_t i = 0; i < rowBytes; ++i)
            hash = (hash ^ row[i]) * 0x100000001b3u;
    }
    return hash;
}

OvFilterValues defaultValues() { return mapParams(defaultParams(), kWidth); }

// Brevinor Size 0.8 and Edge Strength 1: every stage runs.
OvFilterValues flatteningValues()
{
    piParam params = defaultParams();
    params.BVSZ = 0.8;
    params.DK = 1.0;
    return mapParams(params, kWidth);
}

struct ChecksumCase {
    std::string name;
    int32_t type;
    OvFilterValues values;
    uint64_t expected;
};

uint64_t filteredChecksum(const ChecksumCase& c, int threads)
{
    HostImage src = test::samplePhoto(c.type, kWidth, kHeight);
    HostImage dst(c.type, kWidth, kHeight, 3, 0xAB);
    PSFilterJob job = test::jobFor(src, dst);
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    const int32_t result = runTiledFilter(&job, c.values);
    omp_set_num_threads(before);
    EXPECT_EQ(result, 1) << c.name << " at " << threads << " threads";
    return checksum(dst);
}

const ChecksumCase kCases[] = {
    {"Rgb8Defaults", PS_RGB8, defaultValues(), 1602417052778430233u},
    {"Rgb8Flattening", PS_RGB8, flatteningValues(), 14399056319070729103u},
    {"Rgb16Defaults", PS_RGB16, defaultValues(), 14776917154799288923u},
    {"Rgb16Flattening", PS_RGB16, flatteningValues(), 17698810219486310684u},
};

class TiledFilterChecksums : public testing::TestWithParam<ChecksumCase> {};

TEST_P(TiledFilterChecksums, TheOutputKeepsItsChecksumAtEveryThreadCount)
{
    const ChecksumCase& c = GetParam();
    for (int threads = 1; threads <= 8; ++threads)
        EXPECT_EQ(filteredChecksum(c, threads), c.expected) << c.name << " at " << threads << " threads";
}

// The engine's tiled filter with the given queue.
uint64_t queuedChecksum(const ChecksumCase& c, TileQueueSize queue)
{
    HostImage src = test::samplePhoto(c.type, kWidth, kHeight);
    HostImage dst(c.type, kWidth, kHeight, 3, 0xAB);
    PSFilterJob job = test::jobFor(src, dst);
    EXPECT_EQ(runTiledFilter(&job, c.values, queue), 1) << c.name;
    return checksum(dst);
}

// One worker with one slot; as many slots as workers; the engine's shape at 8 threads; more
// workers than the 9 tiles, with fewer slots than workers.
TEST_P(TiledFilterChecksums, TheOutputKeepsItsChecksumWithEveryQueueSize)
{
    const ChecksumCase& c = GetParam();
    for (const TileQueueSize queue :
         {TileQueueSize{1, 1}, TileQueueSize{3, 3}, TileQueueSize{8, 10}, TileQueueSize{12, 5}})
        EXPECT_EQ(queuedChecksum(c, queue), c.expected)
            << c.name << " with " << queue.workers << " workers and " << queue.slots << " slots";
}

INSTANTIATE_TEST_SUITE_P(Photo, TiledFilterChecksums, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ChecksumCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ov
