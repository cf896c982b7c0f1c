/*
 * Tests TileManager's walk over a tile plan, in which each nextTile fetch is followed by writeTile
 * until nextTile gives null, and upcomingTiles reports the order ahead of time. It also tests how
 * fetched planes repeat the last column and row past the image, and that a second setupTiles
 * replaces the first. GuardedBuffer is tested for the block it takes from the caller's alloc
 * callback with one guard byte more, its fallback to the engine's memory, and release's check of
 * that byte. The last tests check that TileManager raises code 104 when the strip's guard is
 * overwritten and that stripSize is computed in 64 bits.
 */
#include "tiling/TileManager.h"
#include "tiling/GuardedBuffer.h"

#include "HostImage.h"
#include "frame/EngineError.h"
#include "tiledfilter/TiledFilter.h"
#include "tiling/TilePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace ov {
namespace {

using test::HostImage;
using test::jobFor;
using test::positionImage;

// The tiles a run visits, in order, with the planes as fetched.
std::vector<TilePosition> visits(TileManager& tiles)
{
    std::vector<TilePosition> seen;
    // Every fetched tile is written before the next fetch, as a run does.
    while (tiles.nextTile() != nullptr) {
        seen.push_back(tiles.position());
        tiles.writeTile();
    }
    return seen;
}

TileManager& setUp(TileManager& tiles, HostImage& src, HostImage& dst)
{
    const PSFilterJob job = jobFor(src, dst);
    // Tiles of the largest size the plan allows for this image.
    const TileSize largest = largestTile(job.width, job.height);
    EXPECT_TRUE(tiles.setupTiles(job, largest.width, largest.height, 0.4f));
    return tiles;
}

TEST(TileManager, VisitsTilesLeftToRightThenDownPullingTheLastOnesBackToTheEdge)
{
    struct Case {
        int32_t width, height;
        std::vector<int32_t> xs, ys;
    } const cases[] = {
        {5000, 300, {0, 745, 1490, 2235, 2980, 3720}, {0}},
        {2000, 300, {0, 320}, {0}},
        {300, 2000, {0}, {0, 320}},
        {1000, 800, {0}, {0}},
        {2000, 2000, {0, 320}, {0, 320}},
    };
    for (const Case& c : cases) {
        HostImage src(PS_RGB8, c.width, c.height), dst(PS_RGB8, c.width, c.height);
        TileManager tiles;
        const std::vector<TilePosition> seen = visits(setUp(tiles, src, dst));
        std::vector<TilePosition> expected;
        // Rows outer and columns inner: left to right, then down.
        for (int32_t y : c.ys)
            for (int32_t x : c.xs)
                expected.push_back({x, y});
        EXPECT_EQ(seen, expected) << c.width << " x " << c.height;
        tiles.releaseTiles();
    }
}

TEST(TileManager, UpcomingTilesForeseeTheCursor)
{
    HostImage src(PS_RGB8, 5000, 2400), dst(PS_RGB8, 5000, 2400);
    TileManager tiles;
    setUp(tiles, src, dst);
    const std::vector<TilePosition> all = tiles.upcomingTiles(1000);
    // 5000 x 2400 plans six columns and six rows of tiles, all reported before the first fetch.
    ASSERT_EQ(all.size(), 6u * 6u);
    for (size_t i = 0; i < all.size(); ++i) {
        // The first upcoming tile is always the one the next fetch will deliver.
        EXPECT_EQ(tiles.upcomingTiles(2).front(), all[i]);
        ASSERT_NE(tiles.nextTile(), nullptr);
        EXPECT_EQ(tiles.position(), all[i]);
        tiles.writeTile();
    }
    EXPECT_TRUE(tiles.upcomingTiles(3).empty());
    EXPECT_EQ(tiles.nextTile(), nullptr);
    tiles.releaseTiles();
}

TEST(TileManager, ASingleTileRepeatsTheLastColumnAndRowBeyondTheImage)
{
    HostImage src = positionImage(PS_RGB8, 1000, 800), dst(PS_RGB8, 1000, 800);
    TileManager tiles;
    setUp(tiles, src, dst);
    // 1008 is the next multiple of 16 above 1000. The height 800 already is one.
    EXPECT_EQ(tiles.tileWidth(), 1008);
    EXPECT_EQ(tiles.tileHeight(), 800);
    const PlaneSet* planes = tiles.nextTile();
    ASSERT_NE(planes, nullptr);
    // Every 37th row is sampled; columns 1000 to 1007 must repeat column 999 in each plane.
    for (const GIMG<float>* plane : *planes)
        for (int32_t y = 0; y < 800; y += 37)
            for (int32_t x = 1000; x < 1008; ++x)
                ASSERT_EQ(plane->row(y)[x], plane->row(y)[999]);
    tiles.releaseTiles();

    HostImage tiny = positionImage(PS_RGB16, 17, 3), tinyDst(PS_RGB16, 17, 3);
    setUp(tiles, tiny, tinyDst);
    EXPECT_EQ(tiles.tileWidth(), 32);
    EXPECT_EQ(tiles.tileHeight(), 16);
    planes = tiles.nextTile();
    ASSERT_NE(planes, nullptr);
    const GIMG<float>& red = *(*planes)[0];
    // The tile's far corner repeats the image's last pixel (16, 2). Extra columns repeat column 16
    // and extra rows repeat row 2.
    EXPECT_EQ(red.row(15)[31], red.row(2)[16]);
    EXPECT_EQ(red.row(2)[20], red.row(2)[16]);
    EXPECT_EQ(red.row(9)[3], red.row(2)[3]);
    tiles.releaseTiles();
}

TEST(TileManager, FetchRefusesPixelTypesOtherThanOneAndThree)
{
    HostImage src(PS_RGB8, 40, 30), dst(PS_RGB8, 40, 30);
    PSFilterJob job = jobFor(src, dst);
    // The type is changed after building the job from RGB8 images. setupTiles still accepts it,
    // and only the fetch refuses.
    job.type = PS_XRGB8;
    TileManager tiles;
    ASSERT_TRUE(tiles.setupTiles(job, 1280, 640, 0.4f));
    EXPECT_EQ(tiles.nextTile(), nullptr);
    tiles.releaseTiles();
}

TEST(TileManager, SetUpAgainReplacesTheEarlierTiles)
{
    HostImage a(PS_RGB8, 5000, 300), b(PS_RGB8, 100, 50);
    TileManager tiles;
    setUp(tiles, a, a);
    ASSERT_NE(tiles.nextTile(), nullptr);
    // The second setup happens while a tile from the first is still fetched and unwritten.
    setUp(tiles, b, b);
    EXPECT_EQ(tiles.tileWidth(), 112);
    EXPECT_EQ(visits(tiles).size(), 1u);
    tiles.releaseTiles();
}

// ---- The guarded strip ----

struct Blocks {
    std::vector<std::pair<void*, int32_t>> given;
    std::vector<void*> freed;
    // When set, recordAlloc gives null without recording anything.
    bool refuse = false;
};

void* recordAlloc(int32_t size, void* user)
{
    auto* blocks = static_cast<Blocks*>(user);
    if (blocks->refuse)
        return nullptr;
    // Blocks come from operator new, so recordFree, and tests that keep a block, must release them
    // with operator delete.
    void* block = ::operator new(static_cast<size_t>(size));
    blocks->given.emplace_back(block, size);
    return block;
}

void recordFree(void* block, void* user)
{
    static_cast<Blocks*>(user)->freed.push_back(block);
    ::operator delete(block);
}

TEST(GuardedBuffer, TakesTheCallersBlockWithOneGuardByteMore)
{
    Blocks blocks;
    {
        GuardedBuffer buffer(1000, recordAlloc, recordFree, &blocks);
        ASSERT_EQ(blocks.given.size(), 1u);
        // 1000 bytes are asked as 1001, with the guard byte at index 1000.
        EXPECT_EQ(blocks.given[0].second, 1001);
        EXPECT_EQ(buffer.data(), blocks.given[0].first);
        EXPECT_TRUE(buffer.fromCallback());
        EXPECT_EQ(buffer.data()[1000], 0x6D);
        // release returns true while the guard is intact and frees the block through the callback.
        EXPECT_TRUE(buffer.release());
        EXPECT_EQ(blocks.freed, std::vector<void*>{blocks.given[0].first});
    }
    // After release, the destructor does not free the block a second time.
    EXPECT_EQ(blocks.freed.size(), 1u);  // not again by the destructor
}

TEST(GuardedBuffer, FallsBackToItsOwnMemory)
{
    Blocks blocks;
    blocks.refuse = true;
    GuardedBuffer refused(64, recordAlloc, recordFree, &blocks);
    EXPECT_FALSE(refused.fromCallback());
    EXPECT_TRUE(refused.release());

    blocks.refuse = false;
    GuardedBuffer noFree(64, recordAlloc, nullptr, &blocks);
    EXPECT_FALSE(noFree.fromCallback());
    // With a null free callback, alloc is not asked.
    EXPECT_TRUE(blocks.given.empty());
    EXPECT_TRUE(noFree.release());
    EXPECT_TRUE(blocks.freed.empty());
}

TEST(GuardedBuffer, AnOverwrittenGuardKeepsTheBlock)
{
    Blocks blocks;
    {
        GuardedBuffer buffer(100, recordAlloc, recordFree, &blocks);
        buffer.data()[100] = 0;
        // A changed guard makes release return false and keep the block, so the test frees it
        // itself.
        EXPECT_FALSE(buffer.release());
    }
    EXPECT_TRUE(blocks.freed.empty());
    ::operator delete(blocks.given[0].first);
}

TEST(GuardedBuffer, TheDestructorFreesQuietlyWithoutCheckingTheGuard)
{
    Blocks blocks;
    {
        GuardedBuffer buffer(100, recordAlloc, recordFree, &blocks);
        buffer.data()[100] = 0;
    }
    EXPECT_EQ(blocks.freed.size(), 1u);
}

TEST(TileManager, ReleaseRaisesCode104ForAnOverwrittenGuardAndStillReleasesThePlanes)
{
    HostImage src(PS_RGB8, 64, 64), dst(PS_RGB8, 64, 64);
    TileManager tiles;
    setUp(tiles, src, dst);
    const GuardedBuffer* strip = tiles.strip();
    ASSERT_NE(strip, nullptr);
    // Strip rows of 64 x 3 bytes rounded down to 8, plus 8; one row more than the tile.
    EXPECT_EQ(strip->size(), (64 + 1) * (64 * 3 / 8 * 8 + 8));
    uint8_t* block = strip->data();
    block[strip->size()] = 0x6C;
    try {
        tiles.releaseTiles();
        FAIL() << "no code raised";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code, kGuardOverwritten);
    }
    // Both the planes and the strip are cleared, even though release raised.
    EXPECT_EQ(tiles.planes()[0], nullptr);
    EXPECT_EQ(tiles.strip(), nullptr);
    std::free(block);  // kept by the manager: the engine's own allocation
}

}  // namespace
}  // namespace ov

namespace ov {
namespace {

TEST(GuardedBuffer, StripSizesBeyondTwoGigabytesAreComputedIn64Bits)
{
    // RGB8 at 1000 wide is 3000 bytes, plus 8 is 3008 per row, over 801 rows. RGB16 at 300000 wide
    // is 1800000 + 8 per row, over 1281 rows: about 2.3e9.
    EXPECT_EQ(stripSize(PS_RGB8, 1000, 800), 801 * 3008);
    EXPECT_EQ(stripSize(PS_RGB16, 300000, 1280), int64_t{1281} * 1800008);
    EXPECT_GT(stripSize(PS_RGB16, 300000, 1280), std::numeric_limits<int32_t>::max());
}

TEST(GuardedBuffer, ABlockTooLargeForTheCallbackComesFromTheEngine)
{
    Blocks blocks;
    // The block would be 2^31 bytes, one more than the callback's size can say. Only the guard
    // byte is touched, so the memory is never really taken.
    GuardedBuffer buffer(std::numeric_limits<int32_t>::max(), recordAlloc, recordFree, &blocks);
    // INT32_MAX bytes plus the guard byte no longer fit the callback's int32_t size, so alloc is
    // never asked.
    EXPECT_FALSE(buffer.fromCallback());
    EXPECT_TRUE(blocks.given.empty());
    EXPECT_TRUE(buffer.release());
    EXPECT_TRUE(blocks.freed.empty());
}

}  // namespace
}  // namespace ov
