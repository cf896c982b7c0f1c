/*
 * Allocates one byte past the usable size for the guard and writes the guard on construction. It
 * hands the block back by the route it came from: the caller's free for a callback block,
 * otherwise the huge-block return, or std::free when that declines it.
 */
#include "tiling/GuardedBuffer.h"

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

#include "frame/HugeBlocks.h"

namespace ov {

namespace {

// The engine's own block: a large one is one of the engine's huge blocks. Throws std::bad_alloc.
uint8_t* allocateOwn(size_t bytes)
{
    void* block = nullptr;
    if (isHugeRequest(bytes))
        block = takeHugeBlock(bytes);
    else if (posix_memalign(&block, alignof(std::max_align_t), bytes) != 0)
        block = nullptr;
    if (block == nullptr)
        throw std::bad_alloc();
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
        // Set only when the callback gave a block; a null from it falls through to the engine's
        // allocator.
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
        // Dropping the pointer unfreed also keeps the destructor away from the possibly corrupt
        // block.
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
    else if (!giveBackHugeBlock(data_))
        std::free(data_);
    data_ = nullptr;
}

}  // namespace ov
