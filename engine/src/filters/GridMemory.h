#pragma once

#include <cstddef>

namespace ov {

// The arrays of a flood grid share one block of working memory, each starting on a cache line:
// an array of `bytes` bytes takes lineAligned(bytes) of the block.
constexpr std::size_t lineAligned(std::size_t bytes)
{
    constexpr std::size_t kLineBytes = 64;
    return (bytes + kLineBytes - 1) / kLineBytes * kLineBytes;
}

}  // namespace ov
