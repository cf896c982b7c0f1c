#pragma once

#include <cstddef>
#include <cstdint>

#include "image/ImageAllocation.h"

namespace ov {

// An image buffer of the engine: a block of rows at a row step (bytes), its full size and a
// region of interest (ROI) that shiftOrigin and resetRoi move. N samples of type T per pixel,
// interleaved. The image either owns its block (allocated on construction, released on
// destruction) or views an outside block, which it never releases. Not copyable: a copy
// would release the block twice.
//
// Pixel (x, y) of the ROI lies at data + y * step + x * N * sizeof(T) bytes; every offset is
// computed in ptrdiff_t, so images beyond 2 GiB address correctly.
template <class T, int N>
struct IMG {
    T* buffer = nullptr;        // start of the block
    bool alignedAlloc = false;  // the block came from the aligned image allocator
    bool external = false;      // the block belongs to the caller
    T* data = nullptr;          // first pixel of the ROI
    int32_t step = 0;           // bytes from one row to the next
    int32_t width = 0;
    int32_t height = 0;
    int32_t roiWidth = 0;
    int32_t roiHeight = 0;
    int32_t lastStatus = 1;  // status of the last primitive applied to the image

    static constexpr int kSamplesPerPixel = N;
    static constexpr ptrdiff_t kBytesPerPixel = static_cast<ptrdiff_t>(N * sizeof(T));

    // Without a block: owns a new one of w x h pixels (ImageAllocation.h; may throw
    // std::bad_alloc). With a block: views it at the given step.
    IMG(int32_t w, int32_t h, void* block = nullptr, int32_t blockStep = 0)
        : width(w), height(h), roiWidth(w), roiHeight(h)
    {
        if (block != nullptr) {
            buffer = static_cast<T*>(block);
            step = blockStep;
            external = true;
        } else {
            const ImageBlock owned = allocateImageBlock(static_cast<int64_t>(w) * kBytesPerPixel, h);
            buffer = reinterpret_cast<T*>(owned.block);
            step = owned.step;
            alignedAlloc = owned.aligned;
        }
        data = buffer;
    }

    ~IMG()
    {
        if (!external)
            releaseImageBlock(reinterpret_cast<uint8_t*>(buffer), alignedAlloc);
    }

    IMG(const IMG&) = delete;
    IMG& operator=(const IMG&) = delete;

    // Moves the ROI's origin dx pixels right and dy rows down; its bottom-right corner stays.
    // Unchecked: negative amounts move the origin back and grow the ROI.
    void shiftOrigin(int32_t dx, int32_t dy)
    {
        data = byteOffset(data, static_cast<ptrdiff_t>(dy) * step + static_cast<ptrdiff_t>(dx) * kBytesPerPixel);
        roiWidth -= dx;
        roiHeight -= dy;
    }

    void resetRoi()
    {
        data = buffer;
        roiWidth = width;
        roiHeight = height;
    }

    // First sample of row y of the ROI.
    T* row(int32_t y) const { return byteOffset(data, static_cast<ptrdiff_t>(y) * step); }
    // First sample of pixel (x, y) of the ROI.
    T* pixel(int32_t x, int32_t y) const { return row(y) + static_cast<ptrdiff_t>(x) * N; }

private:
    static T* byteOffset(T* p, ptrdiff_t bytes) { return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(p) + bytes); }
};

// The single-channel form: the engine's planes.
template <class T>
struct GIMG : IMG<T, 1> {
    using IMG<T, 1>::IMG;
};

// The three-channel interleaved form.
template <class T>
struct IMG3 : IMG<T, 3> {
    using IMG<T, 3>::IMG;
};

extern template struct IMG<float, 1>;
extern template struct IMG<uint8_t, 1>;
extern template struct IMG<uint16_t, 1>;
extern template struct IMG<int16_t, 1>;
extern template struct IMG<float, 3>;

}  // namespace ov
