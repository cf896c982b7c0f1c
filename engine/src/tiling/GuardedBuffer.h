#pragma once

#include <cstdint>

#include "ovibrevinor30.h"

namespace ov {

// A block of `size` usable bytes followed by one guard byte that holds 0x6D ('m') while the
// block is in use, so that an overrun that reaches past the end can be seen when the block is
// given back. The block comes from the caller's `alloc` when both `alloc` and `free` are set
// and `alloc` gives one; otherwise (also when size + 1 does not fit the callback's 32-bit size)
// from the engine's own allocator (std::free releases it), which throws std::bad_alloc when it
// has no memory.
//
// release() checks the guard and gives the block back, through `free` when `alloc` gave it;
// it is called explicitly on every path. When the guard was overwritten it returns false and
// keeps the block: it may be corrupt, so it is neither given back nor touched again. The
// destructor only frees a block that was never released, silently: it neither checks the
// guard nor throws.
class GuardedBuffer {
public:
    static constexpr uint8_t kGuard = 0x6D;

    GuardedBuffer(int64_t size, AllocCallback alloc, FreeCallback free, void* user);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    uint8_t* data() const { return data_; }
    int64_t size() const { return size_; }
    bool fromCallback() const { return fromCallback_; }
    bool guardIntact() const { return data_ == nullptr || data_[size_] == kGuard; }

    // Gives the block back; false (block kept) when the guard byte was overwritten.
    [[nodiscard]] bool release() noexcept;

private:
    void giveBack() noexcept;

    uint8_t* data_ = nullptr;
    int64_t size_ = 0;
    bool fromCallback_ = false;
    FreeCallback free_ = nullptr;
    void* user_ = nullptr;
};

}  // namespace ov
