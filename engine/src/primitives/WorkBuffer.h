#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "image/SignalAllocation.h"

namespace ov {

// The scratch memory that a primitive asks its caller for (the gradient and edge-detection
// primitives tell their size beforehand). Taken from the signal allocator and released with
// the object; when it cannot be had the constructor raises code 108.
class WorkBuffer {
public:
    explicit WorkBuffer(size_t bytes);

    std::span<uint8_t> bytes() const { return {block_.get(), size_}; }

private:
    SignalPtr<uint8_t> block_;
    size_t size_;
};

// Carves typed arrays, each aligned to its type, off the front of a work buffer. Raises code
// 108 when the buffer is too small for what is taken.
class WorkCarver {
public:
    explicit WorkCarver(std::span<uint8_t> work) : rest_(work) {}

    template <class T>
    T* take(size_t count)
    {
        return static_cast<T*>(takeBytes(count * sizeof(T), alignof(T)));
    }

private:
    void* takeBytes(size_t bytes, size_t alignment);

    std::span<uint8_t> rest_;
};

}  // namespace ov
