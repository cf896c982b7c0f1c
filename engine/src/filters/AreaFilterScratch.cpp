/*
 * Holds one reusable working block for the area filter and grows it only when a request exceeds
 * its capacity. Large requests come from the engine's huge blocks, and smaller ones come from heap
 * memory aligned and rounded to 64 bytes. A process-wide hook checked first can make any
 * reservation fail for tests.
 */
#include "filters/AreaFilterScratch.h"

#include <atomic>
#include <cstdlib>
#include <limits>

#include "frame/HugeBlocks.h"

namespace ov {

namespace {

std::atomic<AreaFilterScratch::FailureHook> failureHook{nullptr};

constexpr std::size_t kLineBytes = 64;

constexpr std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

void AreaFilterScratch::Release::operator()(void* block) const noexcept
{
    if (!giveBackHugeBlock(block))
        std::free(block);
}

void AreaFilterScratch::setFailureHookForTesting(FailureHook hook) { failureHook.store(hook); }

bool AreaFilterScratch::reserve(std::size_t bytes)
{
    if (FailureHook hook = failureHook.load(); hook && hook())
        return false;
    if (bytes <= capacity_)
        return true;
    // Requests above half of size_t's range fail here, so rounding the size up below cannot wrap
    // around.
    if (bytes > std::numeric_limits<std::size_t>::max() / 2)
        return false;

    // Large blocks come from the engine's huge blocks, already faulted in after the first call.
    const bool huge = isHugeRequest(bytes);
    const std::size_t size = huge ? hugeBlockBytes(bytes) : roundUp(bytes, kLineBytes);
    void* block = huge ? takeHugeBlock(bytes) : std::aligned_alloc(kLineBytes, size);
    if (!block)
        return false;  // the memory held so far stays
    // Resetting frees the previous block through Release, which first offers it back to the huge
    // blocks and otherwise frees it.
    block_.reset(static_cast<std::byte*>(block));
    capacity_ = size;
    return true;
}

}  // namespace ov
