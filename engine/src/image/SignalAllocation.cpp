#include "image/SignalAllocation.h"

#include <cstdlib>

namespace ov {

namespace {

constexpr size_t kSignalAlignment = 32;

}  // namespace

void* alignedSignalAlloc(size_t bytes) noexcept
{
    if (bytes == 0 || bytes > kMaxSignalBytes)
        return nullptr;
    void* block = nullptr;
    if (posix_memalign(&block, kSignalAlignment, bytes) != 0)
        return nullptr;
    return block;
}

int32_t* sigAlloc32s(int64_t count) noexcept
{
    if (count <= 0 || static_cast<uint64_t>(count) > kMaxSignalBytes / sizeof(int32_t))
        return nullptr;
    return static_cast<int32_t*>(alignedSignalAlloc(static_cast<size_t>(count) * sizeof(int32_t)));
}

void sigFree(void* block) noexcept { std::free(block); }

}  // namespace ov
