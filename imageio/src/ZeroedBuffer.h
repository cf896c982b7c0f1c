// An owned block of zeroed bytes. Large blocks come as untouched zero pages, so memory is only
// committed where it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace ov::imageio {

class ZeroedBuffer {
public:
    ZeroedBuffer() = default;
    explicit ZeroedBuffer(size_t size)
        : data_(size ? static_cast<uint8_t*>(std::calloc(size, 1)) : nullptr), size_(size)
    {
        if (size && !data_)
            throw std::bad_alloc();
    }

    uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> data_;
    size_t size_ = 0;
};

}  // namespace ov::imageio
