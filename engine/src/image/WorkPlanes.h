#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "image/Img.h"

namespace ov {

// Working memory for the temporary planes and buffers of the filter stages, kept from one tile
// to the next so that a run takes its memory and first touches it once instead of on every
// tile. It is a set of blocks, each lent to one holder at a time: a request takes the smallest
// free block that is large enough, else grows the largest free block, else adds a block. Blocks
// never shrink; all are released with the object. A holder that asks for the same sizes in the
// same order on every tile gets the same blocks back, so nothing is taken again after the first
// tile. Plane blocks come from the aligned image allocator, the scratch blocks of primitives
// from the signal allocator; a block is only lent again for its own kind of memory. Blocks hold
// whatever was left in them. Not shared between threads: one for each task that runs at the
// same time.
class WorkPlanes {
public:
    enum class Memory : uint8_t { image, signal };

    WorkPlanes() = default;
    ~WorkPlanes();
    WorkPlanes(const WorkPlanes&) = delete;
    WorkPlanes& operator=(const WorkPlanes&) = delete;

    // A lent block, given back when the lease ends. Empty (null data) when no memory could be
    // had for it.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        ~Lease();

        uint8_t* data() const { return data_; }
        size_t size() const { return size_; }

    private:
        friend class WorkPlanes;
        Lease(WorkPlanes* owner, size_t block, uint8_t* data, size_t size) noexcept
            : owner_(owner), block_(block), data_(data), size_(size)
        {}
        void giveBack() noexcept;

        WorkPlanes* owner_ = nullptr;
        size_t block_ = 0;
        uint8_t* data_ = nullptr;
        size_t size_ = 0;
    };

    // A block of at least `bytes` bytes (at least one) of the given kind, lent until the lease
    // ends.
    Lease lend(size_t bytes, Memory memory = Memory::image) noexcept;

    // What the blocks hold in all, and how many there are.
    size_t reservedBytes() const noexcept;
    size_t blockCount() const noexcept { return blocks_.size(); }

private:
    struct Block {
        uint8_t* data = nullptr;
        size_t capacity = 0;
        Memory memory = Memory::image;
        bool lent = false;
    };

    std::vector<Block> blocks_;
};

// The row step of a work plane of `width` samples of `bytesPerSample` bytes: the row's bytes
// rounded up to a multiple of kImageAlignment, as the aligned image allocator steps its rows.
int32_t workPlaneStep(int32_t width, size_t bytesPerSample) noexcept;

// The lease that a WorkPlane holds, as a base so that it is made before the plane views it.
struct WorkPlaneLease {
    WorkPlanes::Lease lease;
};

// A w x h plane in working memory: a GIMG<T> that views a block lent by `work` for as long as it
// lives. Its samples hold whatever was left in the block. Throws std::bad_alloc when no memory
// can be had.
template <class T>
class WorkPlane : private WorkPlaneLease, public GIMG<T> {
public:
    WorkPlane(WorkPlanes& work, int32_t w, int32_t h)
        : WorkPlaneLease{lendPlane(work, w, h)}, GIMG<T>(w, h, lease.data(), workPlaneStep(w, sizeof(T)))
    {}

private:
    static WorkPlanes::Lease lendPlane(WorkPlanes& work, int32_t w, int32_t h)
    {
        const size_t rows = h > 0 ? static_cast<size_t>(h) : 0;
        WorkPlanes::Lease lease = work.lend(static_cast<size_t>(workPlaneStep(w, sizeof(T))) * rows);
        if (lease.data() == nullptr)
            throw std::bad_alloc();
        return lease;
    }
};

}  // namespace ov
