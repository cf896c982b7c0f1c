#pragma once

#include <cstddef>
#include <cstdint>

namespace ov {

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

}  // namespace ov
