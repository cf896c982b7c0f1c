#pragma once

#include <cstddef>

namespace ov {

// The engine's large blocks (a tile's planes, the area filter's working memory, an output
// strip): each starts on a huge-page boundary and asks for huge pages, so that first touching
// it costs one fault per 2 MiB instead of one per 4 KiB.
//
// A block given back is kept for the next call rather than returned to the system: previews of
// one view size ask for the same blocks again and again, and a kept block is already faulted
// in. A request is served by the smallest kept block that holds it and is at most an eighth
// larger; a request that no kept block serves so first returns every kept block to the system,
// so that the blocks kept never add to what the calls use; and no more than kKeptHugeBytes are
// kept at all. A kept block's content is whatever its last user left there.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
inline constexpr std::size_t kKeptHugeBytes = std::size_t{1} << 30;

// Whether a request of `bytes` is served by the huge blocks.
inline bool isHugeRequest(std::size_t bytes) noexcept { return bytes >= kHugePage; }

// The size of the block that serves a request of `bytes`: whole huge pages.
constexpr std::size_t hugeBlockBytes(std::size_t bytes) noexcept
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// A block of at least hugeBlockBytes(bytes) bytes; null when memory runs out.
void* takeHugeBlock(std::size_t bytes) noexcept;
// Gives back a block of takeHugeBlock and returns true; false (and nothing done) for any other
// block, null included.
bool giveBackHugeBlock(void* block) noexcept;

// Tests only: the bytes kept for reuse now, and returning them all to the system.
std::size_t keptHugeBytesForTesting() noexcept;
void releaseKeptHugeBlocksForTesting() noexcept;

}  // namespace ov
