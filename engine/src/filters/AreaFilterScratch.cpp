#include "filters/AreaFilterScratch.h"

#include <atomic>
#include <new>

namespace ov {

namespace {
std::atomic<AreaFilterScratch::FailureHook> failureHook{nullptr};

// Uninitialised on purpose: the filter writes every element before it reads it.
template <typename T>
std::unique_ptr<T[]> allocateUninitialised(std::size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}
} // namespace

void AreaFilterScratch::setFailureHookForTesting(FailureHook hook)
{
    failureHook.store(hook);
}

bool AreaFilterScratch::reserve(std::size_t paddedPixels)
{
    if (FailureHook hook = failureHook.load(); hook && hook())
        return false;
    if (paddedPixels <= capacity_)
        return true;
    levels_.reset();
    pixelNodes_.reset();
    slots_.reset();
    capacity_ = 0;
    levels_ = allocateUninitialised<std::uint16_t>(paddedPixels);
    pixelNodes_ = allocateUninitialised<std::uint32_t>(paddedPixels);
    slots_ = allocateUninitialised<std::uint32_t>(paddedPixels);
    if (!levels_ || !pixelNodes_ || !slots_) {
        levels_.reset();
        pixelNodes_.reset();
        slots_.reset();
        return false;
    }
    capacity_ = paddedPixels;
    return true;
}

} // namespace ov
