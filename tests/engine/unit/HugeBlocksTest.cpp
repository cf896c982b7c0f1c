// The engine's huge blocks: a block given back serves the next request it can hold, a request
// that none can hold returns the kept ones to the system first, and a filter run on reused
// blocks full of another call's bytes writes exactly what it writes on fresh memory.

#include "frame/HugeBlocks.h"

#include "SamplePhoto.h"
#include "ovbridge/ParamsTable.h"
#include "parammap/EngineValues.h"
#include "tiledfilter/EngineTiledFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ov {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

class HugeBlocks : public testing::Test {
protected:
    void SetUp() override { releaseKeptHugeBlocksForTesting(); }
    void TearDown() override { releaseKeptHugeBlocksForTesting(); }
};

TEST_F(HugeBlocks, AGivenBackBlockServesTheNextRequestItHolds)
{
    void* first = takeHugeBlock(5 * kMiB);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % kHugePage, 0u);
    EXPECT_TRUE(giveBackHugeBlock(first));
    EXPECT_EQ(keptHugeBytesForTesting(), 6 * kMiB);  // whole huge pages

    void* again = takeHugeBlock(5 * kMiB + 1);  // the same whole pages
    EXPECT_EQ(again, first);
    EXPECT_EQ(keptHugeBytesForTesting(), 0u);
    EXPECT_TRUE(giveBackHugeBlock(again));
}

TEST_F(HugeBlocks, TheSmallestKeptBlockThatHoldsTheRequestServesIt)
{
    void* large = takeHugeBlock(16 * kMiB);
    void* small = takeHugeBlock(4 * kMiB);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    giveBackHugeBlock(large);
    giveBackHugeBlock(small);
    void* taken = takeHugeBlock(3 * kMiB);
    EXPECT_EQ(taken, small);
    EXPECT_EQ(keptHugeBytesForTesting(), 16 * kMiB);
    giveBackHugeBlock(taken);
}

TEST_F(HugeBlocks, ARequestNoKeptBlockHoldsReturnsTheKeptOnesFirst)
{
    void* block = takeHugeBlock(4 * kMiB);
    ASSERT_NE(block, nullptr);
    giveBackHugeBlock(block);
    ASSERT_EQ(keptHugeBytesForTesting(), 4 * kMiB);
    void* larger = takeHugeBlock(8 * kMiB);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(keptHugeBytesForTesting(), 0u);
    giveBackHugeBlock(larger);
    EXPECT_EQ(keptHugeBytesForTesting(), 8 * kMiB);
}

TEST_F(HugeBlocks, NoMoreThanTheLimitIsKept)
{
    // Mapped, never touched: no memory is used.
    const std::size_t size = kKeptHugeBytes / 2 + kHugePage;
    void* a = takeHugeBlock(size);
    void* b = takeHugeBlock(size);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    giveBackHugeBlock(a);
    giveBackHugeBlock(b);
    EXPECT_EQ(keptHugeBytesForTesting(), size);
}

TEST_F(HugeBlocks, OtherBlocksAreNotTakenBack)
{
    void* block = std::malloc(64);
    EXPECT_FALSE(giveBackHugeBlock(block));
    EXPECT_FALSE(giveBackHugeBlock(nullptr));
    std::free(block);
    EXPECT_EQ(keptHugeBytesForTesting(), 0u);
    EXPECT_EQ(takeHugeBlock(~std::size_t{0}), nullptr);
}

std::vector<uint8_t> filteredPixels(int32_t type)
{
    constexpr int32_t kWidth = 1400;
    constexpr int32_t kHeight = 900;
    piParam params = defaultParams();
    params.BVSZ = 0.8;
    params.DK = 1.0;
    test::HostImage src = test::samplePhoto(type, kWidth, kHeight);
    test::HostImage dst(type, kWidth, kHeight, 3, 0xAB);
    PSFilterJob job = test::jobFor(src, dst);
    EXPECT_EQ(runTiledFilter(&job, mapParams(params, kWidth)), 1);
    return {dst.bytes.begin(), dst.bytes.end()};
}

// Blocks of many sizes full of 0xA5, kept for the next call.
void keepDirtyBlocks()
{
    std::vector<void*> blocks;
    for (std::size_t mib = 2; mib <= 64; mib += 2) {
        void* block = takeHugeBlock(mib * kMiB);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA5, mib * kMiB);
        blocks.push_back(block);
    }
    for (void* block : blocks)
        giveBackHugeBlock(block);
}

TEST_F(HugeBlocks, AFilterRunOnReusedBlocksWritesWhatItWritesOnFreshMemory)
{
    for (const int32_t type : {PS_RGB8, PS_RGB16}) {
        const std::vector<uint8_t> fresh = filteredPixels(type);
        keepDirtyBlocks();
        ASSERT_GT(keptHugeBytesForTesting(), 0u);
        EXPECT_EQ(filteredPixels(type), fresh) << "pixel type " << type;
        releaseKeptHugeBlocksForTesting();
    }
}

}  // namespace
}  // namespace ov
