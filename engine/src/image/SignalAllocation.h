#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ov {

// Signals: flat arrays of samples (structuring elements, work buffers of the primitives).

// Largest signal the engine allocates; a larger request counts as out of memory.
inline constexpr size_t kMaxSignalBytes = size_t(1) << 30;

// The aligned signal allocator: bytes aligned to 32, or null when bytes is 0, above
// kMaxSignalBytes or not available. Release with sigFree.
void* alignedSignalAlloc(size_t bytes) noexcept;
// count 32-bit integers, or null (count not positive, too large, no memory).
int32_t* sigAlloc32s(int64_t count) noexcept;
void sigFree(void* block) noexcept;

// Test hook: while an object of this class exists, the signal allocator gives nothing (on
// every thread), as if memory had run out.
class ScopedSignalAllocFailure {
public:
    ScopedSignalAllocFailure();
    ~ScopedSignalAllocFailure();
    ScopedSignalAllocFailure(const ScopedSignalAllocFailure&) = delete;
    ScopedSignalAllocFailure& operator=(const ScopedSignalAllocFailure&) = delete;
};

struct SignalRelease {
    void operator()(void* block) const noexcept { sigFree(block); }
};
// A signal owned by its holder and given back through sigFree.
template <class T>
using SignalPtr = std::unique_ptr<T[], SignalRelease>;

}  // namespace ov
