// The header object of a shared-memory segment: the element count and a recursive
// spin lock that both processes use, 24 bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct SharedMemInfo {
    static constexpr std::uint32_t kNoOwner = 0xFFFFFFFF;

    std::uint64_t count;      // elements of the data object
    std::uint32_t lockWord;   // 0 free, 1 taken; changed only by compare-and-exchange
    std::uint32_t recursion;  // how many times the owner holds the lock
    std::uint32_t owner;      // system thread id of the holder, kNoOwner when free
    std::uint32_t reserved;   // zero
};

static_assert(std::endian::native == std::endian::little);
static_assert(std::is_trivially_copyable_v<SharedMemInfo> && std::is_standard_layout_v<SharedMemInfo>);
static_assert(sizeof(SharedMemInfo) == 24);
static_assert(offsetof(SharedMemInfo, count) == 0 && offsetof(SharedMemInfo, lockWord) == 8);
static_assert(offsetof(SharedMemInfo, recursion) == 12 && offsetof(SharedMemInfo, owner) == 16);
static_assert(offsetof(SharedMemInfo, reserved) == 20);
