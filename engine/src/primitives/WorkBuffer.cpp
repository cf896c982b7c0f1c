/*
 * WorkBuffer owns one block from the signal allocator; WorkCarver hands out aligned pieces from
 * the front of a span and raises code 108 once a piece no longer fits.
 */
#include "primitives/WorkBuffer.h"

#include "frame/EngineError.h"

namespace ov {

WorkBuffer::WorkBuffer(size_t bytes) : block_(static_cast<uint8_t*>(alignedSignalAlloc(bytes))), size_(bytes)
{
    if (!block_)
        raiseEngineError(kNoWorkBuffer);
}

void* WorkCarver::takeBytes(size_t bytes, size_t alignment)
{
    const auto address = reinterpret_cast<uintptr_t>(rest_.data());
    // Address 13 with alignment 4 gives padding 3; an address that is already aligned gives 0.
    const size_t padding = (alignment - address % alignment) % alignment;
    // Testing the padding first keeps rest_.size() - padding from wrapping around.
    if (padding > rest_.size() || bytes > rest_.size() - padding)
        raiseEngineError(kNoWorkBuffer);
    void* taken = rest_.data() + padding;
    rest_ = rest_.subspan(padding + bytes);
    return taken;
}

}  // namespace ov
