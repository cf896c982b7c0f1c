/*
 * Image blocks: requests of a huge page or more come from the huge-block store, smaller ones from
 * posix_memalign at 32 bytes. When the aligned path gives null, owning images fall back to
 * operator new[]. Freeing tries the huge-block store first, then free.
 */
#include "image/ImageAllocation.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#include "frame/HugeBlocks.h"

namespace ov {

namespace {

// Count of live ScopedAlignedImageAllocFailure objects; any above zero makes alignedImageAlloc
// give null.
std::atomic<int> alignedImageFailures{0};

constexpr int64_t kMaxStep = std::numeric_limits<int32_t>::max();

int64_t roundUp(int64_t value, int64_t multiple) { return (value + multiple - 1) / multiple * multiple; }

// Blocks of a tile's plane or more come from the engine's huge blocks.
void* allocateAligned(size_t bytes) noexcept
{
    if (isHugeRequest(bytes))
        return takeHugeBlock(bytes);
    void* block = nullptr;
    if (posix_memalign(&block, kImageAlignment, bytes) != 0)
        return nullptr;
    return block;
}

}  // namespace

void* alignedImageAlloc(int64_t rowBytes, int32_t h, int32_t* step) noexcept
{
    if (rowBytes <= 0 || h <= 0 || alignedImageFailures.load(std::memory_order_relaxed) > 0)
        return nullptr;
    if (rowBytes > kMaxStep)
        return nullptr;
    // For example, rowBytes 100 rounds to a step of 128. The second check catches a rowBytes just
    // under the limit that rounding pushes past it.
    const int64_t alignedStep = roundUp(rowBytes, static_cast<int64_t>(kImageAlignment));
    if (alignedStep > kMaxStep)
        return nullptr;
    void* block = allocateAligned(static_cast<size_t>(alignedStep) * static_cast<size_t>(h));
    if (block != nullptr)
        *step = static_cast<int32_t>(alignedStep);
    return block;
}

void alignedImageFree(void* block) noexcept
{
    // giveBackHugeBlock refuses null and small blocks, so those reach free, which ignores null.
    if (!giveBackHugeBlock(block))
        std::free(block);
}

ImageBlock allocateImageBlock(int64_t rowBytes, int32_t h)
{
    int32_t step = 0;
    if (void* block = alignedImageAlloc(rowBytes, h, &step))
        return {static_cast<uint8_t*>(block), step, true};
    // For example, rowBytes 100 gives 96 + 16 = 112, and an exact multiple such as 96 also gives
    // 112.
    const int64_t fallbackStep = (rowBytes > 0 ? rowBytes : 0) / 16 * 16 + 16;
    if (fallbackStep > kMaxStep)
        throw std::bad_alloc();
    const size_t rows = h > 0 ? static_cast<size_t>(h) : 0;
    auto* block = new uint8_t[rows * static_cast<size_t>(fallbackStep)];
    return {block, static_cast<int32_t>(fallbackStep), false};
}

void releaseImageBlock(uint8_t* block, bool aligned) noexcept
{
    if (block == nullptr)
        return;
    if (aligned)
        alignedImageFree(block);
    else
        delete[] block;
}

ScopedAlignedImageAllocFailure::ScopedAlignedImageAllocFailure() { alignedImageFailures.fetch_add(1); }
ScopedAlignedImageAllocFailure::~ScopedAlignedImageAllocFailure() { alignedImageFailures.fetch_sub(1); }

}  // namespace ov
