/*
 * Tests the WorkPlanes pool. WorkPlane objects and leases borrow blocks from a WorkPlanes object
 * and hand them back when destroyed. Repeating the same requests gets the same blocks back without
 * reserving more memory. Planes held at the same time never overlap. A request takes the smallest
 * free block that fits, or else grows the largest one.
 */
#include "image/WorkPlanes.h"

#include "image/SignalAllocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

namespace ov {
namespace {

TEST(WorkPlanes, TheSameRequestsGetTheSameBlocksBackWithoutNewMemory)
{
    WorkPlanes work;
    // Each call borrows four blocks and gives them all back when its locals go out of scope, so
    // the next call finds them free.
    const auto tile = [&] {
        WorkPlane<uint8_t> a(work, 1000, 700);
        WorkPlane<float> f(work, 1000, 700);
        WorkPlanes::Lease scratch = work.lend(5000, WorkPlanes::Memory::signal);
        WorkPlane<int16_t> s(work, 1000, 700);
        return std::array<const void*, 4>{a.data, f.data, scratch.data(), s.data};
    };
    const auto first = tile();
    const size_t reserved = work.reservedBytes();
    EXPECT_EQ(work.blockCount(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tile(), first);
    EXPECT_EQ(work.reservedBytes(), reserved);
}

TEST(WorkPlanes, PlanesHeldAtOnceNeverShareMemory)
{
    WorkPlanes work;
    WorkPlane<uint8_t> a(work, 33, 10);
    WorkPlane<uint8_t> b(work, 33, 10);
    WorkPlane<float> c(work, 33, 10);
    // A row step is wider than the row itself: 33 bytes get a step of 64, and 33 floats (132
    // bytes) get a step of 160.
    EXPECT_EQ(a.step, 64);
    EXPECT_EQ(c.step, 160);
    const auto* aEnd = reinterpret_cast<const uint8_t*>(a.data) + 640;
    const auto* bStart = reinterpret_cast<const uint8_t*>(b.data);
    EXPECT_TRUE(aEnd <= bStart ||
                reinterpret_cast<const uint8_t*>(b.data) + 640 <= reinterpret_cast<const uint8_t*>(a.data));
    // The planes are filled in order a, b, then c, so any overlap would overwrite a's ones or b's
    // twos.
    std::memset(a.data, 1, 640);
    std::memset(b.data, 2, 640);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 33; ++x)
            c.row(y)[x] = 3.0f;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 33; ++x) {
            ASSERT_EQ(a.row(y)[x], 1);
            ASSERT_EQ(b.row(y)[x], 2);
        }
    EXPECT_EQ(work.blockCount(), 3u);
}

TEST(WorkPlanes, ARequestTakesTheSmallestFreeBlockThatFitsElseGrowsTheLargest)
{
    WorkPlanes work;
    std::optional<WorkPlane<float>> big(std::in_place, work, 100, 100);      // 40000 bytes
    std::optional<WorkPlane<uint8_t>> small(std::in_place, work, 100, 100);  // 12800 bytes (step 128)
    const void* bigBlock = big->data;
    const void* smallBlock = small->data;
    // Both blocks return to the pool, and their addresses are kept for comparison.
    big.reset();
    small.reset();
    {
        WorkPlane<uint8_t> fits(work, 100, 100);
        EXPECT_EQ(fits.data, smallBlock);  // the smaller of the two that fit
        WorkPlane<float> next(work, 100, 100);
        EXPECT_EQ(next.data, bigBlock);
    }
    {
        // 200 x 100 floats need at least 80000 bytes, which fits neither free block, so the block
        // count stays at 2.
        WorkPlane<float> grown(work, 200, 100);  // fits neither: the largest free block grows
        EXPECT_EQ(work.blockCount(), 2u);
        EXPECT_GE(work.reservedBytes(), size_t{80000} + 12800);
    }
}

TEST(WorkPlanes, ScratchOfPrimitivesComesFromTheSignalAllocatorOnly)
{
    WorkPlanes work;
    {
        WorkPlane<uint8_t> plane(work, 64, 64);
    }
    // While the signal allocator fails, a signal lease comes back null even though a free plane
    // block exists; a lease of the default kind still gets memory.
    ScopedSignalAllocFailure noSignals;
    EXPECT_EQ(work.lend(100, WorkPlanes::Memory::signal).data(), nullptr);  // the free plane block is not lent
    EXPECT_NE(work.lend(100).data(), nullptr);
}

}  // namespace
}  // namespace ov
