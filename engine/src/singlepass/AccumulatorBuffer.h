#pragma once

#include <cstddef>
#include <cstdint>

#include "ovibrevinor30.h"

namespace ov {

// The caller's allocator of a filter export; used only when both alloc and free are set.
struct BufferCallbacks {
    AllocCallback alloc;
    FreeCallback free;
    void* user;
};

// A float buffer of width x height for the tile sums of the single-pass export. It is taken
// from the caller's alloc (rows of exactly width floats) when both callbacks are set and its
// byte count fits alloc's 32-bit size; otherwise, or when alloc gives null, from the aligned
// image allocator. It goes back the way it came: through free (block, user) exactly once, or
// to the aligned allocator. Without a block it is not `allocated()`.
class AccumulatorBuffer {
public:
    AccumulatorBuffer(int32_t width, int32_t height, const BufferCallbacks& callbacks) noexcept;
    ~AccumulatorBuffer();
    AccumulatorBuffer(const AccumulatorBuffer&) = delete;
    AccumulatorBuffer& operator=(const AccumulatorBuffer&) = delete;

    bool allocated() const { return block_ != nullptr; }
    bool fromCallback() const { return fromCallback_; }
    float* data() const { return static_cast<float*>(block_); }
    int32_t step() const { return step_; }  // bytes from one row to the next
    float* row(int32_t y) const
    {
        return reinterpret_cast<float*>(static_cast<uint8_t*>(block_) + static_cast<ptrdiff_t>(y) * step_);
    }

private:
    void* block_ = nullptr;
    int32_t step_ = 0;
    bool fromCallback_ = false;
    BufferCallbacks callbacks_;
};

}  // namespace ov
