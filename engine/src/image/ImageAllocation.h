#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ov {

// ---- Image blocks: rows of pixels at a row step ------------------------------------------

inline constexpr size_t kImageAlignment = 32;

// The aligned image allocator: h rows of rowBytes bytes at a step rounded up to a multiple of
// 32, the block aligned to 32 bytes. Returns null (and leaves *step alone) when rowBytes or h
// is not positive, when the step would not fit a 32-bit signed integer, or when memory runs
// out. Release with alignedImageFree.
void* alignedImageAlloc(int64_t rowBytes, int32_t h, int32_t* step) noexcept;
void alignedImageFree(void* block) noexcept;

// The block of an owning image: from the aligned allocator when it gives one; otherwise from
// operator new[] with the step (rowBytes / 16 + 1) * 16, which throws std::bad_alloc when it
// cannot serve the request. Negative sizes count as 0.
struct ImageBlock {
    uint8_t* block;
    int32_t step;
    bool aligned;
};
ImageBlock allocateImageBlock(int64_t rowBytes, int32_t h);
void releaseImageBlock(uint8_t* block, bool aligned) noexcept;

// Test hook: while an object of this class exists, the aligned image allocator gives nothing,
// so owning images take the fallback path.
class ScopedAlignedImageAllocFailure {
public:
    ScopedAlignedImageAllocFailure();
    ~ScopedAlignedImageAllocFailure();
    ScopedAlignedImageAllocFailure(const ScopedAlignedImageAllocFailure&) = delete;
    ScopedAlignedImageAllocFailure& operator=(const ScopedAlignedImageAllocFailure&) = delete;
};

// ---- Signals: flat arrays of samples ------------------------------------------------------

// Largest signal the engine allocates; a larger request counts as out of memory.
inline constexpr size_t kMaxSignalBytes = size_t(1) << 30;

// The aligned signal allocator: bytes aligned to 32, or null when bytes is 0, above
// kMaxSignalBytes or not available. Release with sigFree.
void* alignedSignalAlloc(size_t bytes) noexcept;
// count 32-bit integers, or null (count not positive, too large, no memory).
int32_t* sigAlloc32s(int64_t count) noexcept;
void sigFree(void* block) noexcept;

struct SignalRelease {
    void operator()(void* block) const noexcept { sigFree(block); }
};
// A signal owned by its holder and given back through sigFree.
template <class T>
using SignalPtr = std::unique_ptr<T[], SignalRelease>;

}  // namespace ov
