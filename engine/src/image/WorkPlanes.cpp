/*
 * Keeps a growing pool of blocks, each lent to one Lease at a time and marked lent until the lease
 * gives it back. lend picks or grows a free block of the requested kind and returns a Lease
 * holding the pool's address and the block's index. The pool must outlive every lease, since
 * giveBack writes into blocks_. Blocks are released only by the destructor, each through the
 * allocator of its own kind.
 */
#include "image/WorkPlanes.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "image/ImageAllocation.h"
#include "image/SignalAllocation.h"

namespace ov {

namespace {

uint8_t* allocateBlock(size_t bytes, WorkPlanes::Memory memory) noexcept
{
    if (memory == WorkPlanes::Memory::signal)
        return static_cast<uint8_t*>(alignedSignalAlloc(bytes));
    // The image allocator is asked for a single row of this many bytes, so anything above int32 is
    // refused here.
    if (bytes > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return nullptr;  // more than the image allocator serves in one row
    int32_t step = 0;
    return static_cast<uint8_t*>(alignedImageAlloc(static_cast<int64_t>(bytes), 1, &step));
}

void releaseBlock(uint8_t* data, WorkPlanes::Memory memory) noexcept
{
    if (memory == WorkPlanes::Memory::signal)
        sigFree(data);
    else
        alignedImageFree(data);
}

}  // namespace

WorkPlanes::~WorkPlanes()
{
    for (const Block& block : blocks_)
        releaseBlock(block.data, block.memory);
}

WorkPlanes::Lease WorkPlanes::lend(size_t bytes, Memory memory) noexcept
{
    // Turns a zero request into one byte, so even an empty plane gets a real block.
    bytes = std::max<size_t>(bytes, 1);
    // The smallest free block that is large enough; else the largest free one, grown.
    size_t best = blocks_.size();
    size_t largest = blocks_.size();
    // Example: free blocks of 100 and 300 bytes; a request for 200 takes the 300 block, while a
    // request for 400 grows the 300 block (the largest) to 400.
    for (size_t i = 0; i < blocks_.size(); ++i) {
        const Block& block = blocks_[i];
        if (block.lent || block.memory != memory)
            continue;
        if (block.capacity >= bytes && (best == blocks_.size() || block.capacity < blocks_[best].capacity))
            best = i;
        if (largest == blocks_.size() || block.capacity > blocks_[largest].capacity)
            largest = i;
    }
    if (best == blocks_.size()) {
        // The new memory is taken before anything is released, so a failed allocation leaves every
        // existing block as it was.
        uint8_t* data = allocateBlock(bytes, memory);
        if (data == nullptr)
            return {};
        if (largest == blocks_.size()) {
            // Only when no free block of this kind exists is a new slot added; if the vector
            // cannot grow, the fresh memory is returned to its allocator.
            try {
                blocks_.push_back({});
            } catch (...) {
                releaseBlock(data, memory);
                return {};
            }
            largest = blocks_.size() - 1;
        }
        Block& grown = blocks_[largest];
        // Only blocks of the same kind are chosen, so the old data goes back to the allocator it
        // came from.
        releaseBlock(grown.data, grown.memory);
        grown.data = data;
        grown.memory = memory;
        grown.capacity = bytes;
        best = largest;
    }
    Block& block = blocks_[best];
    block.lent = true;
    // The lease records the index, not a Block pointer, because a later push_back may move the
    // vector.
    return Lease(this, best, block.data, block.capacity);
}

size_t WorkPlanes::reservedBytes() const noexcept
{
    size_t total = 0;
    for (const Block& block : blocks_)
        total += block.capacity;
    return total;
}

// The moved-from lease is left with no owner, so its destructor frees nothing.
WorkPlanes::Lease::Lease(Lease&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), block_(other.block_), data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0))
{}

WorkPlanes::Lease& WorkPlanes::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        // The block this lease already holds is freed before the other's is taken over.
        giveBack();
        owner_ = std::exchange(other.owner_, nullptr);
        block_ = other.block_;
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

WorkPlanes::Lease::~Lease() { giveBack(); }

void WorkPlanes::Lease::giveBack() noexcept
{
    if (owner_ != nullptr)
        owner_->blocks_[block_].lent = false;
    owner_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

int32_t workPlaneStep(int32_t width, size_t bytesPerSample) noexcept
{
    const int64_t rowBytes = width > 0 ? int64_t{width} * static_cast<int64_t>(bytesPerSample) : 0;
    constexpr auto kAlign = static_cast<int64_t>(kImageAlignment);
    // Rounds up to the next multiple: a 40-byte row becomes one aligned unit; width zero or less
    // gives step 0.
    const int64_t step = (rowBytes + kAlign - 1) / kAlign * kAlign;
    return static_cast<int32_t>(std::min<int64_t>(step, std::numeric_limits<int32_t>::max()));
}

}  // namespace ov
