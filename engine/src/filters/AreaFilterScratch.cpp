#include "filters/AreaFilterScratch.h"

#include <sys/mman.h>

#include <atomic>
#include <limits>

namespace ov {

namespace {

std::atomic<AreaFilterScratch::FailureHook> failureHook{nullptr};

// Large blocks start on a huge-page boundary and ask for huge pages, which cuts the cost of
// first touching tens of megabytes (one fault per 2 MiB instead of per 4 KiB).
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kLineBytes = 64;

constexpr std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

void AreaFilterScratch::setFailureHookForTesting(FailureHook hook) { failureHook.store(hook); }

bool AreaFilterScratch::reserve(std::size_t paddedPixels)
{
    if (FailureHook hook = failureHook.load(); hook && hook())
        return false;
    if (paddedPixels <= capacity_)
        return true;

    constexpr std::size_t kMaxPixels = std::numeric_limits<std::size_t>::max() / 16;
    if (paddedPixels > kMaxPixels)
        return false;
    const std::size_t arrayBytes = roundUp(paddedPixels * sizeof(std::uint32_t), kLineBytes);
    const std::size_t total = 2 * arrayBytes;
    const bool huge = total >= kHugePage;
    const std::size_t alignment = huge ? kHugePage : kLineBytes;

    block_.reset();
    capacity_ = 0;
    void* block = std::aligned_alloc(alignment, roundUp(total, alignment));
    if (!block)
        return false;
    if (huge)
        madvise(block, roundUp(total, alignment), MADV_HUGEPAGE);  // a hint: failure is harmless
    block_.reset(static_cast<std::byte*>(block));
    cells_ = reinterpret_cast<std::uint32_t*>(block_.get());
    slots_ = reinterpret_cast<std::uint32_t*>(block_.get() + arrayBytes);
    capacity_ = paddedPixels;
    return true;
}

}  // namespace ov
