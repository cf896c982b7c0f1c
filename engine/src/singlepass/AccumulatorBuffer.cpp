/*
 * Allocates a float accumulator through the caller's callbacks when it can and falls back to the
 * aligned image allocator otherwise; fromCallback_ records the source so the destructor frees
 * through the same one.
 */
#include "singlepass/AccumulatorBuffer.h"

#include <limits>

#include "image/ImageAllocation.h"

namespace ov {

AccumulatorBuffer::AccumulatorBuffer(int32_t width, int32_t height, const BufferCallbacks& callbacks) noexcept
    : callbacks_(callbacks)
{
    if (width <= 0 || height <= 0)
        return;
    // Computed in 64 bits so that an oversized buffer, e.g. 4 x 30000 x 30000 = 3.6e9 bytes, is
    // seen to exceed the 32-bit limit instead of wrapping.
    const int64_t rowBytes = int64_t{4} * width;
    const int64_t bytes = rowBytes * height;
    if (callbacks.alloc != nullptr && callbacks.free != nullptr && bytes <= std::numeric_limits<int32_t>::max()) {
        block_ = callbacks.alloc(static_cast<int32_t>(bytes), callbacks.user);
        if (block_ != nullptr) {
            fromCallback_ = true;
            step_ = static_cast<int32_t>(rowBytes);
            return;
        }
    }
    block_ = alignedImageAlloc(rowBytes, height, &step_);
}

AccumulatorBuffer::~AccumulatorBuffer()
{
    if (block_ == nullptr)
        return;
    if (fromCallback_)
        callbacks_.free(block_, callbacks_.user);
    else
        alignedImageFree(block_);
}

}  // namespace ov
