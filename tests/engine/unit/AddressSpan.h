#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace ov::test {

// A span of address space larger than 2 GiB for tests of address arithmetic. Pages cost
// nothing until they are touched; `writable` spans may be touched sparsely.
class AddressSpan {
public:
    explicit AddressSpan(size_t bytes, bool writable = false) : size(bytes)
    {
        void* p = mmap(nullptr, bytes, writable ? PROT_READ | PROT_WRITE : PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        base = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    }
    ~AddressSpan()
    {
        if (base != nullptr)
            munmap(base, size);
    }
    AddressSpan(const AddressSpan&) = delete;
    AddressSpan& operator=(const AddressSpan&) = delete;

    uint8_t* get() const { return base; }

private:
    uint8_t* base = nullptr;
    size_t size;
};

inline constexpr size_t kThreeGiB = size_t(3) << 30;

}  // namespace ov::test
