#include "frame/HugeBlocks.h"

#include <sys/mman.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>

namespace ov {

namespace {

// The blocks lent out (with their sizes) and the blocks kept, by size.
class HugeBlockStore {
public:
    void* take(std::size_t bytes) noexcept
    {
        if (bytes > kHugeLimit)
            return nullptr;
        const std::size_t size = hugeBlockBytes(bytes);
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            // The smallest kept block that holds the request, unless it is much larger: its pages
            // stay resident, and a small request in a large block would keep them in use.
            if (const auto kept = kept_.lower_bound(size); kept != kept_.end() && kept->first <= size + size / 8) {
                void* block = kept->second;
                lent_.emplace(block, kept->first);
                keptBytes_ -= kept->first;
                kept_.erase(kept);
                return block;
            }
            releaseKept();
            void* block = std::aligned_alloc(kHugePage, size);
            if (block == nullptr)
                return nullptr;
            // Huge pages for the whole pages of the request; its tail stays in small pages, so
            // that the rounding costs no memory. A hint: failure is harmless.
            madvise(block, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
            try {
                lent_.emplace(block, size);
            } catch (...) {
                std::free(block);
                throw;
            }
            return block;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    bool giveBack(void* block) noexcept
    {
        if (block == nullptr)
            return false;
        std::lock_guard<std::mutex> lock(mutex_);
        const auto lent = lent_.find(block);
        if (lent == lent_.end())
            return false;
        const std::size_t size = lent->second;
        lent_.erase(lent);
        if (keptBytes_ + size > kKeptHugeBytes) {
            std::free(block);
            return true;
        }
        try {
            kept_.emplace(size, block);
            keptBytes_ += size;
        } catch (const std::bad_alloc&) {
            std::free(block);
        }
        return true;
    }

    std::size_t keptBytes() noexcept
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return keptBytes_;
    }

    void releaseAllKept() noexcept
    {
        std::lock_guard<std::mutex> lock(mutex_);
        releaseKept();
    }

private:
    // Far beyond any real request; keeps the rounding from overflowing.
    static constexpr std::size_t kHugeLimit = std::size_t{1} << 48;

    void releaseKept() noexcept
    {
        for (const auto& [size, block] : kept_)
            std::free(block);
        kept_.clear();
        keptBytes_ = 0;
    }

    std::mutex mutex_;
    std::unordered_map<void*, std::size_t> lent_;
    std::multimap<std::size_t, void*> kept_;
    std::size_t keptBytes_ = 0;
};

// Never destroyed: an image released by another object's destructor at exit still finds it.
HugeBlockStore& store()
{
    static HugeBlockStore* const blocks = new HugeBlockStore;
    return *blocks;
}

}  // namespace

void* takeHugeBlock(std::size_t bytes) noexcept { return store().take(bytes); }

bool giveBackHugeBlock(void* block) noexcept { return store().giveBack(block); }

std::size_t keptHugeBytesForTesting() noexcept { return store().keptBytes(); }

void releaseKeptHugeBlocksForTesting() noexcept { store().releaseAllKept(); }

}  // namespace ov
