#include "tiling/GuardedBuffer.h"

#include <limits>

namespace ov {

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
        data_ = new uint8_t[static_cast<size_t>(blockSize)];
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
        delete[] data_;
    data_ = nullptr;
}

}  // namespace ov
