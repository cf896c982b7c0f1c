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

bool AreaFilterScratch::reserve(std::size_t bytes)
{
    if (FailureHook hook = failureHook.load(); hook && hook())
        return false;
    if (bytes <= capacity_)
        return true;
    if (bytes > std::numeric_limits<std::size_t>::max() / 2)
        return false;

    const bool huge = bytes >= kHugePage;
    const std::size_t alignment = huge ? kHugePage : kLineBytes;
    const std::size_t size = roundUp(bytes, alignment);
    void* block = std::aligned_alloc(alignment, size);
    if (!block)
        return false;  // the memory held so far stays
    if (huge)
        madvise(block, size, MADV_HUGEPAGE);  // a hint: failure is harmless
    block_.reset(static_cast<std::byte*>(block));
    capacity_ = size;
    return true;
}

}  // namespace ov
