#include "tiling/GuardedBuffer.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace ov {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// The engine's own block: a large one starts on a huge-page boundary and asks for huge pages,
// so that first touching the strip costs one fault per 2 MiB. Throws std::bad_alloc.
uint8_t* allocateOwn(size_t bytes)
{
    const bool huge = bytes >= kHugePage;
    void* block = nullptr;
    if (posix_memalign(&block, huge ? kHugePage : alignof(std::max_align_t), bytes) != 0)
        throw std::bad_alloc();
    if (huge)
        madvise(block, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);  // a hint: failure is harmless
    return static_cast<uint8_t*>(block);
}

}  // namespace

GuardedBuffer::GuardedBuffer(int64_t size, AllocCallback alloc, FreeCallback free, void* user)
    : size_(size), free_(free), user_(user)
{
    const int64_t blockSize = size + 1;
    const bool callbackFits = blockSize <= std::numeric_limits<int32_t>::max();
    if (alloc != nullptr && free != nullptr && callbackFits) {
        data_ = static_cast<uint8_t*>(alloc(static_cast<int32_t>(blockSize), user));
        fromCallback_ = data_ != nullptr;
    }
    if (data_ == nullptr)
        data_ = allocateOwn(static_cast<size_t>(blockSize));
    data_[size_] = kGuard;
}

GuardedBuffer::~GuardedBuffer() { giveBack(); }

bool GuardedBuffer::release() noexcept
{
    if (!guardIntact()) {
        data_ = nullptr;
        return false;
    }
    giveBack();
    return true;
}

void GuardedBuffer::giveBack() noexcept
{
    if (data_ == nullptr)
        return;
    if (fromCallback_)
        free_(data_, user_);
    else
        std::free(data_);
    data_ = nullptr;
}

}  // namespace ov
