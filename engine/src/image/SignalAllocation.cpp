/*
 * Hands out 32-byte-aligned signal memory for flat sample arrays, capped at kMaxSignalBytes and
 * released with std::free through sigFree. A process-wide counter, raised by each live
 * ScopedSignalAllocFailure, makes every request return null while it is above zero.
 */
#include "image/SignalAllocation.h"

#include <atomic>
#include <cstdlib>

namespace ov {

namespace {

constexpr size_t kSignalAlignment = 32;

std::atomic<int> signalFailures{0};

}  // namespace

void* alignedSignalAlloc(size_t bytes) noexcept
{
    // Every failure case returns null rather than throwing, so callers test the pointer.
    if (bytes == 0 || bytes > kMaxSignalBytes || signalFailures.load(std::memory_order_relaxed) > 0)
        return nullptr;
    void* block = nullptr;
    if (posix_memalign(&block, kSignalAlignment, bytes) != 0)
        return nullptr;
    return block;
}

int32_t* sigAlloc32s(int64_t count) noexcept
{
    // The limit is checked on the count before multiplying, so the product cannot overflow: 2^28
    // samples make exactly 2^30 bytes and pass, one more is refused.
    if (count <= 0 || static_cast<uint64_t>(count) > kMaxSignalBytes / sizeof(int32_t))
        return nullptr;
    return static_cast<int32_t*>(alignedSignalAlloc(static_cast<size_t>(count) * sizeof(int32_t)));
}

void sigFree(void* block) noexcept { std::free(block); }

// A counter rather than a flag, so nested hooks stack and failure ends only with the last one.
ScopedSignalAllocFailure::ScopedSignalAllocFailure() { signalFailures.fetch_add(1); }
ScopedSignalAllocFailure::~ScopedSignalAllocFailure() { signalFailures.fetch_sub(1); }

}  // namespace ov
