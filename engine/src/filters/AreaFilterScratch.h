#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "frame/ParallelFor.h"

namespace ov {

// Working memory of the area filter, kept by a caller that filters many planes in a row
// (the planes of one stage, the tiles of one export call) so that the memory is taken and
// first touched once, not on every call. Not shared between threads: one scratch per task.
class AreaFilterScratch {
public:
    // Makes room for `bytes` bytes of working memory, aligned to a cache line; what the memory
    // held before may be lost. Returns false when the memory cannot be obtained, and then keeps
    // the memory it had.
    bool reserve(std::size_t bytes);

    std::byte* memory() const { return block_.get(); }

    // Tests only: a function asked on every reservation; when it returns true, the reservation
    // fails as if the memory could not be obtained.
    using FailureHook = bool (*)();
    static void setFailureHookForTesting(FailureHook hook);

private:
    struct Release {
        void operator()(void* block) const noexcept;
    };
    // Uninitialised: the filter writes every element before it reads it.
    std::unique_ptr<std::byte, Release> block_;
    std::size_t capacity_ = 0;
};

// One scratch for each plane of a stage's parallel plane loop. A caller that keeps one for the
// tiles of an export call hands the same working memory to every tile and frees it on return.
using PlaneScratch = std::array<AreaFilterScratch, kPlaneCount>;

}  // namespace ov
